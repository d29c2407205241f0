// Five-field lines, "state symbol new-symbol direction new-state", as a widely used web simulator
// reads them: ";" starts a comment, "_" is the blank, "*" a wildcard or "unchanged", a state whose
// name begins with "halt" halts, the start is "0", and a trailing "!" marks a breakpoint.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "diagnostics/quoting.h"
#include "import/formats.h"
#include "import/reading.h"

namespace foreign {
namespace {

constexpr std::string_view kStart = "0";
constexpr std::string_view kWildcard = "*";
constexpr std::string_view kHalt = "halt";
constexpr std::string_view kReject = "halt-reject";

std::optional<Move> move_of(std::string_view word) {
  if (word == "l" || word == "L") return Move::kLeft;
  if (word == "r" || word == "R") return Move::kRight;
  if (word == kWildcard) return Move::kStay;
  return std::nullopt;
}

Move direction(std::string_view word, std::size_t line) {
  if (const std::optional<Move> move = move_of(word)) return *move;
  throw FormatError(line, "the direction " + in_quotes(word) +
                              R"( is not one; it is "l" (left), "r" (right) or "*" (no move))");
}

void add_halting(Machine& machine, const std::string& state) {
  const auto& halting = machine.halting_states;
  if (!state.starts_with(kHalt) ||
      std::any_of(halting.begin(), halting.end(),
                  [&](const HaltingState& h) { return h.name == state; })) {
    return;
  }
  machine.halting_states.push_back({state, !state.starts_with(kReject)});
}

// The words of a rule's line, without its breakpoint, which changes nothing in a run.
std::vector<std::string_view> rule_words(std::string_view text) {
  std::vector<std::string_view> words = words_of(text);
  if (!words.empty() && words.back() == "!") {
    words.pop_back();
  } else if (!words.empty() && words.back().size() > 1 && words.back().ends_with('!')) {
    words.back().remove_suffix(1);
  }
  return words;
}

Rule rule_of(std::string_view text, std::size_t line) {
  const std::vector<std::string_view> words = rule_words(text);
  if (words.size() != 5) {
    throw FormatError(line,
                      "a rule is five fields between blanks, \"state symbol new-symbol "
                      "direction new-state\"; this line has " +
                          std::to_string(words.size()));
  }
  Rule rule;
  rule.line = line;
  rule.state = std::string(words[0]);
  if (words[1] != kWildcard) rule.read = one_symbol(words[1], "symbol", line);
  if (words[2] != kWildcard) rule.write = one_symbol(words[2], "new symbol", line);
  rule.move = direction(words[3], line);
  if (words[4] != kWildcard) rule.next = std::string(words[4]);
  return rule;
}

}  // namespace

bool a_five_field_rule(std::string_view line) {
  const std::vector<std::string_view> words = rule_words(line);
  return words.size() == 5 && move_of(words[3]).has_value();
}

Machine read_five_field(std::string_view text) {
  Machine machine;
  machine.precedence = Precedence::kExactFirst;
  machine.start = std::string(kStart);
  machine.blank = '_';
  // The first rule for each state and symbol (none: the wildcard), for the rule that repeats it.
  std::map<std::pair<std::string, std::optional<char>>, std::size_t> first_line;
  for (const TextLine& line : lines_of(text)) {
    const std::string_view kept = without_blanks(line.text.substr(0, line.text.find(';')));
    if (kept.empty()) continue;
    Rule rule = rule_of(kept, line.number);
    const auto [first, is_first] = first_line.try_emplace({rule.state, rule.read}, line.number);
    if (!is_first) {
      throw FormatError(line.number,
                        "a second rule for the state " + in_quotes(rule.state) + " and " +
                            (rule.read ? "the symbol " + in_quotes(std::string(1, *rule.read))
                                       : std::string("the wildcard \"*\"")) +
                            ": the machine would not be deterministic; the first is on line " +
                            std::to_string(first->second));
    }
    add_halting(machine, rule.state);
    if (rule.next) add_halting(machine, *rule.next);
    machine.rules.push_back(std::move(rule));
  }
  add_halting(machine, machine.start);
  return machine;
}

}  // namespace foreign
