// turing-grade --trace: how many steps it shows unless told, the cells it shows around the head,
// the state each step goes to, when it says that --steps shows more, and that it ends with the
// grade's outcome.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/grade_folder.h"
#include "tests/machines.h"
#include "tests/program.h"
#include "tests/scratch.h"

namespace {

class GradeTraceTest : public GradeFolderTest {};

// Without --steps, a run that goes on is shown for 200 steps, and the trace says how to see more;
// it ends as the grade does, at the bound of 100 million steps, with the grade's reason.
TEST_F(GradeTraceTest, ARunThatGoesOnIsShownFor200StepsUnlessTold) {
  machine("counter", kCounter, kCounterTape);
  const ProgramRun run = grade({"--trace", "0", "counter"});
  const std::vector<std::string> lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 204U);
  EXPECT_EQ(lines.front(), "counter:");
  for (std::size_t step = 1; step <= 200; ++step)
    EXPECT_EQ(lines[step].rfind("step " + std::to_string(step) + " (line ", 0), 0U) << lines[step];
  EXPECT_EQ(
      run.out.substr(run.out.find("step 198 ")),
      "step 198 (line 6): \"ret\" reads \"1\", moves left, stays in \"ret\": \"x[0]10001\"\n"
      "step 199 (line 7): \"ret\" reads \"0\", moves left, stays in \"ret\": \"[x]010001\"\n"
      "step 200 (line 8): \"ret\" reads \"x\", moves right, goes to \"inc\": \"x[0]10001\"\n"
      "shown up to step 200 of 100000000; --steps N shows more\n"
      "still running at step 100,000,000, tape \"x000011000000101001111111\", head on cell 0\n"
      "  counter/src.txt: the machine has made 69632 steps and goes on: the last 4096 "
      "carried out the commands on lines 2, 4, 5, 6, 7 and 8 (the states \"inc\", \"c\" and "
      "\"ret\"), and the tape has grown from 2 to 15 cells; if it should have halted by now, "
      "look at what those commands do\n");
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
       R"(step 1 (line 1): "00" reads " ", moves left, goes to "l": ..."901234567890123456789012345678[9] ")"},
      {30,
       "step 30 (line 3): \"l\" reads \"1\", moves left, stays in \"l\": "
       "...\"012345678901234567890123456789[0]12345678901234567890123456789 \""},
      {31,
       "step 31 (line 2): \"l\" reads \"0\", moves left, stays in \"l\": "
       "...\"901234567890123456789012345678[9]012345678901234567890123456789\"..."},
      {69,
       "step 69 (line 4): \"l\" reads \"2\", moves left, stays in \"l\": "
       "...\"123456789012345678901234567890[1]234567890123456789012345678901\"..."},
      {70,
       "step 70 (line 3): \"l\" reads \"1\", moves left, stays in \"l\": "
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
      "step 1 (line 1): \"00\" reads \" \", moves left, goes to \"ret\": \"[x] \"\n"
      "step 2 (line 8): \"ret\" reads \"x\", moves right, goes to \"inc\": \"x[ ]\"\n"
      "step 3 (line 3): \"inc\" reads \" \", writes \"1\", goes to \"ret\": \"x[1]\"\n";
  // Its tape starts with 2 cells, and would grow to 3 at step 8.
  const std::string seven_steps =
      three_steps +
      "step 4 (line 6): \"ret\" reads \"1\", moves left, stays in \"ret\": \"[x]1\"\n"
      "step 5 (line 8): \"ret\" reads \"x\", moves right, goes to \"inc\": \"x[1]\"\n"
      "step 6 (line 4): \"inc\" reads \"1\", writes \"0\", goes to \"c\": \"x[0]\"\n"
      "step 7 (line 5): \"c\" reads \"0\", moves right, goes to \"inc\": \"x0[ ]\"\n"
      "still running at step 7, tape \"x0\", head on cell 2\n";
  EXPECT_EQ(grade({"--trace", "0", "--cells", "2", "counter"}).out, seven_steps);
  EXPECT_EQ(grade({"--trace", "0", "--cells", "2", "--steps", "100", "counter"}).out, seven_steps);
  // Both bounds at step 7: more steps would show no more.
  EXPECT_EQ(grade({"--trace", "0", "--cells", "2", "--steps", "7", "counter"}).out, seven_steps);
  EXPECT_EQ(grade({"--trace", "0", "--cells", "50", "--steps", "3", "counter"}).out,
            three_steps +
                "still running at step 3, tape \"x1\", head on cell 1\n"
                "  shown up to 3 steps; --steps N shows more\n");
}

// Each step says the state it goes to: another, the same, or the one it halts in.
TEST_F(GradeTraceTest, EachStepSaysTheStateItGoesTo) {
  // Writes Y over the letter, steps right and writes N beside it.
  machine("eager", "00, ,<,s\ns,a,Y,t\nt,Y,>,t\nt, ,N,v\nv,N,#,h\n", "a");
  EXPECT_EQ(grade({"--trace", "0", "eager"}).out,
            "eager:\n"
            "step 1 (line 1): \"00\" reads \" \", moves left, goes to \"s\": \"[a] \"\n"
            "step 2 (line 2): \"s\" reads \"a\", writes \"Y\", goes to \"t\": \"[Y] \"\n"
            "step 3 (line 3): \"t\" reads \"Y\", moves right, stays in \"t\": \"Y[ ]\"\n"
            "step 4 (line 4): \"t\" reads \" \", writes \"N\", goes to \"v\": \"Y[N]\"\n"
            "step 5 (line 5): \"v\" reads \"N\", halts in \"h\": \"Y[N]\"\n"
            "halted after 5 steps, tape \"YN\", head on cell 1\n");
}

