// A machine as other simulators describe it, whatever their file's format: what every reader of a
// format fills in, and the one translation into this program's commands that every format shares.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace foreign {

// Where the head goes after a rule's write.
enum class Move { kLeft, kRight, kStay };

// One rule of the foreign machine, as its file gives it.
struct Rule {
  std::string state;          // the state in which it applies
  std::optional<char> read;   // the symbol under the head; none: any symbol (a wildcard)
  std::optional<char> write;  // the symbol written; none: the one under the head stays
  Move move = Move::kStay;
  std::optional<std::string> next;  // the state entered; none: the same state
  bool halts = false;    // the machine halts, accepting, once this rule's write and move are done
  std::size_t line = 0;  // the rule's line in the file (1-based), for notes and errors
};

// Which rule applies where several match the symbol read.
enum class Precedence {
  kFileOrder,   // the first in the file, wildcards included
  kExactFirst,  // a rule for the symbol itself, wherever it stands, before a wildcard
};

// A state whose reaching ends the run at once (before a symbol is read there).
struct HaltingState {
  std::string name;
  bool accepts = true;  // false: the run ends rejecting its input
};

struct Machine {
  std::string format;       // the format's name, said in the header comment ("five-field lines")
  std::string file;         // the file it came from, as given on the command line
  std::vector<Rule> rules;  // in file order
  Precedence precedence = Precedence::kFileOrder;
  std::string start;  // the start state
  char blank = '_';   // the symbol of an empty cell
  std::vector<HaltingState> halting_states;
  // Where no rule applies the machine stops; it accepts if it stops in one of these, and rejects
  // elsewhere.
  std::vector<std::string> accepting_states;
  // The tape the file gives, if any, in the machine's own symbols; the head starts on its first
  // symbol (on a blank when it is empty). --tape replaces it.
  std::optional<std::string> input;
  // Symbols that the tapes it is to run on may hold beside the file's and the input's (the cases
  // of a grader), so that wildcards cover them too.
  std::string tape_symbols;
};

// What a format's reader throws for a file that is not of the format: the line (1-based; 0 for the
// file as a whole) and what is wrong there, in words a student understands.
struct FormatError : std::runtime_error {
  FormatError(std::size_t error_line, const std::string& what)
      : std::runtime_error(what), line(error_line) {}
  std::size_t line;
};

// The letters of an imported machine: the foreign machine's own where this program can spell
// them, others where it cannot.
struct Alphabet {
  std::vector<char> symbols;       // the foreign machine's, the blank first
  std::map<char, char> letter_of;  // each symbol's letter here
  char left_marker = '[';          // the cell left of the part of the tape in use
  char right_marker = ']';         // the cell right of it
  // The blank's letter while the machine runs; the cleanup writes the blank here (" ") instead.
  char blank() const { return letter_of.at(symbols.front()); }
};

// A command of src.txt, and the line of the foreign rule that it carries out: for the move after a
// write, of the first rule that makes it; for the room that a state's step makes, of the state's
// first rule; 0 for the start and the end of a run.
struct TranslatedCommand {
  std::string text;
  std::size_t rule_line = 0;
};

// The machine translated: the text of src.txt and of input.txt that this program runs with the
// same outcome and the same final tape (blanks at its ends aside), and what the translation had to
// change (a name that clashed, a symbol that cannot be written here), one line each. The commands
// are src.txt's, in its order, with the rules' lines.
struct Translation {
  std::string src;
  std::string input;
  std::vector<std::string> notes;
  std::vector<TranslatedCommand> commands;
  Alphabet alphabet;
  std::map<std::string, std::string> foreign_states;  // a state's name here -> its name in the file
};

// Throws FormatError for what cannot be translated (a symbol this program cannot hold).
Translation translate(const Machine& machine);

// What a state that the import adds does, in words ("room made on the right for "q""), where the
// state is one: foreign_state is the file's name of the state it serves. Empty for another state.
std::string generated_state_role(std::string_view state, std::string_view foreign_state);

// The line of input.txt for the foreign tape (in the machine's symbols; a space is a blank), as
// the translation's alphabet writes it. Throws FormatError for a symbol outside the alphabet.
std::string input_line(const Alphabet& alphabet, char blank, std::string_view tape);

}  // namespace foreign
