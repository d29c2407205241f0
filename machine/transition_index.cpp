// Builds the table that lets each step be chosen in constant time, however many commands there are.
// Its memory grows with the commands, a few bytes each beside their text: the states are numbered
// through one flat table, and the transitions are counted, then placed, state by state.
#include "machine/transition_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <tuple>
#include <utility>

#include "console/output.h"
#include "machine/command_walk.h"
#include "machine/fields.h"
#include "machine/step.h"

namespace {

// Room for as many names as there are commands, up to 48K (49,152) of them: a list of that size
// seldom grows the table. A longer one grows it as names come, since it may well have few states.
std::size_t initial_name_table_size(std::size_t commands) {
  return std::bit_ceil(std::min<std::size_t>(commands, std::size_t{48} << 10) * 4 / 3 + 1);
}

}  // namespace

TransitionIndex::TransitionIndex(const CommandList& commands)
    : commands_(&commands), name_slots_(initial_name_table_size(commands.size())) {
  static_assert(CommandList::kLimit <= kNoState);
  number_states();
  group_by_state();
  keep_first_per_letter();
  assert(one_per_letter_sorted());  // find() relies on it
  mark_sweeps();
  fill_dense();
}

void TransitionIndex::mark_sweeps() {
  for (std::size_t state = 0; state < state_count(); ++state) {
    const auto id = static_cast<Id>(state);
    for (const Transition& transition : transitions_of(id)) {
      auto& marked = transitions_[place_of(transition)].sweep;
      if (step::moves(transition.action)) {
        if (transition.next_state == id)
          marked = transition.action == step::kRight ? Transition::kRight : Transition::kLeft;
      } else if (transition.action != step::kHalt) {
        const Transition* back = find(transition.next_state, transition.action);
        if (back != nullptr && step::moves(back->action) && back->next_state == id)
          marked =
              back->action == step::kRight ? Transition::kRewriteRight : Transition::kRewriteLeft;
      }
    }
  }
}

void TransitionIndex::fill_dense() {
  constexpr std::size_t kLetters = 256;
  if (state_count() > kDenseStates) return;
  dense_.assign(state_count() * kLetters, Transition{kNoState, 0, step::kHalt});
  for (std::size_t state = 0; state < state_count(); ++state)
    for (const Transition& transition : transitions_of(static_cast<Id>(state)))
      dense_[state * kLetters + transition.letter] = transition;
}

bool TransitionIndex::one_per_letter_sorted() const {
  for (std::size_t state = 0; state < state_count(); ++state) {
    const auto stretch = transitions_of(static_cast<Id>(state));
    const auto out_of_order = [](const Transition& a, const Transition& b) {
      return a.letter >= b.letter;
    };
    if (std::adjacent_find(stretch.begin(), stretch.end(), out_of_order) != stretch.end())
      return false;
  }
  return true;
}

// Numbers the states in order of their first command and counts each one's commands into
// begin_[s + 1].
void TransitionIndex::number_states() {
  begin_.push_back(0);
  for_each_command<1>(*commands_, [this](const Command& command) {
    const Id state = number(command.state());
    if (state + 1 == begin_.size()) begin_.push_back(0);
    ++begin_[state + 1];
  });
}

// Places every command's transition into its state's stretch, keeping list order within it.
void TransitionIndex::group_by_state() {
  // begin_[s + 1] becomes the start of state s: the place for its next transition. Once all are
  // placed it has moved on to the end of s, which is where s + 1 starts.
  Id start = 0;
  for (std::size_t state = 1; state < begin_.size(); ++state)
    start += std::exchange(begin_[state], start);
  transitions_.resize(commands_->size());
  command_of_.resize(commands_->size());
  // The states were numbered in order of their first commands: those need no lookup.
  const std::size_t states = begin_.size() - 1;
  Id first_unseen = 0;
  for_each_command(*commands_, [&](const Command& command) {
    const std::string_view name = command.state();
    assert(command.read_letter().size() == 1 && command.write_letter().size() == 1);  // validated
    const bool first =
        first_unseen < states && names_[first_unseen].offset == commands_->offset_of(name);
    const Id state = first ? first_unseen++ : number_of(name);
    // Many commands stay in their state, as a head moves along: their next state needs no lookup.
    const Id next_state = command.next_state() == name ? state : number(command.next_state());
    // A state that only ever is a next state has no transitions: its stretch is empty, at the end.
    if (next_state + 1 == begin_.size()) begin_.push_back(static_cast<Id>(transitions_.size()));
    const Id place = begin_[state + 1]++;
    transitions_[place] = {next_state, static_cast<unsigned char>(command.read_letter().front()),
                           command.write_letter().front()};
    command_of_[place] = static_cast<Id>(command.position);
  });
}

