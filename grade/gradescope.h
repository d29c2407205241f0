// turing-grade's results for Gradescope's autograder (--format gradescope): the results.json of one
// machine, as the autograder grades one submission. A test a case, worth its points; a hidden
// case's test is shown to the student after the grades are published or never, as the teacher
// chooses, and says only its name and how its run ended.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "grade/cases.h"
#include "grade/options.h"
#include "grade/verdicts.h"

namespace grade {

// Throws UsageError where this build has no JSON writer, or for other than one machine: to be
// asked before the machines are loaded.
void check_gradescope(std::size_t machines);

// The results of one graded machine as Gradescope reads them, a JSON object.
std::string gradescope_results(const GradedMachine& graded, const std::vector<Case>& cases,
                               HiddenAs hidden_as);

}  // namespace grade
