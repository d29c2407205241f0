// The Turing machine: its tape, head, state and commands, and the phases of one run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "machine/command_list.h"
#include "machine/fields.h"
#include "machine/step.h"

class TransitionIndex;
struct Transition;
class CycleFinder;
class CommandsUsed;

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
  // Whether the command file could not be opened or read to its end (the commands are then none).
  bool commands_unreadable() const { return unreadable; }

  // Command fields (fields.cpp, by the rule of fields.h): field 0 is the state, 1 the read letter,
  // 2 the write letter, 3 the next state.
  static std::string_view uncomment(std::string_view line);
  static std::string get(std::string_view command, int field);
  static std::string get_state(std::string_view command);
  static std::string get_read_letter(std::string_view command);
  static std::string get_write_letter(std::string_view command);
  static std::string get_next_state(std::string_view command);

  // Validation (validation.cpp): reports every malformed command, then the count line.
  void errors_test();

  // Execution (execution.cpp). Runs until a halt or an undefined transition, or until step_limit
  // steps have been made (a bound for tools that try out arbitrary machines). Only for commands
  // that validation found well formed; the index must be of this machine's commands.
  static constexpr std::size_t kNoStepLimit = std::numeric_limits<std::size_t>::max();
  void go(std::size_t step_limit = kNoStepLimit);
  void go(const TransitionIndex& index, std::size_t step_limit = kNoStepLimit);

  // A run without the display and without notes, for tools that want only how it ended: by a halt,
  // at an undefined transition, at a proof that it never halts, or at a bound (after that many
  // steps, or once the tape has grown to that many cells). The machine keeps its final tape, head
  // and state. The index holds the commands; the machine's own list is not read.
  enum class Ending { kHalt, kStuck, kNeverHalts, kLimit };
  struct Bounds {
    std::size_t steps = kNoStepLimit;
    std::size_t cells = std::numeric_limits<std::size_t>::max();
  };
  struct Result {
    Ending ending;
    std::size_t steps;  // the commands carried out, a halting one included
  };
  Result run_quietly(const TransitionIndex& index, const Bounds& bounds);
  bool test_of_execute(std::string_view command) const;
  void execute_command(std::string_view command);

  // The tape display (tape.cpp).
  void print_result() const;

  // Read access, for tests and tools that inspect a machine.
  const std::string& tape_cells() const { return tape; }
  std::size_t head_cell() const { return head; }
  std::string_view current_state() const {
    return state_in_commands
               ? commands.text().substr(state_in_commands->offset, state_in_commands->length)
               : std::string_view(state);
  }
  bool is_stopped() const { return stopped; }
  const CommandList& command_lines() const { return commands; }

 private:
  // The tape of a tape file's last line: the line and a blank, the head on the blank.
  void set_tape(std::string line);
  // Carries out a command's write letter (step.h), and what the run makes of it.
  void carry_out(char action);
  // What the run makes of a halt, of the tape grown, or of the head kept at the left end.
  void at_an_end(step::Effect effect);
  void stop(Ending why);
  // The steps (execution.cpp), shown (the display and the notes) or quiet: the run in windows,
  // the plain loop up to the bound, and one step, inline in both loops (a call per step costs a
  // tenth of the run). Each returns the number of steps made, the last one included when it found
  // no command.
  template <bool kShown>
  std::size_t run_steps(const TransitionIndex& index, std::size_t step_limit);
  template <bool kShown>
  std::size_t run_unchecked(const TransitionIndex& index, std::uint32_t& current, std::size_t steps,
                            std::size_t bound);
  // A window of steps that also looks for a proof that the machine never halts, and may note the
  // commands it carries out.
  template <bool kShown>
  bool run_checked(const TransitionIndex& index, std::uint32_t& current, std::size_t& steps,
                   std::size_t end, CycleFinder& cycles, CommandsUsed* used);
  // Once a shown run has a proof: one more round of the loop, then the note that names it.
  void tell_never_halts(const TransitionIndex& index, std::uint32_t& current, std::size_t& steps,
                        std::size_t step_limit, const CycleFinder& cycles);
  template <bool kShown>
  inline const Transition* step(const TransitionIndex& index, std::uint32_t& current);
  // The run ends in that state of the index.
  void end_in(const TransitionIndex& index, std::uint32_t current);
  // What a shown run says of a step: no command applies (on standard output and error), the head
  // stayed at the left end (on standard error).
  void report_undefined_transition(const TransitionIndex& index, std::uint32_t current);
  void tell_left_end(std::size_t position);

  // Index of the cell under the head; inside the tape from the end of loading on.
  std::size_t head = 0;
  // Set by a malformed command, a halt or an undefined transition (and in a quiet run by a proof
  // or a bound); never cleared.
  bool stopped = false;
  // Why a run stopped, once it has.
  Ending ending = Ending::kStuck;
  bool unreadable = false;
  // A quiet run's bound on the tape; growing to it stops the run.
  std::size_t cell_limit = std::numeric_limits<std::size_t>::max();
  // A move left from cell 0 that is yet to be explained, and whether one has been; and the tape
  // line as loaded, for the explanation, where it is short.
  bool stayed_at_left_end = false;
  bool left_end_told = false;
  std::optional<std::string> short_tape_line;
  std::string src_file;
  std::string input_file;
  // Name of the current state: any bytes, compared whole.
  std::string state{fields::kStartState};
  // Or, after a run on the machine's own commands, where the name stands in their text: a state's
  // name may be hundreds of megabytes, and is not copied.
  struct Span {
    std::size_t offset;
    std::size_t length;
  };
  std::optional<Span> state_in_commands;
  // Cell k is byte k. Grows only at its right end.
  std::string tape;
  // The command file's lines without comments, empty ones dropped, in file order.
  CommandList commands;
};
