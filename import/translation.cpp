// A foreign machine as this program's commands. The foreign tape is infinite both ways and its head
// starts on the first symbol of the input; here the tape has a left end and the head starts on the
// blank after the input. So the used part of the tape is kept between two markers: a step onto the
// right one grows the part by a blank, a step onto the left one shifts the part right by a cell,
// and the end of the run erases both and writes the blanks as " ".
#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/quoting.h"
#include "import/foreign_machine.h"
#include "import/naming.h"
#include "machine/fields.h"
#include "machine/step.h"

namespace foreign {
namespace {

// The generated states that end a run: each erases the markers, then halts or stops.
struct Ending {
  std::string_view find_end;  // walks right to the right marker
  std::string_view clean;     // walks left writing the blanks as " ", to the left marker
  std::string_view last;      // halts, or has no commands
};
constexpr Ending kAccept{"accept~end", "accept~clean", "accept~halt"};
constexpr Ending kReject{"reject~end", "reject~clean", "reject~stop"};
constexpr std::string_view kRewind = "start~rewind";

class Translator {
 public:
  explicit Translator(const Machine& machine)
      : machine_(machine),
        alphabet_(alphabet_of(machine, notes_)),
        names_(state_names(machine, notes_)) {}

  Translation translate();

 private:
  const HaltingState* halting(const std::string& state) const {
    const auto found = std::find_if(machine_.halting_states.begin(), machine_.halting_states.end(),
                                    [&](const HaltingState& h) { return h.name == state; });
    return found == machine_.halting_states.end() ? nullptr : &*found;
  }
  bool accepts_when_stuck(const std::string& state) const {
    const auto& accepting = machine_.accepting_states;
    return std::find(accepting.begin(), accepting.end(), state) != accepting.end();
  }
  const Rule* rule_for(const std::string& state, char symbol) const;
  std::size_t first_line_of(const std::string& state) const {
    const auto found = std::find_if(machine_.rules.begin(), machine_.rules.end(),
                                    [&](const Rule& rule) { return rule.state == state; });
    return found == machine_.rules.end() ? 0 : found->line;
  }
  std::string name(const std::string& state) const { return names_.names.at(state); }
  // The state that carries on as the foreign machine does on entering the state.
  std::string enter(const std::string& state) {
    const HaltingState* ends = halting(state);
    if (ends == nullptr) return name(state);
    return end_with(ends->accepts ? kAccept : kReject);
  }
  std::string end_with(const Ending& ending) {
    endings_.insert(ending.find_end);
    return std::string(ending.find_end);
  }
  char letter(char symbol) const { return alphabet_.letter_of.at(symbol); }

  void command(std::string_view state, char read, char write, std::string_view next);
  void comment(std::string_view text) { src_ += "// " + std::string(text) + "\n"; }
  void header();
  void setup();
  void foreign_state(const std::string& state);
  void symbol_in(const std::string& state, char symbol);
  void growth(const std::string& state);
  void shift(const std::string& state);
  void moves();
  void ending(const Ending& ending, bool halts);

