// The commands that a stretch of steps carried out, for the notes that name a loop.
#pragma once

#include <vector>

#include "diagnostics/notes.h"
#include "machine/command_list.h"
#include "machine/transition_index.h"

class CommandsUsed {
 public:
  // The commands shown, and the states: those of a loop are few, a person reads them.
  static constexpr std::size_t kLinesShown = 8;
  static constexpr std::size_t kStatesShown = 5;

  // The index must outlive this.
  explicit CommandsUsed(const TransitionIndex& index)
      : index_(&index), used_(index.transitions().size()) {}

  void add(const TransitionIndex::Transition& transition) {
    const std::size_t place = index_->place_of(transition);
    if (used_[place]) return;
    used_[place] = true;
    carried_out_.push_back(&transition);
  }
  // The lines of the commands carried out, in order, and their states, in the order of their first
  // lines. The commands must be those of the index.
  notes::Loop loop(const CommandList& commands) const;

 private:
  const TransitionIndex* index_;
  std::vector<bool> used_;  // by the place of a transition in the index
  std::vector<const TransitionIndex::Transition*> carried_out_;  // each once
};
