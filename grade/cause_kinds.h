// Why a run failed, as kinds of fact of its notes and hints: one classification for every view,
// the feedback that tells a machine's causes and the class page that counts them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grade/cases.h"
#include "grade/hints.h"
#include "grade/prepared_machine.h"

namespace grade {

// In the order in which causes are told, the most telling first: what is wrong with the file or a
// command's form before what it makes of the runs, and a move past the left end before where that
// leads; a run's own cause is the first of its kinds.
enum class CauseKind {
  kUnreadable,            // the command file cannot be read
  kNotPlainText,          // a file of the machine is a document or an archive
  kMalformed,             // a command is malformed, and the machine is not run
  kFile,                  // another note on the file: its tape lines, a state with no commands
  kNoHalt,                // no command writes "#"
  kLeftEnd,               // a move left from cell 0, which kept the head there
  kNoStartState,          // no command has the start state
  kStateWithoutCommands,  // stuck in a state that has no commands
  kUnreadLetter,          // a command writes a letter that no command reads
  kNoCommandForBlank,     // stuck on the blank: its state has commands for other letters
  kNoCommandForLetter,    // stuck on a letter: likewise
  kOnlyCase,              // the result differs only in upper and lower case
  kAround,                // the expected result with letters before or after it
  kLength,                // letters too many or too few
  kStood,                 // the expected result stood on the tape, and the machine went on
  kNeverHalts,            // proven never to halt
  kLongRun,               // ran into the bound on steps or on the tape
  kOtherOutcome,          // ended otherwise than its case expects, for none of the above
  kOther,                 // another result, or a note of no kind above
};
inline constexpr std::size_t kCauseKinds = static_cast<std::size_t>(CauseKind::kOther) + 1;

// The kind in words, as a count of machines introduces it: "no command for the blank in the state
// the run was in". The one place that words a kind.
std::string_view words_of(CauseKind kind);

// The kind of a note before the run that is told among the causes, one of the kinds up to kNoHalt
// (those of the file and its commands); none for another note.
std::optional<CauseKind> told_kind_of(NoteKind kind);

// One fact of why a failing run failed: its kind, what tells it from another of its kind (a line,
// a state), and the note or hint that says it.
struct RunFact {
  CauseKind kind;
  std::string apart;
  std::string line;
};

// The facts of a failing run, from its hints and its reasons. Where no command halts, that note on
// the machine stands for the proofs that runs never halt and for runs that go on.
std::vector<RunFact> facts_of(const PreparedMachine& machine, const RunResult& result,
                              const Hints& hints);

// The cause that a failing run is counted by: the first kind of its facts, leaving out an ending
// that is what the case expects (a run stuck where it should get stuck), with no command halting
// for a run that never halts or goes on; for a machine not run, the kind of why; else
// kOtherOutcome or kOther. Found once by the worker that grades the run.
CauseKind cause_of(const PreparedMachine& machine, const Case* expected, const RunResult& result,
                   const Hints& hints);

}  // namespace grade
