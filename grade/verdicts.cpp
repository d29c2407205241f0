// The one rule of passing, and the counts that follow from it.
#include "grade/verdicts.h"

#include <algorithm>
#include <utility>

namespace grade {

GradedRun judged(const Case* expected, RunResult result) {
  const bool passed = expected == nullptr
                          ? result.outcome == Outcome::kHalt || result.outcome == Outcome::kStuck
                          : result.outcome == expected->outcome &&
                                (!expected->result || result_of(result.tape) == *expected->result);
  return {std::move(result), passed, {}, std::nullopt};
}

bool wants_reasons(const Case* expected, const GradedRun& run) {
  if (run.result.outcome == Outcome::kHalt && !run.result.left_end) return false;
  return expected == nullptr ? run.result.outcome != Outcome::kHalt : !run.passed;
}

std::size_t GradedMachine::passes() const {
  return static_cast<std::size_t>(
      std::count_if(runs.begin(), runs.end(), [](const GradedRun& run) { return run.passed; }));
}

void Tally::add(const GradedMachine& graded) {
  ++machines;
  if (graded.all_passed()) ++passed;
}

const Case* case_of(const std::vector<Case>& cases, std::size_t run) {
  return cases.empty() ? nullptr : &cases[run];
}

}  // namespace grade
