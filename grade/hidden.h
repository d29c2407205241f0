// What a student is shown of a case: the whole case where it is visible; a hidden case only by its
// number, its name and how its run ended, never by its tape or its result. Every output that a
// student reads (the feedback, a gradebook's feedback column, an autograder's results) asks here.
#pragma once

#include <cstddef>
#include <string>

#include "grade/cases.h"
#include "grade/verdicts.h"

namespace grade {

// Whether a student may see the case whole: its tape, its result and why it failed. None (the
// machine's own tape) is.
bool shown_whole(const Case* expected);

// The case as a test is named, by its number from 1 (run + 1): "case 3 (carry into a new digit)"
// where it has a name, else "case 3 " a"" (visible) or "case 3" (hidden).
std::string case_name(std::size_t run, const Case& expected);

// A hidden case's run as a student is told it: "hidden case 3 (carry): failed, ended by never".
std::string hidden_outcome(std::size_t run, const Case& expected, const GradedRun& graded);

}  // namespace grade
