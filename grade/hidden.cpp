// The one rule of what a hidden case shows.
#include "grade/hidden.h"

#include "diagnostics/quoting.h"

namespace grade {

// Null stands for the machine's own tape, which has nothing to hide.
bool shown_whole(const Case* expected) { return expected == nullptr || !expected->hidden; }

std::string case_name(std::size_t run, const Case& expected) {
  std::string name = "case " + std::to_string(run + 1);
  if (!expected.name.empty()) return name + " (" + on_one_line(expected.name) + ")";
  // A hidden case without a name keeps its number alone, since quoting its input would give its
  // tape away. A name, where there is one, is shown even for a hidden case.
  if (!expected.hidden) name.append(" ").append(in_quotes(expected.input));
  return name;
}

std::string hidden_outcome(std::size_t run, const Case& expected, const GradedRun& graded) {
  return "hidden " + case_name(run, expected) + ": " + (graded.passed ? "passed" : "failed") +
         ", ended by " + std::string(word_of(graded.result.outcome));
}

}  // namespace grade
