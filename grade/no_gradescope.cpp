// Gradescope's results where turing-grade is built without nlohmann's JSON, as for Windows: none.
#include "grade/cases.h"
#include "grade/gradescope.h"

namespace grade {

void check_gradescope(std::size_t /*machines*/) {
  throw UsageError(
      "this build of turing-grade has no JSON writer, so no --format gradescope; an autograder "
      "runs on Linux, where it has one");
}

std::string gradescope_results(const GradedMachine& /*graded*/, const std::vector<Case>& /*cases*/,
                               HiddenAs /*hidden_as*/) {
  return {};
}

}  // namespace grade
