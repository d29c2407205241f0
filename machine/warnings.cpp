// The checks before the run and the explanation of an undefined transition. They read the
// transition index, which knows for each state and letter the command carried out; only a list
// with commands that are never used is walked again, as far as the notes go.
#include "machine/warnings.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "console/output.h"
#include "diagnostics/exeption.h"
#include "diagnostics/notes.h"
#include "machine/command_walk.h"
#include "machine/fields.h"
#include "machine/step.h"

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
  for (const Transition& transition : index.transitions()) {
    checks.passed(0);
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

// The state with commands of that name, on that line, that a person may mean by the name meant,
// and how the two differ.
notes::LookAlike look_alike_of(std::string_view meant, std::string_view name, std::uint32_t line) {
  const auto has_trailing_blank = [](std::string_view text) {
    return !text.empty() && fields::is_blank(text.back());
  };
  return {name, line, fields::trimmed(meant) != fields::trimmed(name),
          has_trailing_blank(meant) || has_trailing_blank(name), !fields::look_alike(meant, name)};
}

// For each name, the state with commands (for the letter, where one is given) that a person may
// mean by it: one that looks alike, or where slips are asked for, one a typing slip or two away; of
// those, one that looks alike, then the one whose command of those comes first in the list.
std::vector<std::optional<notes::LookAlike>> look_alikes(const CommandList& commands,
                                                         const TransitionIndex& index,
                                                         const std::vector<std::string_view>& names,
                                                         std::optional<char> letter = {},
                                                         bool slips = false) {
  std::vector<std::optional<notes::LookAlike>> found(names.size());
  std::vector<std::size_t> first(names.size());
  // A state is looked at closer only where its trimmed length and first letter are those of a
  // name, or where its length and letters are what a slip or two could make of one: most states
  // are passed over at the cost of a few comparisons. A slip takes away at most one of a name's
  // letters, so a state that lacks three of the letters that all names hold is a slip from none.
  std::vector<std::string_view> trimmed;
  std::vector<fields::Letters> letters;
  fields::Letters common = ~fields::Letters{0};
  std::size_t shortest = std::numeric_limits<std::size_t>::max();
  std::size_t longest = 0;
  for (const std::string_view name : names) {
    trimmed.push_back(fields::trimmed(name));
    letters.push_back(fields::letters_of(name.substr(0, fields::kLongestSlipped + 1)));
    if (fields::slips_allowed(name.size()) == 0 || name.size() > fields::kLongestSlipped) continue;
    common &= letters.back();
    shortest = std::min(shortest, name.size());
    longest = std::max(longest, name.size());
  }
  // The lengths that a slip or two from a name may have: low + 0 to low + lengths; none where no
  // slips are asked for or no name is of a length that allows them.
  constexpr std::size_t kMostSlips = 2;
  const bool any_slips = slips && longest != 0;
  const std::size_t low =
      any_slips ? shortest - kMostSlips : std::numeric_limits<std::size_t>::max();
  const std::size_t lengths = any_slips ? longest + kMostSlips - low : 0;
  console::SignalChecks checks;
  for (std::size_t state = 0; state < index.state_count(); ++state) {
    const auto id = static_cast<Id>(state);
    if (!index.has_commands(id)) {
      checks.passed(0);
      continue;
    }
    const std::string_view name = index.name_of(id);
    checks.passed(name.size() * names.size());
    const std::string_view trimmed_name = fields::trimmed(name);
    fields::Letters state_letters = 0;
    bool slip_length = name.size() - low <= lengths && name.size() <= fields::kLongestSlipped;
    if (slip_length) {
      state_letters = fields::letters_of(name);
      slip_length = fields::lacks_at_most(common, state_letters, kMostSlips);
    }
    for (std::size_t k = 0; k < names.size(); ++k) {
      const bool alike =
          trimmed_name.size() == trimmed[k].size() && !trimmed_name.empty() &&
          fields::lower_case(trimmed_name.front()) == fields::lower_case(trimmed[k].front()) &&
          fields::look_alike(name, names[k]);
      if (!alike &&
          !(slip_length &&
            fields::may_be_near_miss(name.size(), state_letters, names[k].size(), letters[k]) &&
            fields::near_miss(name, names[k])))
        continue;
      const Transition* transition = letter ? index.find(id, *letter) : nullptr;
      if (letter && transition == nullptr) continue;
      const std::size_t position =
          letter ? index.command_of(*transition) : first_command_of(index, id);
      if (found[k]) {
        const bool better_kind = found[k]->slip && alike;
        const bool same_kind = found[k]->slip != alike;
        if (!better_kind && !(same_kind && position < first[k])) continue;
      }
      found[k] = look_alike_of(names[k], name, commands.line_of(position));
      first[k] = position;
    }
  }
  return found;
}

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

// The first few states without commands that commands go to, in the order of the first command
// that goes to each; and for each, the first few commands that go there and how many do. Found in
// two passes over the transitions, holding only those few.
class DeadEnds {
 public:
  static constexpr std::size_t kCommandsShown = 4;

  struct Group {
    Id next_state;
    std::size_t first;  // the first command that goes there
    // cppcheck-suppress unusedStructMember ; read through a reference it does not follow
    std::vector<std::size_t> some;  // the first kCommandsShown of them, in list order
    std::size_t count = 0;
  };

  explicit DeadEnds(const TransitionIndex& index) : index_(index) {}

  static bool is_dead_end(const TransitionIndex& index, const Transition& transition) {
    return transition.action != step::kHalt && !index.has_commands(transition.next_state);
  }
  // The first pass: a group's first command only comes earlier, so one left out for later ones
  // never belongs among the first few.
  void consider(const Transition& transition) {
    ++count_;
    const std::size_t position = index_.command_of(transition);
    auto group = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) {
      return g.next_state == transition.next_state;
    });
    if (group != groups_.end() && group->first < position) return;
    if (group == groups_.end() && groups_.size() == NoteQuota::kMost &&
        groups_.back().first < position)
      return;
    if (group == groups_.end()) {
      groups_.push_back({transition.next_state, position, {}, 0});
    } else {
      group->first = position;
    }
    std::sort(groups_.begin(), groups_.end(),
              [](const Group& a, const Group& b) { return a.first < b.first; });
    if (groups_.size() > NoteQuota::kMost) groups_.pop_back();
  }
  // The second pass: the commands of the groups kept.
  void gather(const Transition& transition) {
    auto group = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) {
      return g.next_state == transition.next_state;
    });
    if (group == groups_.end()) return;
    ++group->count;
    auto& some = group->some;
    some.insert(std::upper_bound(some.begin(), some.end(), index_.command_of(transition)),
                index_.command_of(transition));
    if (some.size() > kCommandsShown) some.pop_back();
  }
  const std::vector<Group>& groups() const { return groups_; }
  // The commands that go to a state without commands and are in no group kept.
  std::size_t left_out() const {
    return std::accumulate(groups_.begin(), groups_.end(), count_,
                           [](std::size_t left, const Group& group) { return left - group.count; });
  }

 private:
  const TransitionIndex& index_;
  std::vector<Group> groups_;
  std::size_t count_ = 0;
};

