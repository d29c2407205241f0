// For every state and letter, the command that a scan from the first command would carry out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "machine/command_list.h"
#include "machine/name_hash.h"

// A state's command for one letter, as a step reads it.
struct Transition {
  std::uint32_t next_state;  // its number in the index
  unsigned char letter;      // the read letter
  char action;               // the write letter: a move, a halt or a letter to write (step.h)
  // Whether it starts a sweep that a quiet run may make at once (in the padding, so free).
  enum Sweep : unsigned char { kNone, kRight, kLeft, kRewriteRight, kRewriteLeft };
  Sweep sweep = kNone;
};

class TransitionIndex {
 public:
  // Numbers states, transitions and places in the command text: a command list is small enough
  // for 32 bits (CommandList::kLimit), which halves the index's memory against 64.
  using Id = std::uint32_t;
  static constexpr Id kNoState = std::numeric_limits<Id>::max();
  using Transition = ::Transition;

  // The commands must be well formed, and must outlive the index and stay unchanged.
  explicit TransitionIndex(const CommandList& commands);

  // Whether these are the commands that the index holds.
  bool holds(const CommandList& commands) const { return &commands == commands_; }

  // The number of a state that a command names, as its state or as its next state; kNoState for
  // any other name.
  Id state_id(std::string_view name) const;

  // The state's name, as the commands spell it.
  std::string_view name_of(Id state) const;

  // Every name that a command spells as a state or a next state has a number below this.
  std::size_t state_count() const { return names_.size(); }
  // Whether the state has any command, for any letter.
  bool has_commands(Id state) const {
    return state != kNoState && begin_[state] != begin_[state + 1];
  }
  // The state's transitions, one per letter, sorted by letter.
  std::span<const Transition> transitions_of(Id state) const {
    if (state == kNoState) return {};
    return {transitions_.data() + begin_[state], transitions_.data() + begin_[state + 1]};
  }
  // Every state's transitions, state after state.
  std::span<const Transition> transitions() const { return transitions_; }
  // Where the transition stands in transitions().
  std::size_t place_of(const Transition& transition) const {
    return static_cast<std::size_t>(&transition - transitions_.data());
  }
  // The position, among the commands, of the command that the transition stands for.
  std::size_t command_of(const Transition& transition) const {
    return command_of_[place_of(transition)];
  }
  // The state whose transition it is.
  Id state_of(const Transition& transition) const {
    const auto after = std::upper_bound(begin_.begin(), begin_.end(), place_of(transition));
    return static_cast<Id>(after - begin_.begin() - 1);
  }
  // The most slots past its own that a name's lookup looks at: small whatever the names, since
  // they are placed by a keyed hash.
  std::size_t longest_probe() const;
  // How many commands a scan never reaches, since an earlier one has their state and letter.
  std::size_t unreachable_commands() const { return commands_->size() - transitions_.size(); }

  // What a step reads of the index: the transitions and where each state's begin, and for a
  // machine of few states a copy of every state's transition for every letter, which a step reads
  // in one load. Apart, so that a loop can hold it in registers, which a char written to the tape
  // could otherwise change.
  struct Lookup {
    const Transition* transitions;
    const Id* begin;
    const Transition* dense;  // none for many states

    // The first command of the state for that letter, in list order, or nullptr when none
    // applies: the one that a scan from the first command carries out.
    const Transition* find(Id state, char letter) const {
      if (state == kNoState) return nullptr;
      const auto key = static_cast<unsigned char>(letter);
      const Transition* first = transitions + begin[state];
      const Transition* last = transitions + begin[state + 1];
      first = std::lower_bound(first, last, key, [](const Transition& transition, unsigned char k) {
        return transition.letter < k;
      });
      return first != last && first->letter == key ? first : nullptr;
    }
    // A copy of what find() gives, from the dense table, for a state that is not kNoState. Where
    // no command applies it is a halt to kNoState: a loop that stops before a halt need not look
    // at the next state, and one step fewer, to know.
    Transition copy_of(Id state, char letter) const {
      return dense[(std::size_t{state} << 8U) | static_cast<unsigned char>(letter)];
    }
    // What find() gives, or its copy in the dense table where there is one, found in one load: the
    // same fields, for a caller that does not ask where the transition stands.
    const Transition* find_fields(Id state, char letter) const {
      if (dense == nullptr || state == kNoState) return find(state, letter);
      const Transition* copy =
          &dense[(std::size_t{state} << 8U) | static_cast<unsigned char>(letter)];
      return copy->next_state == kNoState ? nullptr : copy;
    }
  };
  // The states for which the dense table is kept: 128 KiB at most.
  static constexpr std::size_t kDenseStates = 64;
  Lookup lookup() const {
    return {transitions_.data(), begin_.data(), dense_.empty() ? nullptr : dense_.data()};
  }
  const Transition* find(Id state, char letter) const { return lookup().find(state, letter); }

 private:
  // These take a name as the commands spell it: not empty, and no comma or line feed after its
  // first byte.
  bool is_named(Id state, std::string_view name) const;
  // The slot of the name table that holds the name, or the free slot where it belongs.
  std::size_t name_slot(std::string_view name) const;
  // The name's number, or kNoState.
  Id number_of(std::string_view name) const;
  // The name's number; a new name gets the next one.
  Id number(std::string_view name);
  void grow_name_table();

  void number_states();
  void group_by_state();
  void keep_first_per_letter();
  void sort_by_letter(Id first, Id last);
  // Whether every state has at most one transition per letter, sorted by letter.
  bool one_per_letter_sorted() const;

  const CommandList* commands_;
  NameHash hash_;
  // Open addressing with linear probing, at most three quarters full: a name's number + 1, or 0
  // when the slot is free.
  std::vector<Id> name_slots_;
  // By state: where the commands' text first spells its name, and its length, so that naming a
  // state costs nothing however long its name.
  struct Name {
    Id offset;
    Id length;
  };
  std::vector<Name> names_;
  // By state: its transitions are transitions_[begin_[s]] up to transitions_[begin_[s + 1]],
  // one per letter, sorted by letter; none for a state that only ever is a next state.
  std::vector<Id> begin_;
  std::vector<Transition> transitions_;
  // By transition: its command's position. Apart, so that a step reads only the transitions.
  std::vector<Id> command_of_;
  // For a machine of at most kDenseStates states, by state * 256 + letter: a copy of its
  // transition, or a halt to kNoState.
  std::vector<Transition> dense_;
  void fill_dense();
  // Marks each transition that starts a sweep: one that moves and stays in its state, or one that
  // writes a letter for which the next state moves and comes back.
  void mark_sweeps();
};
