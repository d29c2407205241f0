// Two-line rules, as another web simulator reads them: the headers "name:", "init:" and
// "accept:", then each rule as "state,read" on one line and "next,write,move" on the next, with
// "<", ">" and "-" for the moves, "_" the blank and "//" comments. A machine stops where no rule
// applies, and accepts where it stops in an accepting state.
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "diagnostics/quoting.h"
#include "import/formats.h"
#include "import/reading.h"

namespace foreign {
namespace {

Move direction(std::string_view word, std::size_t line) {
  if (word == "<") return Move::kLeft;
  if (word == ">") return Move::kRight;
  if (word == "-") return Move::kStay;
  throw FormatError(line, "the move " + in_quotes(word) +
                              R"( is not one; it is "<" (left), ">" (right) or "-" (no move))");
}

// A rule's line of several reads or writes is a machine of several tapes.
void one_tape(std::size_t parts, std::size_t wanted, std::string_view shape, std::size_t line) {
  if (parts == wanted) return;
  if (parts > wanted) {
    throw FormatError(line, "the line has " + std::to_string(parts) + " parts, as a machine of " +
                                "several tapes has; only machines of one tape are imported (\"" +
                                std::string(shape) + "\")");
  }
  throw FormatError(line, "the line is not of a rule, \"" + std::string(shape) + "\"");
}

// The value of a header line such as "init: q0", or nothing where the line is no such header.
std::optional<std::string_view> header(std::string_view line, std::string_view key) {
  if (!line.starts_with(key) || !line.substr(key.size()).starts_with(':')) return std::nullopt;
  return without_blanks(line.substr(key.size() + 1));
}

}  // namespace

Machine read_two_line(std::string_view text) {
  Machine machine;
  machine.blank = '_';
  std::optional<TextLine> pending;  // the first line of a rule, waiting for its second
  std::map<std::pair<std::string, char>, std::size_t> first_line;
  for (const TextLine& line : lines_of(text)) {
    const std::size_t comment = line.text.find("//");
    const std::string_view kept = without_blanks(line.text.substr(0, comment));
    if (kept.empty()) continue;
    if (!pending) {
      if (header(kept, "name")) continue;
      if (const auto init = header(kept, "init")) {
        machine.start = std::string(*init);
        continue;
      }
      if (const auto accept = header(kept, "accept")) {
        for (const std::string_view state : parts_of(*accept, ',')) {
          if (!state.empty()) machine.accepting_states.emplace_back(state);
        }
        continue;
      }
      pending = {line.number, kept};
      continue;
    }
    const TextLine first = *pending;
    pending.reset();
    const std::vector<std::string_view> when = parts_of(first.text, ',');
    one_tape(when.size(), 2, "state,read", first.number);
    const std::vector<std::string_view> then = parts_of(kept, ',');
    one_tape(then.size(), 3, "next,write,move", line.number);
    Rule rule;
    rule.line = first.number;
    rule.state = std::string(when[0]);
    rule.read = one_symbol(when[1], "symbol read", first.number);
    rule.next = std::string(then[0]);
    rule.write = one_symbol(then[1], "symbol written", line.number);
    rule.move = direction(then[2], line.number);
    if (rule.state.empty() || rule.next->empty()) {
      throw FormatError(rule.state.empty() ? rule.line : line.number, "a state's name is missing");
    }
    const auto [earlier, is_first] = first_line.try_emplace({rule.state, *rule.read}, rule.line);
    if (!is_first) {
      throw FormatError(rule.line, "a second rule for the state " + in_quotes(rule.state) +
                                       " and the symbol " + in_quotes(when[1]) +
                                       ": the machine would not be deterministic; the first is "
                                       "on line " +
                                       std::to_string(earlier->second));
    }
    machine.rules.push_back(std::move(rule));
  }
  if (pending) {
    throw FormatError(pending->number,
                      "the rule's second line, \"next,write,move\", is missing at the end");
  }
  if (machine.start.empty()) {
    throw FormatError(0, "there is no \"init:\" line, which names the start state");
  }
  return machine;
}

}  // namespace foreign