// Commands that are carried out, do not halt and go on to a state without commands: the machine
// would meet an undefined transition there, also on branches that the tape never takes. One note
// for each such state, naming the commands that go there.
// Gives the states without commands that it named, each with the state with commands that its
// note named as meant, if any.
struct Nowhere {
  std::string_view state;
  std::optional<std::string_view> meant;
};
std::vector<Nowhere> warn_about_dead_ends(const CommandList& commands, const TransitionIndex& index,
                                          std::string_view src_file) {
  DeadEnds dead_ends(index);
  for_each_transition(index, [&](const Transition& transition) {
    if (DeadEnds::is_dead_end(index, transition)) dead_ends.consider(transition);
  });
  if (dead_ends.groups().empty()) return {};
  for_each_transition(index, [&](const Transition& transition) {
    if (DeadEnds::is_dead_end(index, transition)) dead_ends.gather(transition);
  });
  const auto& groups = dead_ends.groups();
  std::vector<std::string_view> next_states(groups.size());
  std::transform(
      groups.begin(), groups.end(), next_states.begin(),
      [&index](const DeadEnds::Group& group) { return index.name_of(group.next_state); });
  const auto look_alike = look_alikes(commands, index, next_states, {}, true);
  for (std::size_t k = 0; k < groups.size(); ++k) {
    std::vector<notes::Place> others;
    for (std::size_t i = 1; i < groups[k].some.size(); ++i)
      others.push_back(place_of(commands, groups[k].some[i], src_file));
    notes::goes_nowhere(place_of(commands, groups[k].first, src_file), next_states[k],
                        look_alike[k], others, groups[k].count - groups[k].some.size());
  }
  NoteQuota quota(src_file, notes::kGoesNowhere);
  quota.found_beyond_those_written(dead_ends.left_out());
  quota.finish();
  std::vector<Nowhere> named;
  for (std::size_t k = 0; k < groups.size(); ++k)
    named.push_back(
        {next_states[k], look_alike[k] ? std::optional(look_alike[k]->name) : std::nullopt});
  return named;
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

// The states that a run from the start state can get to: where carried-out commands go.
std::vector<bool> reachable_states(const TransitionIndex& index) {
  std::vector<bool> reached(index.state_count());
  const Id start = index.state_id(fields::kStartState);
  if (start == TransitionIndex::kNoState) return reached;
  std::vector<Id> unvisited{start};
  reached[start] = true;
  console::SignalChecks checks;
  while (!unvisited.empty()) {
    const Id state = unvisited.back();
    unvisited.pop_back();
    checks.passed(0);
    for (const Transition& transition : index.transitions_of(state)) {
      if (transition.action == step::kHalt || reached[transition.next_state]) continue;
      reached[transition.next_state] = true;
      unvisited.push_back(transition.next_state);
    }
  }
  return reached;
}

// Of the states without commands that the notes named, the one that the state's name was meant
// for: the one whose note named this state, or that looks like it by case or blanks at its ends
// (the note about that name says so already), or else one that is one or two slips from it.
struct Mistyped {
  // cppcheck-suppress unusedStructMember ; read through an optional it does not follow
  std::string_view as;
  bool said = false;
};
std::optional<Mistyped> mistyped_as(std::string_view name, const std::vector<Nowhere>& nowhere) {
  std::optional<Mistyped> found;
  for (const Nowhere& target : nowhere) {
    if (target.meant == name || fields::look_alike(name, target.state))
      return Mistyped{target.state, true};
    if (!found && fields::near_miss(name, target.state)) found = Mistyped{target.state};
  }
  return found;
}

// States with commands that no run from the start gets to: dead code, or a name mistyped where
// commands go (one of nowhere, the states without commands that the notes named). Not said when
// the start state has no commands: the run stops at once and says so.
void warn_about_unreachable(const CommandList& commands, const TransitionIndex& index,
                            std::string_view src_file, const std::vector<Nowhere>& nowhere) {
  if (!index.has_commands(index.state_id(fields::kStartState))) return;
  const std::vector<bool> reached = reachable_states(index);
  // Past the notes written, the rest are only counted: a look-alike among them counts too.
  std::size_t told = 0;
  std::size_t left_out = 0;
  for (std::size_t state = 0; state < index.state_count(); ++state) {
    const auto id = static_cast<Id>(state);
    if (reached[state] || !index.has_commands(id)) continue;
    if (told == NoteQuota::kMost) {
      ++left_out;
      continue;
    }
    const std::optional<Mistyped> mistyped = mistyped_as(index.name_of(id), nowhere);
    if (mistyped && mistyped->said) continue;
    ++told;
    notes::never_reached(place_of(commands, first_command_of(index, id), src_file),
                         index.name_of(id), mistyped ? std::optional(mistyped->as) : std::nullopt);
  }
  NoteQuota quota(src_file, notes::kNeverReached);
  quota.found_beyond_those_written(left_out);
  quota.finish();
}

// A machine with commands of which none halts.
void warn_about_no_halt(const CommandList& commands, std::string_view src_file) {
  bool halts = commands.empty();
  for_each_command(commands, [&halts](const Command& command) {
    halts = command.write_letter() == std::string_view(&step::kHalt, 1);
    return !halts;
  });
  if (!halts) notes::no_halt(src_file);
}

}  // namespace

void warn_about_commands(const CommandList& commands, const TransitionIndex& index,
                         std::string_view src_file) {
  warn_about_unused(commands, index, src_file);
  const std::vector<Nowhere> nowhere = warn_about_dead_ends(commands, index, src_file);
  warn_about_unreachable(commands, index, src_file, nowhere);
  warn_about_no_halt(commands, src_file);
}

void explain_undefined_transition(const CommandList& commands, const TransitionIndex& index, Id id,
                                  std::string_view state, char letter, std::string_view src_file) {
  if (!index.has_commands(id)) {
    std::optional<notes::LookAlike> first_command;
    if (state == fields::kStartState && !commands.empty())
      first_command =
          notes::LookAlike{fields::field(*commands.begin(), fields::kState), commands.line_of(0)};
    notes::no_such_state(src_file, state, look_alikes(commands, index, {state}, {}, true).front(),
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
