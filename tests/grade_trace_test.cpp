// turing-grade --trace: how many steps it shows unless told, the cells it shows around the head,
// and when it says that --steps shows more.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/machines.h"
#include "tests/program.h"
#include "tests/scratch.h"

namespace {

namespace fs = std::filesystem;

class GradeTraceTest : public testing::Test {
 protected:
  // A folder holding src.txt with these commands and input.txt with that tape.
  void machine(const std::string& name, const std::string& commands,
               const std::string& tape) const {
    fs::create_directories(dir_.path() / name);
    dir_.write(name + "/src.txt", commands);
    dir_.write(name + "/input.txt", tape + "\n");
  }
  ProgramRun grade(const std::vector<std::string>& arguments) const {
    return run_grade(dir_.path(), arguments);
  }

 private:
  const ScratchDir dir_;
};

// Without --steps, a run that goes on is shown for 200 steps, and the trace says how to see more.
TEST_F(GradeTraceTest, ARunThatGoesOnIsShownFor200StepsUnlessTold) {
  machine("counter", kCounter, kCounterTape);
  const ProgramRun run = grade({"--trace", "0", "counter"});
  const std::vector<std::string> lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 203U);
  EXPECT_EQ(lines.front(), "counter:");
  for (std::size_t step = 1; step <= 200; ++step)
    EXPECT_EQ(lines[step].rfind("step " + std::to_string(step) + " (line ", 0), 0U) << lines[step];
  EXPECT_EQ(run.out.substr(run.out.find("step 198 ")),
            "step 198 (line 6): \"ret\" reads \"1\", moves left: \"x[0]10001\"\n"
            "step 199 (line 7): \"ret\" reads \"0\", moves left: \"[x]010001\"\n"
            "step 200 (line 8): \"ret\" reads \"x\", moves right: \"x[0]10001\"\n"
            "limit after 200 steps, tape \"x010001\", head on cell 1\n"
            "  shown up to 200 steps; --steps N shows more\n");
  EXPECT_EQ(run.exit_code, 0);
}

// Around the head, 30 cells each side are shown; "..." stands for the rest of the tape.
TEST_F(GradeTraceTest, ThirtyCellsAreShownOnEachSideOfTheHead) {
  // Walks left over 100 digits: after step k the head is on cell 100 - k of 101.
  std::string walks_left = "00, ,<,l\n";
  for (char digit = '0'; digit <= '9'; ++digit) walks_left += std::string("l,") + digit + ",<,l\n";
  std::string digits;
  for (int tens = 0; tens < 10; ++tens) digits += "0123456789";
  machine("left", walks_left, digits);
  const struct {
    std::size_t steps;
    std::string line;
  } cases[] = {
      {1,
       R"(step 1 (line 1): "00" reads " ", moves left: ..."901234567890123456789012345678[9] ")"},
      {30,
       "step 30 (line 3): \"l\" reads \"1\", moves left: "
       "...\"012345678901234567890123456789[0]12345678901234567890123456789 \""},
      {31,
       "step 31 (line 2): \"l\" reads \"0\", moves left: "
       "...\"901234567890123456789012345678[9]012345678901234567890123456789\"..."},
      {69,
       "step 69 (line 4): \"l\" reads \"2\", moves left: "
       "...\"123456789012345678901234567890[1]234567890123456789012345678901\"..."},
      {70,
       "step 70 (line 3): \"l\" reads \"1\", moves left: "
       "\"012345678901234567890123456789[0]123456789012345678901234567890\"..."},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines =
        lines_of(grade({"--trace", "0", "--steps", std::to_string(c.steps), "left"}).out);
    ASSERT_EQ(lines.size(), c.steps + 3) << c.steps;
    EXPECT_EQ(lines[c.steps], c.line);
  }
}

// A run that --cells ended was not cut by the step bound: more steps would not show more.
TEST_F(GradeTraceTest, ARunEndedByTheCellBoundDoesNotAskForMoreSteps) {
  machine("counter", kCounter, kCounterTape);
  const std::string three_steps =
      "counter:\n"
      "step 1 (line 1): \"00\" reads \" \", moves left: \"[x] \"\n"
      "step 2 (line 8): \"ret\" reads \"x\", moves right: \"x[ ]\"\n"
      "step 3 (line 3): \"inc\" reads \" \", writes \"1\": \"x[1]\"\n";
  // Its tape starts with 2 cells, and would grow to 3 at step 8.
  const std::string seven_steps = three_steps +
                                  "step 4 (line 6): \"ret\" reads \"1\", moves left: \"[x]1\"\n"
                                  "step 5 (line 8): \"ret\" reads \"x\", moves right: \"x[1]\"\n"
                                  "step 6 (line 4): \"inc\" reads \"1\", writes \"0\": \"x[0]\"\n"
                                  "step 7 (line 5): \"c\" reads \"0\", moves right: \"x0[ ]\"\n"
                                  "limit after 7 steps, tape \"x0\", head on cell 2\n";
  EXPECT_EQ(grade({"--trace", "0", "--cells", "2", "counter"}).out, seven_steps);
  EXPECT_EQ(grade({"--trace", "0", "--cells", "2", "--steps", "100", "counter"}).out, seven_steps);
  // Both bounds at step 7: more steps would show no more.
  EXPECT_EQ(grade({"--trace", "0", "--cells", "2", "--steps", "7", "counter"}).out, seven_steps);
  EXPECT_EQ(grade({"--trace", "0", "--cells", "50", "--steps", "3", "counter"}).out,
            three_steps +
                "limit after 3 steps, tape \"x1\", head on cell 1\n"
                "  shown up to 3 steps; --steps N shows more\n");
}

}  // namespace
