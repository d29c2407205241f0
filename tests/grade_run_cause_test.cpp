// The cause that a failing run is counted by on the class's page: one kind of fact of its result,
// looked for in order, for every kind.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "grade/cause_kinds.h"
#include "grade/hints.h"
#include "grade/options.h"
#include "grade/verdicts.h"
#include "tests/grade_folder.h"

namespace {

using grade::RunCause;

class GradeRunCauseTest : public GradeFolderTest {
 protected:
  // The cause of the machine's run on the case, graded as turing-grade grades it; commands of
  // none: a machine whose file is not there.
  RunCause cause_of(const char* commands, const std::string& case_line, std::size_t steps) {
    std::string name = "m";
    name.append(std::to_string(++made_));
    if (commands != nullptr) machine(name, commands);
    const grade::PreparedMachine prepared((dir().path() / name).string(), false);
    const grade::Case expected = *grade::read_case(case_line).found;
    const Run::Bounds bounds{steps, grade::kDefaultCells};
    grade::GradedRun graded = grade::judged(&expected, prepared.run(expected.input, bounds));
    EXPECT_FALSE(graded.passed) << case_line;
    if (!prepared.not_run())
      graded.hints = grade::hints_of(prepared, expected, bounds, graded.result);
    return grade::cause_of(prepared, &expected, graded.result, graded.hints);
  }

 private:
  int made_ = 0;
};

constexpr const char* kIdle = "00, ,#,h\n";  // halts at once, its tape the case's

TEST_F(GradeRunCauseTest, EachFailingRunHasTheCauseOfItsFacts) {
  const struct {
    const char* commands;
    const char* case_line;
    RunCause cause;
    std::size_t steps = grade::kDefaultSteps;
  } kRuns[] = {
      {nullptr, R"("a" => "a")", RunCause::kUnreadable},
      {"00,a\n", R"("a" => "a")", RunCause::kMalformed},
      {"0,a,>,0\n", R"("a" => "a")", RunCause::kNoStartState},
      {"00,a,>,00\n", R"("a" => "a")", RunCause::kNoCommandForBlank},
      {"00, ,<,01\n01,b,#,01\n", R"("a" => "a")", RunCause::kNoCommandForLetter},
      {"00, ,a,01\n", R"("" => "a")", RunCause::kStateWithoutCommands},
      {"00, ,a,01\n01,a, ,00\n", R"("" => "a")", RunCause::kNeverHalts},
      // Back over the "a"s, each made a "b": stuck at the left end after 21 steps, cut at 3.
      {"00, ,<,01\n01,a,b,02\n02,b,<,01\n", R"("aaaaaaaaaa" => stuck)", RunCause::kLimit, 3},
      {"00, ,<,01\n01, ,#,01\n", R"("" => "x")", RunCause::kLeftEnd},
      {kIdle, R"("a" => stuck)", RunCause::kOtherOutcome},
      {kIdle, R"("y" => "Y")", RunCause::kOnlyCase},
      {kIdle, R"("aN" => "N")", RunCause::kLettersAround},
      {"00, ,N,01\n01,N,M,02\n02,M,#,02\n", R"("" => "N")", RunCause::kWentOn},
      {kIdle, R"("xyz" => "ab")", RunCause::kOtherLength},
      {kIdle, R"("no" => "on")", RunCause::kOtherResult},
      // Stuck where the case expects it, with another tape: the result is the cause.
      {"00,a,>,00\n", R"("ab" => stuck "abc")", RunCause::kOtherLength},
  };
  for (const auto& run : kRuns)
    EXPECT_EQ(cause_of(run.commands, run.case_line, run.steps), run.cause)
        << run.case_line << " on " << (run.commands == nullptr ? "no file" : run.commands);
}

TEST_F(GradeRunCauseTest, EachCauseHasItsWords) {
  EXPECT_EQ(grade::words_of(RunCause::kUnreadable), "the command file cannot be read");
  EXPECT_EQ(grade::words_of(RunCause::kNoCommandForBlank),
            "no command for the blank in the state the run was in");
  EXPECT_EQ(grade::words_of(RunCause::kOtherResult), "another result");
}

}  // namespace