  const Machine& machine_;
  std::vector<std::string> notes_;
  Alphabet alphabet_;
  StateNames names_;
  std::string src_;
  std::vector<TranslatedCommand> commands_;  // src_'s
  std::size_t rule_line_ = 0;                // of the rule that the commands now written carry out
  std::size_t last_line_ = 0;                // of the rule that the last command came from
  std::set<std::string> moved_left_;         // the foreign states that a move left enters
  std::set<std::string> moved_right_;
  // The moves after a write, their states, and the line of the first rule that makes each.
  std::map<std::pair<Move, std::string>, std::size_t> move_states_;
  std::set<std::string_view> endings_;  // the endings that some command goes to
};

void Translator::command(std::string_view state, char read, char write, std::string_view next) {
  std::string text(state);
  text.append(1, ',').append(1, read).append(1, ',').append(1, write);
  text.append(1, ',').append(next);
  src_.append(text).append(1, '\n');
  commands_.push_back({std::move(text), rule_line_});
}

const Rule* Translator::rule_for(const std::string& state, char symbol) const {
  const Rule* wildcard = nullptr;
  for (const Rule& rule : machine_.rules) {
    if (rule.state != state) continue;
    if (rule.read == symbol) return &rule;
    if (!rule.read && wildcard == nullptr) {
      wildcard = &rule;
      if (machine_.precedence == Precedence::kFileOrder) return wildcard;
    }
  }
  return wildcard;
}

std::string move_state(Move move, std::string_view name) {
  return std::string(move == Move::kLeft ? "L~" : "R~").append(name);
}

// What the state does on the symbol: at most one command, with the rule's line above it.
void Translator::symbol_in(const std::string& state, char symbol) {
  const char read = letter(symbol);
  const Rule* rule = rule_for(state, symbol);
  rule_line_ = 0;
  if (rule == nullptr) {
    const bool accepts = accepts_when_stuck(state);
    if (last_line_ != 0) comment(accepts ? "no rule: the run accepts" : "no rule: the run rejects");
    last_line_ = 0;
    command(name(state), read, step::kRight, end_with(accepts ? kAccept : kReject));
    return;
  }
  if (rule->line != last_line_ && rule->line != 0) comment("line " + std::to_string(rule->line));
  last_line_ = rule->line;
  rule_line_ = rule->line;
  const char write = letter(rule->write.value_or(symbol));
  const std::string& next = rule->next ? *rule->next : state;
  const HaltingState* halts = halting(next);
  if (rule->halts || halts != nullptr) {
    // Where the head ends does not count once the run is over: the move is left out.
    const Ending& end = rule->halts || halts->accepts ? kAccept : kReject;
    command(name(state), read, write == read ? step::kRight : write, end_with(end));
    return;
  }
  if (rule->move == Move::kStay) {
    command(name(state), read, write, name(next));
    return;
  }
  (rule->move == Move::kLeft ? moved_left_ : moved_right_).insert(next);
  if (write == read) {
    command(name(state), read, rule->move == Move::kLeft ? step::kLeft : step::kRight, name(next));
  } else {
    move_states_.emplace(std::pair{rule->move, next}, rule->line);
    command(name(state), read, write, move_state(rule->move, name(next)));
  }
}

void Translator::foreign_state(const std::string& state) {
  src_ += "\n";
  const std::string& here = name(state);
  comment(here == state ? "the state " + in_quotes(state)
                        : "the state " + in_quotes(state) + ", here " + in_quotes(here));
  last_line_ = 0;
  for (const char symbol : alphabet_.symbols) symbol_in(state, symbol);
  rule_line_ = 0;
}

// The state on the right marker: the used part grows by a blank, and the head is back on it.
void Translator::growth(const std::string& state) {
  const std::string& here = name(state);
  const char blank = alphabet_.blank();
  const char end = alphabet_.right_marker;
  command(here, end, blank, "grow~" + here);
  command("grow~" + here, blank, step::kRight, "grow2~" + here);
  command("grow2~" + here, step::kBlank, end, "grow3~" + here);
  command("grow3~" + here, end, step::kLeft, here);
}

// The state on the left marker: every cell of the used part, the right marker too, is carried one
// cell right, the way back is walked, and the head is on the new blank cell right of the marker.
void Translator::shift(const std::string& state) {
  const std::string& here = name(state);
  const char end = alphabet_.right_marker;
  const auto carry = [&](char held) {
    return "carry" + (held == end ? std::string("end") : letter_tag(held)) + "~" + here;
  };
  const auto put = [&](char held) {
    return "put" + (held == end ? std::string("end") : letter_tag(held)) + "~" + here;
  };
  std::vector<char> letters;
  std::transform(alphabet_.symbols.begin(), alphabet_.symbols.end(), std::back_inserter(letters),
                 [&](char symbol) { return letter(symbol); });
  command(here, alphabet_.left_marker, step::kRight, carry(alphabet_.blank()));
  for (const char held : letters) {
    for (const char found : letters) {
      if (found == held) {
        command(carry(held), found, step::kRight, carry(found));
      } else {
        command(carry(held), found, held, put(found));
      }
    }
    command(carry(held), end, held, put(end));
  }
  for (const char held : letters) {
    for (const char under_head : letters) {
      command(put(held), under_head, step::kRight, carry(held));
    }
  }
  for (const char under_head : letters) command(put(end), under_head, step::kRight, carry(end));
  command(carry(end), step::kBlank, end, "back~" + here);
  for (const char cell : letters) command("back~" + here, cell, step::kLeft, "back~" + here);
  command("back~" + here, end, step::kLeft, "back~" + here);
  command("back~" + here, alphabet_.left_marker, step::kRight, here);
}

void Translator::moves() {
  for (const auto& [move_to, line] : move_states_) {
    const auto& [move, state] = move_to;
    rule_line_ = line;
    for (const char symbol : alphabet_.symbols) {
      command(move_state(move, name(state)), letter(symbol),
              move == Move::kLeft ? step::kLeft : step::kRight, name(state));
    }
  }
  rule_line_ = 0;
}

void Translator::ending(const Ending& ending, bool halts) {
  if (!endings_.contains(ending.find_end)) return;
  for (const char symbol : alphabet_.symbols) {
    command(ending.find_end, letter(symbol), step::kRight, ending.find_end);
  }
  command(ending.find_end, alphabet_.right_marker, step::kBlank, ending.clean);
  command(ending.clean, step::kBlank, step::kLeft, ending.clean);
  for (const char symbol : alphabet_.symbols) {
    const char here = letter(symbol);
    command(ending.clean, here, here == alphabet_.blank() ? step::kBlank : step::kLeft,
            ending.clean);
  }
  command(ending.clean, alphabet_.left_marker, step::kBlank, ending.last);
  if (halts) command(ending.last, step::kBlank, step::kHalt, ending.last);
}

void Translator::setup() {
  comment("The start: the right marker on the blank after the input, then onto its first symbol.");
  command(fields::kStartState, step::kBlank, alphabet_.right_marker, kRewind);
  for (const char symbol : alphabet_.symbols) {
    command(kRewind, letter(symbol), step::kLeft, kRewind);
  }
  command(kRewind, alphabet_.right_marker, step::kLeft, kRewind);
  command(kRewind, alphabet_.left_marker, step::kRight, enter(machine_.start));
}

// The ends of a run as the foreign machine has them, in words.
std::string ends_in_words(const Machine& machine) {
  std::string accepting;
  std::string rejecting;
  for (const HaltingState& halting : machine.halting_states) {
    std::string& list = halting.accepts ? accepting : rejecting;
    list += (list.empty() ? "" : ", ") + in_quotes(halting.name);
  }
  std::string words;
  if (!accepting.empty()) words += "// Reaching " + accepting + " halts, accepting.\n";
  if (!rejecting.empty()) words += "// Reaching " + rejecting + " ends the run, rejecting.\n";
  if (std::any_of(machine.rules.begin(), machine.rules.end(),
                  [](const Rule& r) { return r.halts; })) {
    words += "// A halting rule halts, accepting.\n";
  }
  std::string stuck;
  for (const std::string& state : machine.accepting_states) {
    stuck += (stuck.empty() ? "" : ", ") + in_quotes(state);
  }
  words += "// Where no rule applies the run ends, rejecting";
  words += stuck.empty() ? std::string(".\n") : ", but for " + stuck + ", where it accepts.\n";
  return words;
}

void Translator::header() {
  const auto quoted = [](char letter) { return in_quotes(std::string(1, letter)); };
  const std::string left = quoted(alphabet_.left_marker);
  const std::string right = quoted(alphabet_.right_marker);
  src_ += "// Imported by turing-import from " + machine_.file + " (" + machine_.format + ").\n";
  src_ += ends_in_words(machine_);
  src_ += R"(// Here an accepting run halts ("#"); a rejecting one stops in ")" +
          std::string(kReject.last) + "\", where no command applies.\n";
  src_ +=
      "// There the tape is infinite both ways and the head starts on the input's first symbol.\n";
  src_ += "// Here input.txt starts with " + left +
          ", and the part of the tape in use stays between " + left + " and " + right +
          ":\n// a step onto " + right + " makes room for a blank, a step onto " + left +
          " shifts the part one cell right.\n";
  src_ += "// The blank " + quoted(machine_.blank) + " is written " + quoted(alphabet_.blank()) +
          " while the machine runs, and \" \" when it has ended.\n";
  src_ += "// The start state " + in_quotes(machine_.start) + " is \"00\" here.\n";
  for (const std::string& note : notes_) src_ += "// Note: " + note + ".\n";
  src_ += "// The original's states keep their names; those that the import adds, for a state q:\n";
  src_ += "//   start~rewind: after the first step, walks left to " + left +
          " and steps onto the first symbol.\n";
  src_ += "//   L~q, R~q: a rule that writes and moves makes the move, then goes to q.\n";
  src_ += "//   grow~q, grow2~q, grow3~q: q on " + right + ": " + right +
          " one cell further right, and a blank before it.\n";
  src_ += "//   carryX~q, putX~q, back~q: q on " + left +
          ": each cell carried one cell right (X: the letter carried), then back.\n";
  src_ +=
      "//   accept~end, accept~clean, accept~halt: the end of an accepting run: the markers erased "
      "and the blanks written \" \", then the halt.\n";
  src_ +=
      "//   reject~end, reject~clean, reject~stop: the same for a rejecting run, which stops in "
      "reject~stop.\n";
  src_ += "// Each rule's commands stand below its line's number.\n\n";
}

Translation Translator::translate() {
  moved_right_.insert(machine_.start);  // the start steps onto the right marker on an empty input
  struct Block {
    std::string state;
    std::string text;  // its rules' commands, with their comments
    std::vector<TranslatedCommand> commands;
  };
  std::vector<Block> blocks;
  for (const std::string& state : names_.states) {
    if (halting(state) != nullptr) continue;
    foreign_state(state);
    blocks.push_back({state, std::exchange(src_, {}), std::exchange(commands_, {})});
  }
  // Written now that it is known which states a move takes onto a marker.
  header();
  setup();
  for (const Block& block : blocks) {
    src_ += block.text;
    commands_.insert(commands_.end(), block.commands.begin(), block.commands.end());
    // The room that a state's step makes stands at the line of the state's first rule.
    rule_line_ = first_line_of(block.state);
    if (moved_right_.contains(block.state)) growth(block.state);
    if (moved_left_.contains(block.state)) shift(block.state);
    rule_line_ = 0;
  }
  if (!move_states_.empty()) {
    src_ += "\n";
    comment("The moves of the rules that write and move.");
    moves();
  }
  src_ += "\n";
  comment("The end of a run.");
  ending(kAccept, true);
  ending(kReject, false);

  std::string input = input_line(alphabet_, machine_.blank, machine_.input.value_or(""));
  std::map<std::string, std::string> foreign_states;
  for (const auto& [state, here] : names_.names) foreign_states.emplace(here, state);
  return {src_, input + "\n", notes_, commands_, alphabet_, foreign_states};
}

}  // namespace

Translation translate(const Machine& machine) { return Translator(machine).translate(); }

std::string generated_state_role(std::string_view state, std::string_view foreign_state) {
  const std::size_t mark = state.find(kGeneratedMark);
  if (mark == std::string_view::npos) return {};
  const std::string_view kind = state.substr(0, mark);
  const std::string of = in_quotes(foreign_state);
  if (state == kRewind) return "the walk onto the first symbol at the start";
  if (state.starts_with("accept~")) return "the end of an accepting run";
  if (state.starts_with("reject~")) return "the end of a rejecting run";
  if (kind == "L" || kind == "R") return "the move of a rule that writes, into " + of;
  if (kind.starts_with("grow")) return "room made on the right for " + of;
  return "room made on the left for " + of;  // carryX, putX and back
}

std::string input_line(const Alphabet& alphabet, char blank, std::string_view tape) {
  std::string input(1, alphabet.left_marker);
  for (const char symbol : tape) {
    const auto found = alphabet.letter_of.find(symbol == ' ' ? blank : symbol);
    if (found == alphabet.letter_of.end()) {
      throw FormatError(0, "the tape holds " + in_quotes(std::string(1, symbol)) +
                               ", a symbol that the machine does not know");
    }
    input += found->second;
  }
  return input;
}

}  // namespace foreign
