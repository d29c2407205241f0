// For every state and letter, the command that a scan from the first command would carry out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "machine/command_list.h"

class TransitionIndex {
 public:
  static constexpr std::size_t kNoState = std::numeric_limits<std::size_t>::max();

  struct Transition {
    std::string_view next_name;  // the next state as the command spells it
    std::size_t next_state;      // kNoState when no command has that state
    char action;                 // the write letter: '>', '<', '#' or a letter to write
  };

  // The commands must be well formed, and must outlive the index and stay unchanged.
  explicit TransitionIndex(const CommandList& commands);

  // The state's number, or kNoState when no command has that state.
  std::size_t state_id(std::string_view name) const;

  // The first command of the state for that letter, or nullptr when none applies.
  const Transition* find(std::size_t state, char letter) const {
    if (state == kNoState) return nullptr;
    const std::uint64_t key = state << 8 | static_cast<unsigned char>(letter);
    for (std::size_t slot = spread(key) & mask_;; slot = (slot + 1) & mask_) {
      const Entry& entry = entries_[slot];
      if (entry.key == key) return &transitions_[entry.transition];
      if (entry.key == kFree) return nullptr;
    }
  }

 private:
  // Both tables use open addressing with linear probing, at most three quarters full (and never
  // below 64 slots), so a lookup reads a few neighbouring slots, the tables stay small enough for
  // the caches, and nothing is allocated per entry.
  static constexpr std::uint64_t kFree = std::numeric_limits<std::uint64_t>::max();

  struct Entry {
    std::uint64_t key = kFree;  // state number times 256 plus the letter
    std::size_t transition = 0;
  };

  static std::uint64_t spread(std::uint64_t key) { return (key * 0x9E3779B97F4A7C15U) >> 17; }
  // The slot of the state table that holds the name, or the free slot where it belongs.
  std::size_t name_slot(std::string_view name) const;

  std::vector<std::string_view> names_;   // by state number
  std::vector<std::size_t> state_slots_;  // state number + 1, or 0 when free
  std::vector<Entry> entries_;
  std::size_t mask_ = 0;  // the tables' size minus one
  std::vector<Transition> transitions_;
};
