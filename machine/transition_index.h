// For every state and letter, the command that a scan from the first command would carry out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TransitionIndex {
 public:
  static constexpr std::size_t kNoState = std::numeric_limits<std::size_t>::max();

  struct Transition {
    char action;                 // the write letter: '>', '<', '#' or a letter to write
    std::size_t next_state;      // kNoState when no command has that state
    std::string_view next_name;  // the next state as the command spells it
  };

  // The commands must be well formed, and must outlive the index and stay unchanged.
  explicit TransitionIndex(const std::vector<std::string>& commands);

  // The state's number, or kNoState when no command has that state.
  std::size_t state_id(std::string_view name) const;
  // The first command of the state for that letter, or nullptr when none applies.
  const Transition* find(std::size_t state, char letter) const;

 private:
  // One state's letters as a 256-bit set. Its transitions are stored together in letter order,
  // so a letter's transition is found by counting the set bits below it.
  struct Row {
    std::array<std::uint64_t, 4> letters{};
    std::size_t first = 0;  // index of the row's first transition

    bool has(unsigned char letter) const;
    void add(unsigned char letter);
    std::size_t rank(unsigned char letter) const;
  };

  std::unordered_map<std::string_view, std::size_t> ids_;
  std::vector<Row> rows_;
  std::vector<Transition> transitions_;
};
