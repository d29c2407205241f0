// The kinds of fact that a failing run ends with, looked for in order.
#include "grade/cause_kinds.h"

#include <array>

#include "machine/step.h"

namespace grade {

namespace {
// In the order of the enumeration.
constexpr std::array<std::string_view, kCauses> kWords = {
    "the command file cannot be read",
    "a command is malformed, and the machine is not run",
    "no command has the start state 00",
    "no command for the blank in the state the run was in",
    "no command for the letter read in the state the run was in",
    "a command goes to a state that has no commands",
    "proven never to halt",
    "ran into the bound on steps or on the tape",
    "a move left from the left end, which keeps the head there",
    "ended otherwise than the case expects",
    "the result differs only in upper and lower case",
    "the expected result with letters left around it",
    "the expected result was on the tape, and the machine went on",
    "the result has letters too many or too few",
    "another result",
};

RunCause stuck_cause(const PreparedMachine& machine, const RunResult& result) {
  if (!machine.has_commands(result.state))
    return result.steps == 0 ? RunCause::kNoStartState : RunCause::kStateWithoutCommands;
  return result.head < result.tape.size() && result.tape[result.head] == step::kBlank
             ? RunCause::kNoCommandForBlank
             : RunCause::kNoCommandForLetter;
}

}  // namespace

RunCause cause_of(const PreparedMachine& machine, const Case* expected, const RunResult& result,
                  const Hints& hints) {
  const Outcome wanted = expected == nullptr ? Outcome::kHalt : expected->outcome;
  switch (result.outcome) {
    case Outcome::kUnreadable:
      return RunCause::kUnreadable;
    case Outcome::kMalformed:
      return RunCause::kMalformed;
    case Outcome::kStuck:
      if (wanted != Outcome::kStuck && !result.left_end) return stuck_cause(machine, result);
      break;
    case Outcome::kNever:
      if (wanted != Outcome::kNever) return RunCause::kNeverHalts;
      break;
    case Outcome::kLimit:
      if (wanted != Outcome::kLimit) return RunCause::kLimit;
      break;
    case Outcome::kHalt:
      break;
  }
  if (result.left_end) return RunCause::kLeftEnd;
  if (result.outcome != wanted) return RunCause::kOtherOutcome;
  if (hints.only_case) return RunCause::kOnlyCase;
  if (hints.before + hints.after > 0) return RunCause::kLettersAround;
  if (hints.stood) return RunCause::kWentOn;
  if (hints.more_letters != 0) return RunCause::kOtherLength;
  return RunCause::kOtherResult;
}

std::string_view words_of(RunCause cause) { return kWords.at(static_cast<std::size_t>(cause)); }

}  // namespace grade
