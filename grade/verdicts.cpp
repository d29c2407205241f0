// The one rule of passing, and the counts that follow from it.
#include "grade/verdicts.h"

#include <algorithm>
#include <utility>

namespace grade {

GradedRun judged(const Case* expected, RunResult result) {
  // Without a case, a proven loop or a run cut at its bound fails. With one, both outcomes must
  // match, and a case that gives no result passes whatever the tape holds.
  const bool passed = expected == nullptr
                          ? result.outcome == Outcome::kHalt || result.outcome == Outcome::kStuck
                          : result.outcome == expected->outcome &&
                                (!expected->result || result_of(result.tape) == *expected->result);
  // The verdict is already taken here, as the move may leave the tape empty.
  return {std::move(result), passed, {}, std::nullopt};
}

bool wants_reasons(const Case* expected, const GradedRun& run) {
  // A halt with left_end set goes on to the next line, where it wants reasons only if its case
  // failed.
  if (run.result.outcome == Outcome::kHalt && !run.result.left_end) return false;
  return expected == nullptr ? run.result.outcome != Outcome::kHalt : !run.passed;
}

std::size_t GradedMachine::passes() const {
  return static_cast<std::size_t>(
      std::count_if(runs.begin(), runs.end(), [](const GradedRun& run) { return run.passed; }));
}

Score score_of(const GradedMachine& graded, const std::vector<Case>& cases) {
  Score score;
  for (std::size_t run = 0; run < graded.runs.size(); ++run) {
    const Case* expected = case_of(cases, run);
    // Points are all or nothing: cases worth 2 and 3 with only the first passed score 2 of 5.
    const std::size_t points = expected == nullptr ? 1 : expected->points;
    score.possible += points;
    if (graded.runs[run].passed) score.earned += points;
  }
  return score;
}

bool weighted(const std::vector<Case>& cases) {
  return std::any_of(cases.begin(), cases.end(), [](const Case& each) { return each.points != 1; });
}

void Tally::add(const GradedMachine& graded) {
  ++machines;
  if (graded.all_passed()) ++passed;
}

const Case* case_of(const std::vector<Case>& cases, std::size_t run) {
  // The run number is not checked against the cases, and the pointer lasts only as long as the
  // vector stays unchanged.
  return cases.empty() ? nullptr : &cases[run];
}

}  // namespace grade
