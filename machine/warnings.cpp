// Looking for the mistakes that leave a command well formed: a command that a scan never
// reaches, and a name that differs from another only by blanks. Runs that have nothing to explain
// pay one pass over the states' names.
#include "machine/warnings.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "console/output.h"
#include "diagnostics/exeption.h"
#include "diagnostics/notes.h"
#include "machine/field_rule.h"
#include "machine/turing_mashine.h"

namespace {

using Id = TransitionIndex::Id;

std::string_view without_blanks(std::string_view name) {
  const std::size_t first = name.find_first_not_of(field_rule::kBlanks);
  if (first == std::string_view::npos) return {};
  return name.substr(first, name.find_last_not_of(field_rule::kBlanks) - first + 1);
}

// A state with commands whose name differs from this one only by blanks.
std::optional<std::string_view> close_name(const TransitionIndex& index, std::string_view name) {
  const std::string_view bare = without_blanks(name);
  if (bare.empty()) return std::nullopt;
  if (bare != name && index.has_commands(index.state_id(bare))) return bare;
  if (!index.has_padded_names()) return std::nullopt;
  for (std::size_t state = 0; state < index.state_count(); ++state) {
    console::stop_if_signalled_at(state);
    const std::string_view other = index.name_of(static_cast<Id>(state));
    if (other != name && without_blanks(other) == bare &&
        index.has_commands(static_cast<Id>(state)))
      return other;
  }
  return std::nullopt;
}

void warn_about_unreachable(const CommandList& commands, const TransitionIndex& index,
                            std::string_view src_file) {
  if (index.unreachable_commands() == 0) return;
  NoteQuota quota(src_file, notes::kNeverUsed);
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> first(index.transition_count(), kNone);  // by transition: its command
  std::size_t position = 0;
  for (const std::string_view command : commands) {
    console::stop_if_signalled_at(position);
    const auto [state, read_letter, write_letter, next_state] = TuringMashine::fields_of(command);
    const auto* transition = index.find(index.state_id(state), read_letter.front());
    std::size_t& earlier = first[index.position_of(transition)];
    if (earlier == kNone) {
      earlier = position;
    } else if (quota.take()) {
      notes::never_used({src_file, commands.line_of(position), position},
                        {src_file, commands.line_of(earlier), earlier}, state, read_letter);
    }
    ++position;
  }
  quota.finish();
}

// Whether a beginner may mean the two names as one: the same but for blanks at their ends and for
// case. Compared in place: a name may be megabytes long.
bool loosely_equal(std::string_view one, std::string_view other) {
  one = without_blanks(one);
  other = without_blanks(other);
  const auto lower = [](char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
  };
  return one.size() == other.size() &&
         std::equal(one.begin(), one.end(), other.begin(),
                    [&lower](char a, char b) { return lower(a) == lower(b); });
}

// Whether some command goes on, without halting, to a state that has no commands. Cheap: one look
// at every transition, none at the text.
bool has_dead_ends(const TransitionIndex& index) {
  for (std::size_t state = 0; state < index.state_count(); ++state) {
    console::stop_if_signalled_at(state);
    const auto transitions = index.transitions_of(static_cast<Id>(state));
    if (std::any_of(transitions.begin(), transitions.end(), [&index](const auto& transition) {
          return transition.action != '#' && !index.has_commands(transition.next_state);
        }))
      return true;
  }
  return false;
}

struct DeadEnd {
  std::size_t position;
  std::string_view next_state;
  std::optional<notes::LookAlike> look_alike;
};

// The commands that go on to a state without commands, as many as the quota lets be told; it
// counts the rest.
std::vector<DeadEnd> dead_ends_to_tell(const CommandList& commands, const TransitionIndex& index,
                                       NoteQuota& quota) {
  std::vector<DeadEnd> dead_ends;
  std::size_t position = 0;
  for (const std::string_view command : commands) {
    console::stop_if_signalled_at(position);
    const auto [state, read_letter, write_letter, next_state] = TuringMashine::fields_of(command);
    if (write_letter != "#" && !index.has_commands(index.state_id(next_state)) && quota.take())
      dead_ends.push_back({position, next_state, std::nullopt});
    ++position;
  }
  return dead_ends;
}

// For each dead end, the first state with commands whose name is loosely the same, and its line.
void find_look_alikes(const CommandList& commands, std::vector<DeadEnd>& dead_ends) {
  std::size_t position = 0;
  for (const std::string_view command : commands) {
    console::stop_if_signalled_at(position);
    const std::string_view state = TuringMashine::field_of(command, 0);
    for (DeadEnd& dead_end : dead_ends) {
      if (!dead_end.look_alike && loosely_equal(state, dead_end.next_state))
        dead_end.look_alike = notes::LookAlike{state, commands.line_of(position)};
    }
    ++position;
  }
}

// Commands that go on to a state without commands, where the machine would meet an undefined
// transition: only the write letter "#" halts. Also on branches that the tape never takes.
void warn_about_dead_ends(const CommandList& commands, const TransitionIndex& index,
                          std::string_view src_file) {
  if (!has_dead_ends(index)) return;
  NoteQuota quota(src_file, notes::kGoesNowhere);
  std::vector<DeadEnd> dead_ends = dead_ends_to_tell(commands, index, quota);
  find_look_alikes(commands, dead_ends);
  for (const DeadEnd& dead_end : dead_ends) {
    notes::goes_nowhere({src_file, commands.line_of(dead_end.position), dead_end.position},
                        dead_end.next_state, dead_end.look_alike);
  }
  quota.finish();
}

}  // namespace

