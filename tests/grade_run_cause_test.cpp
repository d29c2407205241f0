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

using grade::CauseKind;

class GradeRunCauseTest : public GradeFolderTest {
 protected:
  // The cause of the machine's run on the case, graded as turing-grade grades it; commands of
  // none: a machine whose file is not there.
  CauseKind cause_of(const char* commands, const std::string& case_line, std::size_t steps) {
    std::string name = "m";
    name.append(std::to_string(++made_));
    if (commands != nullptr) machine(name, commands);
    const grade::PreparedMachine prepared((dir().path() / name).string(), false);
    const grade::Case expected = *grade::read_case(case_line).found;
    const Run::Bounds bounds{steps, grade::kDefaultCells};
    grade::GradedRun graded = grade::judged(&expected, prepared.run(expected.input, bounds));
    EXPECT_FALSE(graded.passed) << case_line;
    if (grade::wants_reasons(&expected, graded))
      prepared.explain(expected.input, bounds, graded.result);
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
    CauseKind cause;
    std::size_t steps = grade::kDefaultSteps;
  } kRuns[] = {
      {nullptr, R"("a" => "a")", CauseKind::kUnreadable},
      {"00,a\n", R"("a" => "a")", CauseKind::kMalformed},
      {"0,a,>,0\n", R"("a" => "a")", CauseKind::kNoStartState},
      {"00,a,>,00\n", R"("a" => "a")", CauseKind::kNoCommandForBlank},
      {"00, ,<,01\n01,b,#,01\n", R"("a" => "a")", CauseKind::kNoCommandForLetter},
      {"00, ,a,01\n", R"("" => "a")", CauseKind::kStateWithoutCommands},
      // A command that halts, never reached: the proof is the cause.
      {"00, ,a,01\n01,a, ,00\n02,a,#,02\n", R"("" => "a")", CauseKind::kNeverHalts},
      // No command that halts: that is why.
      {"00, ,a,01\n01,a, ,00\n", R"("" => "a")", CauseKind::kNoHalt},
      // Back over the "a"s, each made a "b": stuck at the left end after 21 steps, cut at 3.
      {"00, ,<,01\n01,a,b,02\n02,b,<,01\n03,a,#,03\n", R"("aaaaaaaaaa" => stuck)",
       CauseKind::kLongRun, 3},
      {"00, ,<,01\n01,a,b,02\n02,b,<,01\n", R"("aaaaaaaaaa" => stuck)", CauseKind::kNoHalt, 3},
      {"PK\x03\x04\x14\x00\x00\x00", R"("a" => "a")", CauseKind::kNotPlainText},
      // "L" written as a letter, where a move was meant.
      {"00, ,L,01\n01,a,#,01\n", R"("" => "a")", CauseKind::kUnreadLetter},
      {"00, ,<,01\n01, ,#,01\n", R"("" => "x")", CauseKind::kLeftEnd},
      {kIdle, R"("a" => stuck)", CauseKind::kOtherOutcome},
      {kIdle, R"("y" => "Y")", CauseKind::kOnlyCase},
      {kIdle, R"("aN" => "N")", CauseKind::kAround},
      {"00, ,N,01\n01,N,M,02\n02,M,#,02\n", R"("" => "N")", CauseKind::kStood},
      {kIdle, R"("xyz" => "ab")", CauseKind::kLength},
      {kIdle, R"("no" => "on")", CauseKind::kOther},
      // Stuck where the case expects it, with another tape: the result is the cause.
      {"00,a,>,00\n", R"("ab" => stuck "abc")", CauseKind::kLength},
  };
  for (const auto& run : kRuns)
    EXPECT_EQ(cause_of(run.commands, run.case_line, run.steps), run.cause)
        << run.case_line << " on " << (run.commands == nullptr ? "no file" : run.commands);
}

TEST_F(GradeRunCauseTest, EachCauseHasItsWords) {
  EXPECT_EQ(grade::words_of(CauseKind::kUnreadable), "the command file cannot be read");
  EXPECT_EQ(grade::words_of(CauseKind::kNoCommandForBlank),
            "no command for the blank in the state the run was in");
  EXPECT_EQ(grade::words_of(CauseKind::kOther), "another result");
}

}  // namespace
