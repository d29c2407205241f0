// Naming the commands of a loop: by their lines, and by their states.
#include "machine/commands_used.h"

#include <algorithm>
#include <utility>

notes::Loop CommandsUsed::loop(const CommandList& commands) const {
  std::vector<const TransitionIndex::Transition*> carried_out = carried_out_;
  // Commands in list order are also in line order.
  std::sort(carried_out.begin(), carried_out.end(), [this](const auto* a, const auto* b) {
    return index_->command_of(*a) < index_->command_of(*b);
  });
  notes::Loop loop;
  // Each state with its first command carried out: in list order, then each state once.
  std::vector<std::pair<TransitionIndex::Id, std::size_t>> states;
  for (const auto* transition : carried_out) {
    const std::size_t position = index_->command_of(*transition);
    if (loop.lines.size() < kLinesShown) {
      loop.lines.push_back(commands.line_of(position));
    } else {
      ++loop.more_lines;
    }
    states.emplace_back(index_->state_of(*transition), position);
  }
  std::stable_sort(states.begin(), states.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  states.erase(std::unique(states.begin(), states.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               states.end());
  std::sort(states.begin(), states.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const auto& [state, first] : states) {
    if (loop.states.size() < kStatesShown) {
      loop.states.push_back(index_->name_of(state));
    } else {
      ++loop.more_states;
    }
  }
  return loop;
}