void warn_about_commands(const CommandList& commands, const TransitionIndex& index,
                         std::string_view src_file) {
  warn_about_unreachable(commands, index, src_file);
  warn_about_dead_ends(commands, index, src_file);
}

namespace {

using Fields = std::array<std::string_view, 4>;

// cppcheck reads the members' uses through std::optional as none.
struct Found {
  std::size_t position;  // cppcheck-suppress unusedStructMember
  Fields fields;         // cppcheck-suppress unusedStructMember
};

// The first command, in list order, whose fields the test holds for.
template <class Test>
std::optional<Found> first_command(const CommandList& commands, Test holds) {
  std::size_t position = 0;
  for (const std::string_view command : commands) {
    console::stop_if_signalled_at(position);
    const Fields fields = TuringMashine::fields_of(command);
    if (holds(fields)) return Found{position, fields};
    ++position;
  }
  return std::nullopt;
}

// A state that differs from this one only by case or blanks at its ends, with a command for the
// letter.
std::optional<notes::LookAlike> look_alike_for(const CommandList& commands, std::string_view state,
                                               char letter) {
  const auto found = first_command(commands, [&](const Fields& fields) {
    return fields[1].front() == letter && fields[0] != state && loosely_equal(fields[0], state);
  });
  if (!found) return std::nullopt;
  return notes::LookAlike{found->fields[0], commands.line_of(found->position)};
}

// "L", "R" and "H" written as letters were meant as moves or a halt, where no command reads them.
void explain_letter_meant_as_action(const CommandList& commands, char letter,
                                    std::string_view src_file) {
  if (std::string_view("LRHlrh").find(letter) == std::string_view::npos) return;
  const auto reads = [letter](const Fields& fields) { return fields[1].front() == letter; };
  const auto writes = [letter](const Fields& fields) { return fields[2].front() == letter; };
  if (first_command(commands, reads)) return;
  if (const auto writer = first_command(commands, writes))
    notes::letter_meant_as_action({src_file, commands.line_of(writer->position), writer->position},
                                  letter);
}

}  // namespace

void explain_undefined_transition(const CommandList& commands, const TransitionIndex& index,
                                  std::string_view state, char letter, std::string_view src_file) {
  const Id id = index.state_id(state);
  if (!index.has_commands(id)) {
    notes::no_such_state(src_file, state, close_name(index, state));
  } else {
    const auto transitions = index.transitions_of(id);
    std::string letters;
    std::transform(transitions.begin(), transitions.end(), std::back_inserter(letters),
                   [](const auto& transition) { return static_cast<char>(transition.letter); });
    notes::no_command_for_letter(src_file, state, letters, letter,
                                 look_alike_for(commands, state, letter));
  }
  explain_letter_meant_as_action(commands, letter, src_file);
}

void explain_left_end(const CommandList& commands, std::string_view state, char letter,
                      std::string_view src_file) {
  const auto mover = first_command(commands, [&](const Fields& fields) {
    return fields[0] == state && fields[1].front() == letter;
  });
  if (mover) notes::left_end({src_file, commands.line_of(mover->position), mover->position});
}
