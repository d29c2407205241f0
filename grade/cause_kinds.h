// Why a run failed, as one kind of fact of its result, so that a class's failures are counted by
// what went wrong rather than by how it is worded.
#pragma once

#include <cstddef>
#include <string_view>

#include "grade/cases.h"
#include "grade/hints.h"
#include "grade/prepared_machine.h"

namespace grade {

// In the order they are looked for, and shown where counts are equal.
enum class RunCause {
  kUnreadable,          // the command file cannot be read
  kMalformed,           // a command is malformed
  kNoStartState,        // no command has the start state
  kNoCommandForBlank,   // stuck on the blank: its state has commands for other letters
  kNoCommandForLetter,  // stuck on a letter: likewise
  kStateWithoutCommands,
  kNeverHalts,
  kLimit,
  kLeftEnd,        // a move left from cell 0, which kept the head there
  kOtherOutcome,   // ended otherwise than its case expects
  kOnlyCase,       // the result differs only in upper and lower case
  kLettersAround,  // the expected result with letters before or after it
  kWentOn,         // the expected result stood on the tape, and the machine went on
  kOtherLength,    // letters too many or too few
  kOtherResult,
};
inline constexpr std::size_t kCauses = static_cast<std::size_t>(RunCause::kOtherResult) + 1;

// The cause of a run that failed, from its result, its hints and its case (none: the machine's own
// tape). Found once by the worker that grades the run, for every view to count and word.
RunCause cause_of(const PreparedMachine& machine, const Case* expected, const RunResult& result,
                  const Hints& hints);

// The cause in words, as a count of machines introduces it: "no command for the blank in the
// state the run was in".
std::string_view words_of(RunCause cause);

}  // namespace grade
