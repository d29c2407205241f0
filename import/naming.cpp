// The letters and the state names of an imported machine.
#include "import/naming.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "diagnostics/quoting.h"
#include "machine/fields.h"
#include "machine/step.h"

namespace foreign {
namespace {

// Gives a foreign machine's symbols and states spellings that this program can write. Symbols and
// states are gathered in the order they are first met, the blank and the start state leading, and
// that order decides which of two rivals keeps its own spelling or gets the earlier spare. The
// caller's list of notes collects the reasons for changes, and the sets of taken letters and names
// keep the results distinct.
void add_symbol(std::vector<char>& symbols, char symbol) {
  if (std::find(symbols.begin(), symbols.end(), symbol) == symbols.end()) symbols.push_back(symbol);
}

// Why the symbol cannot be a letter here as it is, or nothing where it can.
std::string_view unwritable(char symbol) {
  // Where char is signed, a byte from 0x80 up would be negative and pass for a control byte below
  // 0x20.
  const auto byte = static_cast<unsigned char>(symbol);
  if (symbol == step::kBlank) return "the blank here is \" \", which the end of the run writes";
  if (symbol == step::kLeft || symbol == step::kRight || symbol == step::kHalt) {
    return R"("<", ">" and "#" are moves and the halt here, never written)";
  }
  if (byte < 0x20 || byte == 0x7f) return "a control byte does not show in the trace";
  return {};
}

// The letters taken for symbols that cannot be themselves, and for the markers, in this order.
constexpr std::string_view kSpareLetters =
    "_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!$%&'*+-.:;=?@^`|";

// Tries the preferred letters before the general list. The letter is not recorded as taken here:
// the caller must insert it before asking again, or it gets the same one.
char spare_letter(std::string_view preferred, const std::set<char>& taken) {
  for (const std::string_view letters : {preferred, kSpareLetters}) {
    for (const char letter : letters) {
      if (!taken.contains(letter)) return letter;
    }
  }
  throw FormatError(0, "the machine has more symbols than this program has letters for");
}

}  // namespace

Alphabet alphabet_of(const Machine& machine, std::vector<std::string>& notes) {
  Alphabet alphabet;
  add_symbol(alphabet.symbols, machine.blank);
  for (const char symbol : machine.input.value_or("")) {
    // A space would become a second symbol beside a blank such as "_". With that blank, the input
    // "1 1" adds only "1".
    if (symbol != ' ') add_symbol(alphabet.symbols, symbol);
  }
  for (const char symbol : machine.tape_symbols) {
    if (symbol != ' ') add_symbol(alphabet.symbols, symbol);
  }
  for (const Rule& rule : machine.rules) {
    if (rule.read) add_symbol(alphabet.symbols, *rule.read);
    if (rule.write) add_symbol(alphabet.symbols, *rule.write);
  }
  std::set<char> taken;
  // Symbols that can stay as they are claim their letters first, so no spare letter collides with
  // a symbol further down the list. With a space as the blank and "_" as a symbol, "_" stays and
  // the blank becomes "a", if that is free.
  for (const char symbol : alphabet.symbols) {
    if (unwritable(symbol).empty()) {
      alphabet.letter_of[symbol] = symbol;
      taken.insert(symbol);
    }
  }
  for (const char symbol : alphabet.symbols) {
    if (alphabet.letter_of.contains(symbol)) continue;
    const char letter = spare_letter("", taken);
    alphabet.letter_of[symbol] = letter;
    taken.insert(letter);
    // The machine's own blank as this program's needs no reason, only that it comes back.
    if (symbol == machine.blank && symbol == step::kBlank) {
      notes.push_back("the blank " + in_quotes(std::string(1, symbol)) + " is written " +
                      in_quotes(std::string(1, letter)) + " while the machine runs, and " +
                      in_quotes(std::string(1, symbol)) + " again when it ends");
    } else {
      notes.push_back("the symbol " + in_quotes(std::string(1, symbol)) + " is written " +
                      in_quotes(std::string(1, letter)) + ": " + std::string(unwritable(symbol)));
    }
  }
  // The markers come last, since they must differ from every letter on the tape. If "[" is a
  // symbol, the left marker is "{".
  alphabet.left_marker = spare_letter("[{(", taken);
  taken.insert(alphabet.left_marker);
  alphabet.right_marker = spare_letter("]})", taken);
  return alphabet;
}

namespace {

void add_state(std::vector<std::string>& states, const std::string& state) {
  if (std::find(states.begin(), states.end(), state) == states.end()) states.push_back(state);
}

// The name as this program can spell it, and why it had to change, if it had to.
std::pair<std::string, std::string_view> spelled(std::string_view name) {
  std::string spelling;
  std::string_view why;
  for (const char byte : fields::trimmed(name)) {
    const auto value = static_cast<unsigned char>(byte);
    if (byte == ',') {
      spelling += '.';
      why = "a name here holds no comma";
    } else if (byte == kGeneratedMark) {
      spelling += '-';
      why = "\"~\" marks the states that the import adds";
    } else if (value < 0x20 || value == 0x7f) {
      spelling += '?';
      why = "a control byte does not show in a name";
    } else if (byte == '/' && !spelling.empty() && spelling.back() == '/') {
      // Only a slash right after a slash changes: "a//b" becomes "a/.b", and "///" becomes "/./".
      spelling += '.';
      why = "\"//\" starts a comment here";
    } else {
      spelling += byte;
    }
  }
  // Each byte kept adds exactly one byte to the spelling, so a difference in length can only come
  // from the trimming.
  if (spelling.size() != name.size() && why.empty()) why = "blanks at the ends of a name are lost";
  if (spelling.empty()) {
    spelling = "state";
    why = "a name here is not empty";
  }
  return {spelling, why};
}

}  // namespace

StateNames state_names(const Machine& machine, std::vector<std::string>& notes) {
  StateNames names;
  add_state(names.states, machine.start);
  // States that are only the target of a rule, or only listed as halting or accepting, are
  // gathered too, because the translation looks up names with at(), which throws for a missing
  // one.
  for (const Rule& rule : machine.rules) {
    add_state(names.states, rule.state);
    if (rule.next) add_state(names.states, *rule.next);
  }
  for (const HaltingState& halting : machine.halting_states) add_state(names.states, halting.name);
  for (const std::string& accepting : machine.accepting_states) add_state(names.states, accepting);

  // Reserved before the loop, so that another state with this very name is renamed "00-2" instead
  // of merging with the start.
  std::set<std::string> taken{std::string(fields::kStartState)};
  names.names[machine.start] = std::string(fields::kStartState);
  for (const std::string& state : names.states) {
    if (state == machine.start) continue;
    auto [name, why] = spelled(state);
    if (taken.contains(name)) {
      const std::string stem = name;
      // Counts up until the name is free: if "a,b" comes first it takes "a.b", and a later state
      // "a.b" becomes "a.b-2". A reason already found by the spelling is kept.
      for (int n = 2; taken.contains(name); ++n) name = stem + "-" + std::to_string(n);
      if (why.empty()) {
        why = stem == fields::kStartState ? "\"00\" is the start state here"
                                          : "another state has that name here";
      }
    }
    if (name != state) {
      notes.push_back("the state " + in_quotes(state) + " is named " + in_quotes(name) + ": " +
                      std::string(why));
    }
    taken.insert(name);
    names.names[state] = name;
  }
  return names;
}

std::string letter_tag(char letter) {
  if (std::isalnum(static_cast<unsigned char>(letter)) != 0 || letter == '_') return {letter};
  constexpr std::string_view kHex = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(letter);
  // The high four bits give the first digit and the low four the second: "|" is 0x7c, so "x7c".
  return std::string{'x', kHex[byte >> 4U], kHex[byte & 0xfU]};
}

}  // namespace foreign