// A run proven never to halt is shown up to the step of its proof, and ends as the grade says it:
// the round of the loop that the run goes on for, to name its commands, is not shown.
TEST_F(GradeTraceTest, ARunProvenNeverToHaltEndsAtTheGradesStep) {
  // Writes N over the letter, then Y and N in turn for ever.
  machine("flicker", "00, ,<,s\ns,a,N,l\nl,N,Y,l\nl,Y,N,l\n", "a");
  const std::string never =
      "never halts: proven at step 19, tape \"Y\", head on cell 0\n"
      "  flicker/src.txt: the machine never halts: after step 19 it has the same state, head and "
      "tape as after step 17, so it repeats those 2 steps for ever, with the commands on lines 3 "
      "and 4 (the state \"l\")\n";
  EXPECT_EQ(grade({"--trace", "0", "flicker"}).out,
            "flicker:\n"
            "step 1 (line 1): \"00\" reads \" \", moves left, goes to \"s\": \"[a] \"\n"
            "step 2 (line 2): \"s\" reads \"a\", writes \"N\", goes to \"l\": \"[N] \"\n"
            "step 3 (line 3): \"l\" reads \"N\", writes \"Y\", stays in \"l\": \"[Y] \"\n"
            "step 4 (line 4): \"l\" reads \"Y\", writes \"N\", stays in \"l\": \"[N] \"\n"
            "step 5 (line 3): \"l\" reads \"N\", writes \"Y\", stays in \"l\": \"[Y] \"\n"
            "step 6 (line 4): \"l\" reads \"Y\", writes \"N\", stays in \"l\": \"[N] \"\n"
            "step 7 (line 3): \"l\" reads \"N\", writes \"Y\", stays in \"l\": \"[Y] \"\n"
            "step 8 (line 4): \"l\" reads \"Y\", writes \"N\", stays in \"l\": \"[N] \"\n"
            "step 9 (line 3): \"l\" reads \"N\", writes \"Y\", stays in \"l\": \"[Y] \"\n"
            "step 10 (line 4): \"l\" reads \"Y\", writes \"N\", stays in \"l\": \"[N] \"\n"
            "step 11 (line 3): \"l\" reads \"N\", writes \"Y\", stays in \"l\": \"[Y] \"\n"
            "step 12 (line 4): \"l\" reads \"Y\", writes \"N\", stays in \"l\": \"[N] \"\n"
            "step 13 (line 3): \"l\" reads \"N\", writes \"Y\", stays in \"l\": \"[Y] \"\n"
            "step 14 (line 4): \"l\" reads \"Y\", writes \"N\", stays in \"l\": \"[N] \"\n"
            "step 15 (line 3): \"l\" reads \"N\", writes \"Y\", stays in \"l\": \"[Y] \"\n"
            "step 16 (line 4): \"l\" reads \"Y\", writes \"N\", stays in \"l\": \"[N] \"\n"
            "step 17 (line 3): \"l\" reads \"N\", writes \"Y\", stays in \"l\": \"[Y] \"\n"
            "step 18 (line 4): \"l\" reads \"Y\", writes \"N\", stays in \"l\": \"[N] \"\n"
            "step 19 (line 3): \"l\" reads \"N\", writes \"Y\", stays in \"l\": \"[Y] \"\n" +
                never);
  // The table says too, among the notes before the run, that no command halts.
  EXPECT_EQ(
      grade({"flicker"}).out,
      "flicker: " + never +
          "  flicker/src.txt: no command has the write letter \"#\", and only \"#\" halts the "
          "machine: it can never halt, only get stuck or run for ever\n");
}

// Where the window of steps ends before the run, the trace says so and still ends with the
// grade's outcome, step count and reason.
TEST_F(GradeTraceTest, AWindowThatEndsBeforeTheRunEndsWithTheGradesOutcome) {
  // Walks left over 250 letters to the mark, then writes the mark over itself for ever.
  machine("walk", "00, ,<,l\nl,a,<,l\nl,m,m,z\nz,m,m,z\n", "m" + std::string(250, 'a'));
  const std::string never =
      "never halts: proven at step 257, tape "
      "\"maaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"... (251 bytes), head on "
      "cell 0\n"
      "  walk/src.txt: the machine never halts: after step 257 it has the same state, head and "
      "tape as after step 256, so it repeats that step for ever, with the command on line 4 (the "
      "state \"z\")\n";
  const std::string around_the_head =
      "...\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa[a]aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"...";
  const ProgramRun run = grade({"--trace", "0", "walk"});
  EXPECT_EQ(lines_of(run.out).size(), 204U);
  EXPECT_EQ(run.out.substr(run.out.find("step 200 ")),
            "step 200 (line 2): \"l\" reads \"a\", moves left, stays in \"l\": " + around_the_head +
                "\n"
                "shown up to step 200 of 257; --steps N shows more\n" +
                never);
  EXPECT_EQ(grade({"walk"}).out,
            "walk: " + never +
                "  walk/src.txt: no command has the write letter \"#\", and only \"#\" halts the "
                "machine: it can never halt, only get stuck or run for ever\n");
  // A window that holds the whole run shows it all, and no more.
  const std::string whole = grade({"--trace", "0", "--steps", "300", "walk"}).out;
  EXPECT_EQ(whole.substr(whole.find("step 257 ")),
            "step 257 (line 4): \"z\" reads \"m\", writes \"m\", stays in \"z\": "
            "\"[m]aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"...\n" +
                never);
}

}  // namespace