// Only the first command for each state and letter is kept: a scan would never reach the others.
void TransitionIndex::keep_first_per_letter() {
  std::array<std::size_t, 256> seen_in{};  // by letter: the last state that had it, plus one
  Id kept = 0;
  Id start = 0;
  console::SignalChecks checks;
  for (std::size_t state = 0; state + 1 < begin_.size(); ++state) {
    checks.passed(0);
    const Id end = begin_[state + 1];
    begin_[state] = kept;
    for (Id i = start; i < end; ++i) {
      std::size_t& seen = seen_in[transitions_[i].letter];
      if (seen == state + 1) continue;
      seen = state + 1;
      transitions_[kept] = transitions_[i];
      command_of_[kept++] = command_of_[i];
    }
    if (kept - begin_[state] > 1) sort_by_letter(begin_[state], kept);
    start = end;
  }
  begin_.back() = kept;
  transitions_.resize(kept);
  command_of_.resize(kept);
}

// Sorts the transitions from first to last, at most one per letter, with their commands.
void TransitionIndex::sort_by_letter(Id first, Id last) {
  std::array<std::pair<Transition, Id>, 256> sorted;
  for (Id i = first; i < last; ++i) sorted[i - first] = {transitions_[i], command_of_[i]};
  std::sort(sorted.begin(), sorted.begin() + (last - first),
            [](const auto& a, const auto& b) { return a.first.letter < b.first.letter; });
  for (Id i = first; i < last; ++i) std::tie(transitions_[i], command_of_[i]) = sorted[i - first];
}

// The commands spell a state's name where its number was first given: as a state or as a next
// state.
std::string_view TransitionIndex::name_of(Id state) const {
  return commands_->text().substr(names_[state].offset, names_[state].length);
}

bool TransitionIndex::is_named(Id state, std::string_view name) const {
  return name_of(state) == name;
}

std::size_t TransitionIndex::name_slot(std::string_view name) const {
  const std::size_t mask = name_slots_.size() - 1;
  std::size_t at = hash_(name) & mask;
  while (name_slots_[at] != 0 && !is_named(name_slots_[at] - 1, name)) at = (at + 1) & mask;
  return at;
}

TransitionIndex::Id TransitionIndex::number(std::string_view name) {
  if ((names_.size() + 1) * 4 > name_slots_.size() * 3) grow_name_table();
  Id& slot = name_slots_[name_slot(name)];
  if (slot == 0) {
    names_.push_back({static_cast<Id>(commands_->offset_of(name)), static_cast<Id>(name.size())});
    slot = static_cast<Id>(names_.size());
  }
  return slot - 1;
}

void TransitionIndex::grow_name_table() {
  std::vector<Id> slots(name_slots_.size() * 2);
  const std::size_t mask = slots.size() - 1;
  console::SignalChecks checks;
  for (std::size_t state = 0; state < names_.size(); ++state) {
    const std::string_view name = name_of(static_cast<Id>(state));
    checks.passed(name.size());
    std::size_t at = hash_(name) & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = static_cast<Id>(state + 1);
  }
  name_slots_ = std::move(slots);
}

std::size_t TransitionIndex::longest_probe() const {
  const std::size_t mask = name_slots_.size() - 1;
  std::size_t longest = 0;
  for (std::size_t at = 0; at < name_slots_.size(); ++at) {
    if (name_slots_[at] == 0) continue;
    const std::size_t home = hash_(name_of(name_slots_[at] - 1)) & mask;
    longest = std::max(longest, (at - home) & mask);
  }
  return longest;
}

TransitionIndex::Id TransitionIndex::number_of(std::string_view name) const {
  const Id slot = name_slots_[name_slot(name)];
  return slot == 0 ? kNoState : slot - 1;
}

// Only a name as the commands can spell it may be looked up in the table.
TransitionIndex::Id TransitionIndex::state_id(std::string_view name) const {
  return fields::is_whole_name(name) ? number_of(name) : kNoState;
}
