/*
 * Finds machines written for other simulators, translates them into this program's commands, and
 * words what happens in a run in terms of the original file. A path is first tested for a
 * recognisable format; the constructor then reads and translates the file, keeping any problem as
 * text instead of throwing a format error. The other methods work from the stored machine and its
 * translation: some give the commands and the tape line to run, the others lead states, cells and
 * rejections back to the file's own names and lines.
 */
#include "grade/imported.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "diagnostics/quoting.h"
#include "import/formats.h"
#include "import/naming.h"
#include "import/reading.h"
#include "machine/fields.h"
#include "machine/line_reader.h"

namespace grade {
namespace {

// A folder that holds this file is one of this program's own machines, whatever else lies in it.
constexpr std::string_view kOwnCommands = "src.txt";
constexpr std::string_view kOwnTape = "input.txt";
// The generated state that a rejecting run goes to from the foreign machine's last step.
constexpr std::string_view kRejection = "reject~end";

// How much of a file its format is told by: a file of another simulator's format is short, and a
// large command file is not read whole for it.
constexpr std::size_t kTextLooked = std::size_t{1} << 16;

// The format of the file, where its name or its first lines show one; none for an unreadable file.
const foreign::Format* format_of(const std::filesystem::path& file) {
  // Read line by line until enough is gathered. A line beyond the limit ends the reading and is
  // left out, so the format is then judged by the name and the lines before it.
  LineReader reader(file.generic_string());
  reader.keep_at_most(kTextLooked);
  std::string text;
  while (text.size() < kTextLooked) {
    const std::optional<std::string_view> line = reader.next();
    if (!line || reader.too_long()) break;
    text.append(*line).append(1, '\n');
  }
  if (reader.error() != 0) return nullptr;
  return foreign::recognised_format(file.filename().generic_string(), text);
}

}  // namespace

std::optional<std::string> foreign_file_of(const std::string& name) {
  const std::filesystem::path path(name);
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) {
    // A file called "src.txt" is taken as this program's own by its name, without being opened.
    if (path.filename() == kOwnCommands || format_of(path) == nullptr) return std::nullopt;
    return name;
  }
  if (!std::filesystem::is_directory(path, error) ||
      std::filesystem::exists(path / kOwnCommands, error)) {
    return std::nullopt;
  }
  std::vector<std::string> found;
  // With the error code given, a folder that cannot be opened yields no entries, and so no foreign
  // file.
  for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
    if (!entry.is_regular_file(error) || entry.path().filename() == kOwnTape) continue;
    if (format_of(entry.path()) != nullptr) found.push_back(entry.path().generic_string());
  }
  // Exactly one candidate is needed: between two recognised files there is no telling which is
  // meant.
  if (found.size() != 1) return std::nullopt;
  return found.front();
}

// Only gives a message; the file is still read as this program's commands.
std::optional<std::string> looks_foreign(const std::string& commands) {
  const foreign::Format* format = format_of(commands);
  if (format == nullptr) return std::nullopt;
  return commands + ": this looks like another simulator's machine (" +
         std::string(format->description) +
         "); it is read as this program's commands, and turing-import converts it";
}

std::string symbols_of(const std::vector<Case>& cases) {
  // The set keeps each symbol once and sorted: the inputs "abb" and "ca" give "abc".
  std::set<char> symbols;
  for (const Case& one : cases) symbols.insert(one.input.begin(), one.input.end());
  return {symbols.begin(), symbols.end()};
}

ImportedMachine::ImportedMachine(const std::string& file, std::string_view tape_symbols)
    : file_(file) {
  std::string why;
  const std::optional<std::string> text = foreign::file_text(file, why);
  if (!text) {
    // Told apart from a file that was read but not understood, which sets only the problem.
    readable_ = false;
    problem_ = "cannot read " + file + ": " + why;
    return;
  }
  const std::string name = std::filesystem::path(file).filename().generic_string();
  // Unlike format_of, this gives a format in every case, so the problem below names the one that
  // was tried.
  const foreign::Format& format = foreign::guessed_format(name, *text);
  try {
    machine_ = format.read(*text);
    // Set after the reading, which replaces the whole machine, and before the translation, which
    // is handed these fields.
    machine_.format = format.description;
    machine_.file = file;
    machine_.tape_symbols = tape_symbols;
    translation_ = foreign::translate(machine_);
  } catch (const foreign::FormatError& error) {
    problem_ = file + (error.line == 0 ? "" : ":" + std::to_string(error.line)) + ": " +
               error.what() + " (read as " + std::string(format.description) + ")";
  }
}

CommandList ImportedMachine::commands() const {
  // Added in the order of the translation, because rejection takes a command's number as an index
  // into it.
  CommandList list;
  for (const foreign::TranslatedCommand& command : translation_.commands) {
    list.add(command.text, command.rule_line);
  }
  return list;
}

