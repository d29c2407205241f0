// The Turing machine: its tape, head and commands, and the phases of the program.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "machine/command_list.h"
#include "machine/run.h"

// The class name is spelled as the program has always spelled it, its established interface: keep
// it.
class TuringMashine {
 public:
  // The machine of "src.txt" and "input.txt" in the working directory, which run() loads.
  TuringMashine();
  TuringMashine(std::string src_file, std::string input_file);
  // A machine on the tape that a tape file's last line gives, for run_quietly(); it has no files.
  static TuringMashine on_tape(std::string_view line);

  // Loads both files, validates the commands and, when all are well formed, runs the machine,
  // prints the final tape and "Success!".
  void run();

  // Loading (loading.cpp): the commands, then the tape; each alone for tools that need only one.
  void load();
  void load_commands();
  void load_tape();
  // Commands that a tool made in memory, in place of the command file's; the notes name the file.
  void use_commands(CommandList made);
  // Whether the command file could not be opened or read to its end (the commands are then none).
  bool commands_unreadable() const { return unreadable; }

  // Validation (validation.cpp): reports every malformed command, then the count line.
  void errors_test();
  // The same check with its notes alone, for tools that run no trace: nothing on standard output.
  void check_commands();

  // Execution (execution.cpp, run.h): a run from the start state, shown (the trace and the notes;
  // nothing when there are no commands or the machine has stopped) or quiet (a run on its tape
  // for tools that want only how it ended; the index holds the commands, and the machine's own
  // list is not read). Only for commands that validation found well formed. The machine keeps
  // its final tape and head.
  Run::Result go(const TransitionIndex& index, std::size_t step_limit = Run::kNoStepLimit);
  Run::Result run_quietly(const TransitionIndex& index, const Run::Bounds& bounds);
  // A run on its tape with the notes alone, which name the source's commands: why a run ended as
  // it did, for a tool that says it; the watcher, where given, sees every step.
  Run::Result run_noted(const TransitionIndex& index, const Run::Bounds& bounds,
                        const Run::Source& source, const Run::Watcher* watcher = nullptr);

  // The tape display (tape.cpp).
  void print_result() const;

  // Read access, for tools that inspect a machine.
  const std::string& tape_cells() const { return tape; }
  std::size_t head_cell() const { return head; }
  bool is_stopped() const { return stopped; }
  const CommandList& command_lines() const { return commands; }

 private:
  friend class Run;

  // Validation, with the reports and the count line on standard output or without them.
  void validate(bool reports_printed);
  // What the run's end means to the machine.
  Run::Result ended(const Run::Result& result);
  // The tape of a tape file's last line: the line and a blank, the head on the blank.
  void set_tape(std::string line);

  // Index of the cell under the head; inside the tape from the end of loading on.
  std::size_t head = 0;
  // Set by a malformed command, a halt or an undefined transition; never cleared.
  bool stopped = false;
  bool unreadable = false;
  std::string src_file;
  std::string input_file;
  // Cell k is byte k. Grows only at its right end.
  std::string tape;
  // The command file's lines without comments, empty ones dropped, in file order.
  CommandList commands;
};
