// The compact text of busy-beaver research, such as "1RB1LC_1RC1RB_1RD0LE_1LA1LD_---0LA": a group
// per state A, B, ..., a triple per symbol 0, 1, ...: the symbol written, "L" or "R", the next
// state; "---" halts, and so does a next state that has no group. The blank is 0.
#include <algorithm>
#include <optional>
#include <string>

#include "diagnostics/quoting.h"
#include "import/formats.h"
#include "import/reading.h"

namespace foreign {
namespace {

constexpr std::string_view kHalts = "---";
constexpr std::size_t kTriple = 3;

// The index must be 0 to 25 to give a letter; read_busy_beaver refuses more than 26 groups before
// it calls this.
std::string state_named(std::size_t index) { return {static_cast<char>('A' + index)}; }

// The triple must have three characters, since they are read by position without a check of the
// length; the caller makes sure of it. The state and the symbol read are not in the triple but
// come from where it stands in the text.
Rule rule_of(std::string_view triple, std::size_t state, std::size_t symbol, std::size_t line) {
  Rule rule;
  rule.line = line;
  rule.state = state_named(state);
  rule.read = static_cast<char>('0' + symbol);
  // "---" leaves write and next unset and the move at its default, so the machine halts with the
  // tape and the head as they were.
  if (triple == kHalts) {
    rule.halts = true;
    return rule;
  }
  const std::string where = "the triple " + in_quotes(triple) + " of the state " + rule.state +
                            " for the symbol " + std::to_string(symbol);
  if (triple[0] < '0' || triple[0] > '9') {
    throw FormatError(line, where +
                                " writes no symbol: a triple is a digit, \"L\" or \"R\", and "
                                "a state's letter, or \"---\"");
  }
  if (triple[1] != 'L' && triple[1] != 'R') {
    throw FormatError(line, where + ": the direction " + in_quotes(triple.substr(1, 1)) +
                                R"( is not one; it is "L" or "R")");
  }
  if (triple[2] < 'A' || triple[2] > 'Z') {
    throw FormatError(line, where + " names no state: a state is a letter from \"A\"");
  }
  rule.write = triple[0];
  rule.move = triple[1] == 'L' ? Move::kLeft : Move::kRight;
  // The letter may name a state without a group; that is settled once all the rules are read.
  rule.next = std::string(1, triple[2]);
  return rule;
}

}  // namespace

Machine read_busy_beaver(std::string_view text) {
  std::optional<TextLine> only;
  for (const TextLine& line : lines_of(text)) {
    if (without_blanks(line.text).empty()) continue;
    if (only) throw FormatError(line.number, "the machine is one line; this is a second");
    only = TextLine{line.number, without_blanks(line.text)};
  }
  if (!only) throw FormatError(0, "the file is empty");
  const std::vector<std::string_view> groups = parts_of(only->text, '_');
  if (groups.size() > 26) throw FormatError(only->number, "more than 26 states, A to Z");
  // The division drops a remainder: 7 characters give 2 symbols and pass the range check, but the
  // loop below then refuses the state A, as 7 is not 6.
  const std::size_t symbols = groups.front().size() / kTriple;
  if (symbols < 2 || symbols > 10) {
    throw FormatError(only->number, "the state A has " + std::to_string(groups.front().size()) +
                                        " characters; a state is a triple per symbol, for 2 to "
                                        "10 symbols, such as \"1RB1LC\"");
  }
  Machine machine;
  machine.start = state_named(0);
  // The blank is the digit that rule_of gives to symbol 0, so a state's first triple is the one
  // that applies on an empty cell.
  machine.blank = '0';
  for (std::size_t state = 0; state < groups.size(); ++state) {
    const std::string_view group = groups[state];
    if (group.size() != symbols * kTriple) {
      throw FormatError(only->number,
                        "the state " + state_named(state) + " is " + in_quotes(group) + ", of " +
                            std::to_string(group.size()) + " characters; each state is " +
                            std::to_string(symbols) + " triples, " +
                            std::to_string(symbols * kTriple) + " characters, as the state A is");
    }
    for (std::size_t symbol = 0; symbol < symbols; ++symbol) {
      // In "1RB1LC", symbol 1 takes the characters from 3 on, "1LC". A state and symbol get one
      // rule each, so the order of the rules does not decide which applies.
      machine.rules.push_back(
          rule_of(group.substr(symbol * kTriple, kTriple), state, symbol, only->number));
    }
  }
  // A next state without a group halts.
  for (const Rule& rule : machine.rules) {
    // In "1RB1LB_1LA1RH" there are 2 groups and H has index 7, so H becomes a halting state, while
    // A and B do not. The search by name keeps a state that several rules enter from being listed
    // twice.
    if (rule.next && static_cast<std::size_t>(rule.next->front() - 'A') >= groups.size() &&
        std::none_of(machine.halting_states.begin(), machine.halting_states.end(),
                     [&](const HaltingState& h) { return h.name == *rule.next; })) {
      machine.halting_states.push_back({*rule.next, true});
    }
  }
  return machine;
}

}  // namespace foreign
