// The results for Gradescope, written with nlohmann's JSON.
#include "grade/gradescope.h"

#include <nlohmann/json.hpp>

#include "diagnostics/quoting.h"
#include "grade/hidden.h"
#include "grade/wording.h"

namespace grade {

namespace {

using Json = nlohmann::ordered_json;

// Lines of text, each on one line and so valid UTF-8, as JSON takes it.
std::string text_of(const std::vector<std::string>& lines) {
  // The line break goes in only once there is text, so empty lines at the start leave no trace.
  std::string text;
  for (const std::string& line : lines)
    text.append(text.empty() ? "" : "\n").append(on_one_line(line));
  return text;
}

// A run's test: named and worded as the student may see it.
Json test_of(const GradedMachine& graded, const std::vector<Case>& cases, std::size_t run,
             HiddenAs hidden_as) {
  const PreparedMachine& machine = *graded.machine;
  const GradedRun& each = graded.runs[run];
  const Case* expected = case_of(cases, run);
  // The machine's own tape has no case to give it points, and counts as one.
  const std::size_t points = expected == nullptr ? 1 : expected->points;
  std::string output;
  // Asked before everything else, so that a hidden case never reaches the branches below, which
  // tell of the result and of why it failed. This holds for a machine that was not run as well.
  if (expected != nullptr && !shown_whole(expected))
    output = hidden_outcome(run, *expected, each);
  else if (machine.not_run())
    output = on_one_line(not_run(machine));
  else if (expected == nullptr)
    output = text_of({ending_and_head(each.result)});
  else if (each.passed)
    output = text_of({"passed: " + ending(each.result)});
  else
    output = text_of({failure(run, *expected, each.result)}) + "\n" + text_of(why(each));
  while (!output.empty() && output.back() == '\n') output.pop_back();
  Json test;
  test["name"] =
      expected == nullptr ? std::string("the machine's own input.txt") : case_name(run, *expected);
  // All or nothing: a case worth 3 points scores 3 or 0.
  test["score"] = each.passed ? points : 0;
  test["max_score"] = points;
  test["status"] = each.passed ? "passed" : "failed";
  test["output"] = output;
  // A run without a case counts as shown whole, and so is visible. The teacher's choice matters
  // only for hidden cases.
  test["visibility"] = shown_whole(expected)            ? "visible"
                       : hidden_as == HiddenAs::kHidden ? "hidden"
                                                        : "after_published";
  return test;
}

}  // namespace

// No machine at all is refused just as two are.
void check_gradescope(std::size_t machines) {
  if (machines != 1)
    throw UsageError(
        "--format gradescope grades one machine, as an autograder grades one "
        "submission, not " +
        std::to_string(machines));
}

std::string gradescope_results(const GradedMachine& graded, const std::vector<Case>& cases,
                               HiddenAs hidden_as) {
  const PreparedMachine& machine = *graded.machine;
  std::vector<std::string> said;
  // A machine that was not run is explained here for the whole submission; its visible tests
  // repeat the reason one by one.
  if (machine.not_run()) said.push_back(machine.name() + ": " + not_run(machine));
  if (!machine.notes().empty())
    said.emplace_back("What turing says of the machine before its run:");
  said.insert(said.end(), machine.notes().begin(), machine.notes().end());
  Json results;
  results["score"] = score_of(graded, cases).earned;
  results["output"] = text_of(said);
  // Made an array explicitly, so that a machine without runs gives "[]" and not null.
  Json tests = Json::array();
  for (std::size_t run = 0; run < graded.runs.size(); ++run)
    tests.push_back(test_of(graded, cases, run, hidden_as));
  results["tests"] = std::move(tests);
  constexpr int kIndent = 2;
  // With the replace handler, bytes that are not valid UTF-8 become replacement characters; the
  // default would throw and leave no results at all. The keys come out in the order they were set,
  // as Json is the ordered kind.
  return results.dump(kIndent, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace grade
