// The checks before the run and the explanation of an undefined transition. They read the
// transition index, which knows for each state and letter the command carried out; only a list
// with commands that are never used is walked again, as far as the notes go.
#include "machine/warnings.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "console/output.h"
#include "diagnostics/exeption.h"
#include "diagnostics/notes.h"
#include "machine/command_walk.h"
#include "machine/fields.h"

namespace {

using Id = TransitionIndex::Id;
using Transition = TransitionIndex::Transition;

notes::Place place_of(const CommandList& commands, std::size_t position,
                      std::string_view src_file) {
  return {src_file, commands.line_of(position), position};
}

// Calls visit with every transition of every state, in the order of the states.
template <typename Visit>
void for_each_transition(const TransitionIndex& index, Visit visit) {
  console::SignalChecks checks;
  for (std::size_t state = 0; state < index.state_count(); ++state) {
    checks.passed(0);
    for (const Transition& transition : index.transitions_of(static_cast<Id>(state)))
      visit(transition);
  }
}

// The first of a state's commands in list order: a state's first command is first for its letter.
std::size_t first_command_of(const TransitionIndex& index, Id state) {
  std::size_t first = std::numeric_limits<std::size_t>::max();
  for (const Transition& transition : index.transitions_of(state))
    first = std::min(first, index.command_of(transition));
  return first;
}

// For each name, the state with commands (for the letter, where one is given) that a person may
// mean by it, whose command of those comes first in the list.
std::vector<std::optional<notes::LookAlike>> look_alikes(const CommandList& commands,
                                                         const TransitionIndex& index,
                                                         const std::vector<std::string_view>& names,
                                                         std::optional<char> letter = {}) {
  std::vector<std::optional<notes::LookAlike>> found(names.size());
  std::vector<std::size_t> first(names.size());
  console::SignalChecks checks;
  for (std::size_t state = 0; state < index.state_count(); ++state) {
    const auto id = static_cast<Id>(state);
    const std::string_view name = index.name_of(id);
    checks.passed(name.size() * names.size());
    if (!index.has_commands(id)) continue;
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (!fields::look_alike(name, names[k])) continue;
      const Transition* transition = letter ? index.find(id, *letter) : nullptr;
      if (letter && transition == nullptr) continue;
      const std::size_t position =
          letter ? index.command_of(*transition) : first_command_of(index, id);
      if (found[k] && first[k] < position) continue;
      found[k] = notes::LookAlike{name, commands.line_of(position)};
      first[k] = position;
    }
  }
  return found;
}

// The first few of many transitions in the order of their commands, and how many there were.
class Earliest {
 public:
  explicit Earliest(const TransitionIndex& index) : index_(index) {}

  void add(const Transition& transition) {
    ++count_;
    const auto before = [this](const Transition* a, const Transition* b) {
      return index_.command_of(*a) < index_.command_of(*b);
    };
    kept_.insert(std::upper_bound(kept_.begin(), kept_.end(), &transition, before), &transition);
    if (kept_.size() > NoteQuota::kMost) kept_.pop_back();
  }
  const std::vector<const Transition*>& kept() const { return kept_; }
  std::size_t count() const { return count_; }

 private:
  const TransitionIndex& index_;
  std::vector<const Transition*> kept_;
  std::size_t count_ = 0;
};

// Commands that a scan never reaches: an earlier command has their state and read letter.
void warn_about_unused(const CommandList& commands, const TransitionIndex& index,
                       std::string_view src_file) {
  const std::size_t unused = index.unreachable_commands();
  if (unused == 0) return;
  std::vector<bool> used(commands.size());
  for_each_transition(index, [&used, &index](const Transition& transition) {
    used[index.command_of(transition)] = true;
  });
  std::size_t told = 0;
  for_each_command(commands, [&](const Command& command) {
    if (used[command.position]) return true;
    const Transition* first =
        index.find(index.state_id(command.state()), command.read_letter().front());
    notes::never_used(place_of(commands, command.position, src_file),
                      place_of(commands, index.command_of(*first), src_file), command.state(),
                      command.read_letter());
    return ++told < NoteQuota::kMost;
  });
  NoteQuota quota(src_file, notes::kNeverUsed);
  quota.found_in_all(unused);
  quota.finish();
}

// Commands that are carried out, do not halt and go on to a state without commands: the machine
// would meet an undefined transition there, also on branches that the tape never takes.
void warn_about_dead_ends(const CommandList& commands, const TransitionIndex& index,
                          std::string_view src_file) {
  Earliest dead_ends(index);
  for_each_transition(index, [&](const Transition& transition) {
    if (transition.action != '#' && !index.has_commands(transition.next_state))
      dead_ends.add(transition);
  });
  std::vector<std::string_view> next_states(dead_ends.kept().size());
  std::transform(
      dead_ends.kept().begin(), dead_ends.kept().end(), next_states.begin(),
      [&index](const Transition* dead_end) { return index.name_of(dead_end->next_state); });
  const auto look_alike = look_alikes(commands, index, next_states);
  for (std::size_t k = 0; k < next_states.size(); ++k) {
    notes::goes_nowhere(place_of(commands, index.command_of(*dead_ends.kept()[k]), src_file),
                        next_states[k], look_alike[k]);
  }
  NoteQuota quota(src_file, notes::kGoesNowhere);
  quota.found_in_all(dead_ends.count());
  quota.finish();
}

// "L", "R" and "H" written as letters were meant as moves or a halt, where no command reads them.
void explain_letter_meant_as_action(const CommandList& commands, const TransitionIndex& index,
                                    char letter, std::string_view src_file) {
  if (std::string_view("LRHlrh").find(letter) == std::string_view::npos) return;
  bool read = false;
  std::optional<std::size_t> writer;
  for_each_transition(index, [&](const Transition& transition) {
    read = read || transition.letter == static_cast<unsigned char>(letter);
    if (transition.action == letter && (!writer || index.command_of(transition) < *writer))
      writer = index.command_of(transition);
  });
  if (!read && writer) notes::letter_meant_as_action(place_of(commands, *writer, src_file), letter);
}

}  // namespace

void warn_about_commands(const CommandList& commands, const TransitionIndex& index,
                         std::string_view src_file) {
  warn_about_unused(commands, index, src_file);
  warn_about_dead_ends(commands, index, src_file);
}

void explain_undefined_transition(const CommandList& commands, const TransitionIndex& index,
                                  std::string_view state, char letter, std::string_view src_file) {
  const Id id = index.state_id(state);
  if (!index.has_commands(id)) {
    std::optional<notes::LookAlike> first_command;
    if (state == fields::kStartState && !commands.empty())
      first_command =
          notes::LookAlike{fields::field(*commands.begin(), fields::kState), commands.line_of(0)};
    notes::no_such_state(src_file, state, look_alikes(commands, index, {state}).front(),
                         first_command);
  } else {
    const auto transitions = index.transitions_of(id);
    std::string letters(transitions.size(), ' ');
    std::transform(
        transitions.begin(), transitions.end(), letters.begin(),
        [](const Transition& transition) { return static_cast<char>(transition.letter); });
    notes::no_command_for_letter(src_file, state, letters, letter,
                                 look_alikes(commands, index, {state}, letter).front());
  }
  explain_letter_meant_as_action(commands, index, letter, src_file);
}
