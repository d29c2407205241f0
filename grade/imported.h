// A machine of another simulator's file, graded as it is: imported in memory, its commands carrying
// the lines of the file's rules, its tapes written as the import writes them.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "grade/cases.h"
#include "import/foreign_machine.h"
#include "machine/command_list.h"
#include "machine/run.h"

namespace grade {

// The file of another simulator's format that the machine named on the command line is (a file
// not named src.txt whose name or text shows its format), or that its folder holds in place of
// src.txt (the one such file beside input.txt); none for a machine of this program's own.
std::optional<std::string> foreign_file_of(const std::string& name);

// For a command file that is not well formed, a note where it looks like a file of another
// simulator's format: it is still read as this program's own, and turing-import converts it.
std::optional<std::string> looks_foreign(const std::string& commands);

// The symbols of the cases' tapes, for the alphabet of a machine imported to run on them.
std::string symbols_of(const std::vector<Case>& cases);

class ImportedMachine {
 public:
  // Reads and translates the file; a file that cannot be read or is not of its format leaves
  // the machine not run, with the reason at the file's line.
  ImportedMachine(const std::string& file, std::string_view tape_symbols);

  bool readable() const { return readable_; }
  // Why it is not run, where it is not: empty for a machine that runs.
  const std::string& problem() const { return problem_; }
  // The commands, each on the line of the rule that it carries out (0 for the import's own).
  CommandList commands() const;
  // What the import had to change, one line each, as the notes of the machine.
  std::vector<std::string> notes() const;
  // The tape line of input.txt for a case's tape in the machine's own symbols, or its own tape.
  std::string input_line(const std::optional<std::string>& tape) const;
  // The note of a run with the file's names for the states, and each state that the import adds
  // said as what it does: in a series of notes, where `said` keeps those said, only once.
  std::string in_file_words(std::string_view note, std::set<std::string>* said = nullptr) const;
  // The tape of a run that has not ended as the file's machine has it: the markers of the part in
  // use and the blanks as spaces, each cell where it was.
  std::string tape_of_file(std::string_view tape) const;
  // Whether the step is the one that ends a foreign run, rejecting: a step of the file's machine
  // into the end that erases the markers and stops.
  static bool rejects(const Run::Seen& seen);
  // Why the run rejected, in the words of the file: the command of that step (its position).
  std::string rejection(std::size_t command) const;

 private:
  std::string file_;
  bool readable_ = true;
  std::string problem_;
  foreign::Machine machine_;
  foreign::Translation translation_;
};

}  // namespace grade
