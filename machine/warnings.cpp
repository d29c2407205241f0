// Looking for the mistakes that leave a command well formed: a command that a scan never
// reaches, and a name that differs from another only by blanks. Runs that have nothing to explain
// pay one pass over the states' names.
#include "machine/warnings.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "diagnostics/exeption.h"
#include "machine/field_rule.h"
#include "machine/turing_mashine.h"

namespace {

constexpr std::string_view kComparedWhole =
    "names are compared byte for byte, and blanks before a \"//\" comment stay in the command";
// The letters named when a state has no command for the one under the head.
constexpr std::size_t kLettersShown = 12;

std::string_view without_blanks(std::string_view name) {
  const std::size_t first = name.find_first_not_of(field_rule::kBlanks);
  if (first == std::string_view::npos) return {};
  return name.substr(first, name.find_last_not_of(field_rule::kBlanks) - first + 1);
}

// A state with commands whose name differs from this one only by blanks.
template <typename Id>
std::optional<std::string_view> close_name(const TransitionIndex<Id>& index,
                                           std::string_view name) {
  const std::string_view bare = without_blanks(name);
  if (bare.empty()) return std::nullopt;
  if (bare != name && index.has_commands(index.state_id(bare))) return bare;
  if (!index.has_padded_names()) return std::nullopt;
  for (std::size_t state = 0; state < index.state_count(); ++state) {
    const std::string_view other = index.name_of(static_cast<Id>(state));
    if (other != name && without_blanks(other) == bare &&
        index.has_commands(static_cast<Id>(state)))
      return other;
  }
  return std::nullopt;
}

template <typename Id>
void warn_about_unreachable(const CommandList& commands, const TransitionIndex<Id>& index,
                            SourceLines& lines) {
  if (index.unreachable_commands() == 0) return;
  NoteQuota quota(lines.path(), "commands that are never used");
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> first(index.transition_count(), kNone);  // by transition: its command
  std::size_t position = 0;
  for (const std::string_view command : commands) {
    const auto [state, read_letter, write_letter, next_state] = TuringMashine::fields_of(command);
    const auto* transition = index.find(index.state_id(state), read_letter.front());
    std::size_t& earlier = first[index.position_of(transition)];
    if (earlier == kNone) {
      earlier = position;
    } else if (quota.take()) {
      const std::size_t line = lines.line_of(earlier);
      Exeption::note(lines.where(position) + " is never used: command " +
                     std::to_string(earlier + 1) +
                     (line != 0 ? ", on line " + std::to_string(line) + "," : std::string()) +
                     " has the same state " + Exeption::quoted(state) + " and read letter " +
                     Exeption::quoted(read_letter) + ", and the first command that applies is " +
                     "the one carried out");
    }
    ++position;
  }
  quota.finish();
}

// By state without commands: the name of a state with commands that differs only by blanks.
template <typename Id>
std::unordered_map<Id, std::string_view> close_names(const TransitionIndex<Id>& index) {
  std::unordered_map<Id, std::string_view> close;
  if (!index.has_padded_names()) return close;
  for (std::size_t number = 0; number < index.state_count(); ++number) {
    const auto state = static_cast<Id>(number);
    const std::string_view name = index.name_of(state);
    if (!field_rule::is_padded(name)) continue;
    const std::string_view bare = without_blanks(name);
    const Id other = index.state_id(bare);
    if (other == TransitionIndex<Id>::kNoState) continue;
    if (index.has_commands(state) && !index.has_commands(other)) close.emplace(other, name);
    if (!index.has_commands(state) && index.has_commands(other)) close.emplace(state, bare);
  }
  return close;
}

template <typename Id>
void warn_about_close_names(const CommandList& commands, const TransitionIndex<Id>& index,
                            SourceLines& lines) {
  const auto close = close_names(index);
  if (close.empty()) return;
  NoteQuota quota(lines.path(), "commands that go to a state without commands");
  std::size_t position = 0;
  for (const std::string_view command : commands) {
    const std::string_view next_state = TuringMashine::field_of(command, 3);
    if (const auto found = close.find(index.state_id(next_state));
        found != close.end() && quota.take()) {
      Exeption::note(lines.where(position) + ": no command has the state " +
                     Exeption::quoted(next_state) + " that it goes to, but " +
                     Exeption::quoted(found->second) + " has; " + std::string(kComparedWhole));
    }
    ++position;
  }
  quota.finish();
}

std::string shown_letter(char letter) {
  return Exeption::quoted(std::string_view(&letter, 1)) + (letter == ' ' ? " (the blank)" : "");
}

}  // namespace

template <typename Id>
void warn_about_commands(const CommandList& commands, const TransitionIndex<Id>& index,
                         SourceLines& lines) {
  warn_about_unreachable(commands, index, lines);
  warn_about_close_names(commands, index, lines);
}

template <typename Id>
void explain_undefined_transition(const TransitionIndex<Id>& index, std::string_view state,
                                  char letter, const std::string& src_file) {
  const Id id = index.state_id(state);
  if (!index.has_commands(id)) {
    std::string message = src_file + ": no command has the state " + Exeption::quoted(state);
    if (state == "00") message += ", the state that the machine starts in";
    if (const auto close = close_name(index, state))
      message += ", but " + Exeption::quoted(*close) + " has; " + std::string(kComparedWhole);
    Exeption::note(message);
    return;
  }
  const auto transitions = index.transitions_of(id);
  std::string letters;
  for (std::size_t i = 0; i < std::min(transitions.size(), kLettersShown); ++i)
    letters += (i == 0 ? "" : ", ") + shown_letter(static_cast<char>(transitions[i].letter));
  if (transitions.size() > kLettersShown)
    letters += " and " + std::to_string(transitions.size() - kLettersShown) + " more";
  Exeption::note(src_file + ": the state " + Exeption::quoted(state) +
                 " has commands only for the " +
                 (transitions.size() == 1 ? "letter " : "letters ") + letters + ", none for " +
                 shown_letter(letter));
}

template void warn_about_commands(const CommandList&, const TransitionIndex<std::uint32_t>&,
                                  SourceLines&);
template void warn_about_commands(const CommandList&, const TransitionIndex<std::uint64_t>&,
                                  SourceLines&);
template void explain_undefined_transition(const TransitionIndex<std::uint32_t>&, std::string_view,
                                           char, const std::string&);
template void explain_undefined_transition(const TransitionIndex<std::uint64_t>&, std::string_view,
                                           char, const std::string&);
