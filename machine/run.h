// One run of a machine, from the start state on its tape until a halt, an undefined transition, a
// proof that it never halts or a bound: shown (the trace and the notes) or quiet. What belongs to
// the run alone (its state, its bounds, what it has told) is held here, not by the machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "machine/command_list.h"
#include "machine/step.h"
#include "machine/stretch_memo.h"
#include "machine/transition_index.h"

class TuringMashine;

class CycleFinder;
class CommandsUsed;

class Run {
 public:
  using Id = TransitionIndex::Id;
  static constexpr std::size_t kNoStepLimit = std::numeric_limits<std::size_t>::max();

  // How a run ended: by a halt, at an undefined transition, at a proof that it never halts, or at
  // a bound (after that many steps, or once the tape has grown to that many cells).
  enum class Ending { kHalt, kStuck, kNeverHalts, kLimit };
  struct Bounds {
    std::size_t steps = kNoStepLimit;
    std::size_t cells = std::numeric_limits<std::size_t>::max();
    // A proof that the machine never halts does not end the run: for drawing it to its bound.
    bool past_proofs = false;
    // A run that is not shown makes a sweep over a run of one letter at once, and the steps inside
    // a stretch of cells that comes back as it was (stretch_memo.h): the same steps, tape and head.
    bool leaps = true;
    // The steps that a watched run's watcher must see: every seen_every-th one and the one
    // numbered seen_last (none where 0), and it may see more; the others are made as by a quiet
    // run. For a watcher that keeps only some of the steps.
    std::size_t seen_every = 1;
    std::size_t seen_last = 0;
  };
  struct Result {
    Ending ending;
    std::size_t steps;  // the commands carried out, a halting one included
    Id state;  // the state it ended in, an id of the index; kNoState for a start state that no
               // command names
    bool left_end = false;  // a move left from cell 0 kept the head there
  };

  // What the notes about a run name: its commands, by their lines, and the file they stand in.
  struct Source {
    const CommandList& commands;
    std::string_view file;
  };

  // A run of the index's commands on the machine's tape and head; its notes name the source's
  // commands. The index must be of commands that validation found well formed; it, the machine
  // and the source must outlive the run.
  Run(TuringMashine& machine, const TransitionIndex& index);
  Run(TuringMashine& machine, const TransitionIndex& index, const Source& source);

  // With the tape display after every step and the notes, until a halt or an undefined
  // transition, or until step_limit steps have been made: the run that turing shows.
  Result shown(std::size_t step_limit);
  // With the notes alone, for tools that say why a run ended as it did: a proof that the machine
  // never halts is said, with the loop it names, and ends the run.
  Result noted(const Bounds& bounds);
  // A step as a watcher sees it, once it is made: its number from 1, the command carried out (its
  // position among the commands), the state it was made in and the one it goes to, the letter
  // read, what the command does, the tape and head.
  struct Seen {
    std::size_t step;
    std::size_t command;
    std::string_view state;
    std::string_view next_state;
    char letter;
    char action;
    const std::string& tape;
    std::size_t head;
  };
  using Watcher = std::function<void(const Seen&)>;
  // As noted(), and the watcher sees every step, or those that the bounds say it must see: for a
  // tool that shows or draws a run.
  Result watched(const Bounds& bounds, const Watcher& watcher);
  // Without the display and the notes, for tools that want only how it ended; a proof that the
  // machine never halts ends it.
  Result quiet(const Bounds& bounds);

  // The name of a state that a result gives.
  static std::string_view name_of(const TransitionIndex& index, Id state);

 private:
  // What a run shows: the display and the notes, the notes alone, or nothing.
  enum class Mode { kShown, kNoted, kWatched, kQuiet };

  // The steps in windows, the plain loop up to the bound, and one step, inline in both loops (a
  // call per step costs a tenth of the run). Each returns the number of steps made, the last one
  // included when it found no command.
  template <Mode kMode>
  Result run_within(const Bounds& bounds);
  template <Mode kMode>
  std::size_t run_steps(Id& current, std::size_t step_limit);
  template <Mode kMode>
  std::size_t run_unchecked(Id& current, std::size_t steps, std::size_t bound);
  // A window of steps that also looks for a proof that the machine never halts, and may note the
  // commands it carries out.
  template <Mode kMode>
  bool run_checked(Id& current, std::size_t& steps, std::size_t end, CycleFinder& cycles,
                   CommandsUsed* used);
  // Once a run that shows its notes has a proof: one more round of the loop, then the note that
  // names it.
  template <Mode kMode>
  void tell_never_halts(Id& current, std::size_t& steps, std::size_t step_limit,
                        const CycleFinder& cycles);
  template <Mode kMode>
  inline const Transition* step(Id& current);
  // Carries out a command's write letter; what the run makes of a halt, of the tape grown, or of
  // the head kept at the left end is apart, as it is rare.
  void carry_out(char action);
  void at_an_end(step::Effect effect);
  void stop(Ending why);
  // What a run says of a step: no command applies (a shown run says so on standard output too),
  // the head stayed at the left end.
  template <Mode kMode>
  void report_undefined_transition(Id current);
  void tell_left_end(std::size_t position);

  TuringMashine& machine_;
  const TransitionIndex& index_;
  const TransitionIndex::Lookup lookup_;
  // The machine's tape and head.
  std::string& tape_;
  std::size_t& head_;
  // For the notes; none for a quiet run.
  const CommandList* commands_ = nullptr;
  std::string_view file_;
  bool stopped_ = false;
  Ending ending_ = Ending::kStuck;
  // Growing the tape to this many cells stops the run.
  std::size_t cell_limit_ = std::numeric_limits<std::size_t>::max();
  bool past_proofs_ = false;
  bool leaps_ = true;
  // What the machine did inside stretches of the tape, for the leaps of a run not shown.
  StretchMemo memo_;
  // A move left from cell 0 that is yet to be explained, and whether one has been; and the tape
  // at the start, without the blank after it, as far as that note shows it and a letter more.
  bool stayed_at_left_end_ = false;
  bool left_end_told_ = false;
  bool met_left_end_ = false;
  std::optional<std::string> short_tape_line_;
  // A watched run's watcher, the steps made when it last saw one, and those it must see.
  const Watcher* watcher_ = nullptr;
  std::size_t seen_ = 0;
  std::size_t seen_every_ = 1;
  std::size_t seen_last_ = 0;
  // The next step after steps, and up to bound, that the watcher must see.
  std::size_t next_seen(std::size_t steps, std::size_t bound) const;
};
