// What turing-grade decides of the runs, once, from their facts and the cases: whether each run
// passed and whether each machine did, and the cause of each failing run. Every output words these
// verdicts; none decides one.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "grade/cases.h"
#include "grade/cause_kinds.h"
#include "grade/hints.h"
#include "grade/prepared_machine.h"

namespace grade {

// One run and its verdict, with the hints at a wrong result and the cause of a failing run.
struct GradedRun {
  RunResult result;
  bool passed = false;
  Hints hints;
  std::optional<CauseKind> cause;
};

// The verdict of a run: with a case, the outcome it expects and, where it gives one, the result;
// without one (none: the machine's own tape), a halt or an undefined transition.
GradedRun judged(const Case* expected, RunResult result);

// Whether a graded run is worth its reasons, the notes on why it ended so: a failing case, or
// without cases a run that did not halt. A halt has no reason but the left end, so it is not made
// again for nothing.
bool wants_reasons(const Case* expected, const GradedRun& run);

// A machine's runs, in the order of the cases (one run on its own tape without cases), graded.
struct GradedMachine {
  const PreparedMachine* machine;
  std::size_t number;  // among the machines, from 0
  std::vector<GradedRun> runs;

  std::size_t passes() const;
  bool all_passed() const { return passes() == runs.size(); }
};

// A machine's score: the points of the cases it passed, of the points of all (a point a run
// without cases).
struct Score {
  std::size_t earned = 0;
  std::size_t possible = 0;
};
Score score_of(const GradedMachine& graded, const std::vector<Case>& cases);
// Whether some case is worth other than one point, so that the score says more than the passes.
bool weighted(const std::vector<Case>& cases);

// How many machines were graded, and how many passed every run: what the exit status says.
struct Tally {
  std::size_t machines = 0;
  std::size_t passed = 0;

  void add(const GradedMachine& graded);
  bool all_passed() const { return passed == machines; }
};

// The case that the run of that number (from 0) is graded by: none without cases.
const Case* case_of(const std::vector<Case>& cases, std::size_t run);

}  // namespace grade