std::vector<std::string> ImportedMachine::notes() const {
  std::vector<std::string> notes(translation_.notes.size());
  std::transform(translation_.notes.begin(), translation_.notes.end(), notes.begin(),
                 [this](const std::string& note) { return file_ + ": " + note; });
  return notes;
}

std::string ImportedMachine::input_line(const std::optional<std::string>& tape) const {
  // A tape that is given wins even when it is empty; only without one is the file's own input
  // used, or else an empty tape.
  return foreign::input_line(translation_.alphabet, machine_.blank,
                             tape ? *tape : machine_.input.value_or(""));
}

std::string ImportedMachine::in_file_words(std::string_view note,
                                           std::set<std::string>* said) const {
  std::string words;
  while (true) {
    const std::size_t open = note.find('"');
    const std::size_t close = open == std::string_view::npos ? open : note.find('"', open + 1);
    // Without a complete pair of quotes the rest of the note is added as it stands.
    if (close == std::string_view::npos) break;
    const std::string name(note.substr(open + 1, close - open - 1));
    words.append(note.substr(0, open));
    note.remove_prefix(close + 1);
    const auto& states = translation_.foreign_states;
    // A state of the foreign machine is put back under its name in the file.
    if (const auto found = states.find(name); found != states.end()) {
      words += in_quotes(found->second);
      continue;
    }
    // For a generated state, what follows the mark is looked up as the state it serves. Without a
    // mark, find gives npos, which wraps to 0 with the 1 added, so the whole name is looked up.
    const std::string served = name.substr(name.find(foreign::kGeneratedMark) + 1);
    const auto found = states.find(served);
    const std::string role =
        foreign::generated_state_role(name, found == states.end() ? served : found->second);
    // Where a set is passed, a role is explained only the first time its state is named, also
    // across notes that share the set. Without one it is explained each time.
    const bool new_role = !role.empty() && (said == nullptr || said->insert(name).second);
    words += in_quotes(name) + (new_role ? " (" + role + ")" : "");
  }
  return words.append(note);
}

std::string ImportedMachine::tape_of_file(std::string_view tape) const {
  const foreign::Alphabet& alphabet = translation_.alphabet;
  std::string cells(tape);
  // Each cell is replaced in place, so the length and the positions on the tape stay as they were.
  std::replace_if(
      cells.begin(), cells.end(),
      [&](char cell) {
        return cell == alphabet.left_marker || cell == alphabet.right_marker ||
               cell == alphabet.blank();
      },
      ' ');
  return cells;
}

bool ImportedMachine::rejects(const Run::Seen& seen) {
  // True for the step that enters the state, not for one that starts in it, so staying there is
  // not taken for another rejection.
  return seen.next_state == kRejection && seen.state != kRejection;
}

std::string ImportedMachine::rejection(std::size_t command) const {
  const foreign::TranslatedCommand& made = translation_.commands.at(command);
  // The command has to start from a state of the foreign machine: at() throws for a generated
  // state, as it does above for a number out of range.
  const std::string& state =
      translation_.foreign_states.at(std::string(fields::field(made.text, fields::kState)));
  const char letter = fields::field(made.text, fields::kReadLetter).front();
  // The alphabet maps symbols to letters, so it is searched backwards. A letter that stands for no
  // symbol is shown as itself.
  char symbol = letter;
  for (const auto& [foreign_symbol, its_letter] : translation_.alphabet.letter_of) {
    if (its_letter == letter) symbol = foreign_symbol;
  }
  const std::string where =
      "in the state " + in_quotes(state) + " on " + in_quotes(std::string(1, symbol));
  const auto rule = std::find_if(machine_.rules.begin(), machine_.rules.end(),
                                 [&](const foreign::Rule& r) { return r.line == made.rule_line; });
  if (made.rule_line != 0 && rule != machine_.rules.end() && rule->next) {
    return file_ + ":" + std::to_string(made.rule_line) + ": " + where + " the rule goes to " +
           in_quotes(*rule->next) + ", which ends the run, rejecting";
  }
  std::set<std::size_t> rule_lines;  // a rule for a list of symbols is one line
  for (const foreign::Rule& r : machine_.rules) {
    if (r.state == state && r.line != 0) rule_lines.insert(r.line);
  }
  std::string lines;
  for (const std::size_t line : rule_lines) {
    lines += (lines.empty() ? "" : ", ") + std::to_string(line);
  }
  std::string rules = " (the state has no rules)";
  if (rule_lines.size() == 1) rules = " (the state's rule is on line " + lines + ")";
  if (rule_lines.size() > 1) rules = " (the state's rules are on lines " + lines + ")";
  return file_ + ": " + where + " no rule applies, so the run ends there, rejecting" + rules;
}

}  // namespace grade
