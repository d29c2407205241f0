// turing-grade's causes of failing cases: each said once with the cases it is about, the most
// telling first in the feedback; the cases grouped where they failed alike; a machine without a
// halt told so once instead of a proof for every case; and the first steps of the first failing
// case in the feedback, bounded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/grade_folder.h"
#include "tests/machines.h"
#include "tests/program.h"
#include "tests/scratch.h"

namespace {

class GradeCausesTest : public GradeFolderTest {
 protected:
  GradeCausesTest() {
    dir().write("cases.txt", "\"0\" => \"1\"\n\"01\" => \"10\"\n\"\" => \"\"\n");
  }

  std::string feedback(const std::string& name) const {
    grade({"--cases", "cases.txt", "--feedback", "out", name});
    return read_file(dir().path() / "out" / (name + ".txt"));
  }
};

// Walks right for ever; no command halts.
constexpr const char* kSpin = "00, ,>,00\n00,0,>,00\n00,1,>,00\n";
const std::string kSpinNoHalt =
    "spin/src.txt: no command has the write letter \"#\", and only \"#\" halts the machine: it can "
    "never halt, only get stuck or run for ever";
const std::string kSpinSteps =
    "  step 1 (line 1): \"00\" reads \" \", moves right, stays in \"00\": \"0 [ ]\"\n"
    "  step 2 (line 1): \"00\" reads \" \", moves right, stays in \"00\": \"0  [ ]\"\n"
    "  step 3 (line 1): \"00\" reads \" \", moves right, stays in \"00\": \"0   [ ]\"\n";

// Where no command halts, that is said once, before the run, instead of a proof for each case.
TEST_F(GradeCausesTest, AMachineWithoutAHaltIsToldSoOnceInsteadOfAProofPerCase) {
  machine("spin", kSpin);
  EXPECT_EQ(grade({"--cases", "cases.txt", "spin"}).out,
            "spin: 0 of 3 cases passed\n"
            "  cases 1-3 failed alike, for example case 1 \"0\": expected it to halt with \"1\", "
            "but it never halts: proven at step 3"
            ", tape \"0\"\n"
            "  " +
                kSpinNoHalt + "\n");
  EXPECT_EQ(feedback("spin"),
            "spin: 0 of 3 cases passed\n"
            "\n"
            "What to fix:\n"
            "  " +
                kSpinNoHalt +
                "\n"
                "\n"
                "The cases that failed:\n"
                "  cases 1-3 failed alike, for example case 1 \"0\": expected it to halt with "
                "\"1\", but it never halts: proven at step 3"
                ", tape \"0\"\n"
                "  picture: spin.case1.svg\n"
                "\n"
                "The first steps of case 1 \"0\":\n" +
                kSpinSteps);
}

// With a halt that never applies, the machine may halt as far as its commands go: the proofs are
// said, once for the cases they hold for, with the steps of the first.
TEST_F(GradeCausesTest, AProofThatDiffersOnlyInItsStepsIsOneCause) {
  machine("spin", std::string(kSpin) + "00,x,#,00\n");
  const std::string proof =
      "  cases 1-3, shown for case 1 \"0\": spin/src.txt: the machine never halts: after step 3 "
      "it is in the same state as after step 2, with the head 1 cell further right on a blank "
      "just added to the tape, and it never went back left of where it was then, so it repeats "
      "that step further right for ever, with the command on line 1 (the state \"00\")\n";
  EXPECT_EQ(grade({"--cases", "cases.txt", "spin"}).out,
            "spin: 0 of 3 cases passed\n"
            "  cases 1-3 failed alike, for example case 1 \"0\": expected it to halt with \"1\", "
            "but it never halts: proven at step 3"
            ", tape \"0\"\n" +
                proof);
  EXPECT_EQ(feedback("spin"),
            "spin: 0 of 3 cases passed\n"
            "\n"
            "What to fix:\n" +
                proof +
                "\n"
                "The cases that failed:\n"
                "  cases 1-3 failed alike, for example case 1 \"0\": expected it to halt with "
                "\"1\", but it never halts: proven at step 3"
                ", tape \"0\"\n"
                "  picture: spin.case1.svg\n"
                "\n"
                "The first steps of case 1 \"0\":\n" +
                kSpinSteps);
}

// A note on a command's form comes before the undefined transition it makes, each once; the notes
// told as causes are not told again below.
TEST_F(GradeCausesTest, ANoteOnACommandsFormComesBeforeWhatItCauses) {
  // Five fields: write and move in one command.
  machine("five", "00, ,<,flip\nflip,0,1,<,flip\nflip,1,0,<,flip\nflip, ,#,done\nx,0,0,x\n");
  const std::string text = feedback("five");
  EXPECT_EQ(text,
            "five: 1 of 3 cases passed\n"
            "\n"
            "What to fix:\n"
            "  five/src.txt:2: command 2: the text after the next state \"<\" is ignored: "
            "\",flip\"; a step either writes or moves, so writing and moving take two commands; "
            "the same for command 3 (line 3)\n"
            "  five/src.txt:2: command 2 goes to the state \"<\", which has no commands: the "
            "machine would stop there with an undefined transition, and only the write letter "
            "\"#\" halts it; so does command 3 (line 3)\n"
            "  cases 1-2: five/src.txt: no command has the state \"<\"\n"
            "\n"
            "The cases that failed:\n"
            "  cases 1-2 failed alike, for example case 1 \"0\": expected it to halt with \"1\", "
            "but it got stuck after 2 steps"
            ", tape \"1\"\n"
            "  picture: five.case1.svg\n"
            "\n"
            "What turing says of the machine before its run, besides:\n"
            "  five/src.txt:5: command 5 has the state \"x\", which the machine never gets to: no "
            "command that it can carry out from the start goes there\n"
            "\n"
            "The first steps of case 1 \"0\":\n"
            "  step 1 (line 1): \"00\" reads \" \", moves left, goes to \"flip\": \"[0] \"\n"
            "  step 2 (line 2): \"flip\" reads \"0\", writes \"1\", goes to \"<\": \"[1] \"\n");
  EXPECT_TRUE(std::filesystem::exists(dir().path() / "out" / "five.case1.svg"));
  EXPECT_FALSE(std::filesystem::exists(dir().path() / "out" / "five.case2.svg"));
}

// A machine that passes every case has no causes: its notes are said as ever.
TEST_F(GradeCausesTest, APassingMachineHasNoCauses) {
  machine("copy", "00, ,#,00\nx,0,0,x\n");
  dir().write("cases.txt", "\"0\" => \"0\"\n");
  EXPECT_EQ(feedback("copy"),
            "copy: 1 of 1 case passed\n"
            "\n"
            "What turing says of the machine before its run:\n"
            "  copy/src.txt:2: command 2 has the state \"x\", which the machine never gets to: no "
            "command that it can carry out from the start goes there\n");
}

// The feedback shows no more than the first 20 steps of a long run, and says so.
TEST_F(GradeCausesTest, TheFirstStepsAreBounded) {
  machine("walk", "00, ,<,l\nl,a,<,l\nl, ,#,l\n");
  dir().write("cases.txt", "\" " + std::string(25, 'a') + "\" => \"b\"\n");
  const std::string text = feedback("walk");
  const std::string header =
      "The first steps of case 1 \" " + std::string(25, 'a') + "\" (20 of its 27 steps):\n";
  ASSERT_NE(text.find(header), std::string::npos) << text;
  const std::string steps = text.substr(text.find(header) + header.size());
  const std::vector<std::string> lines = lines_of(steps);
  ASSERT_EQ(lines.size(), 20U) << steps;
  EXPECT_EQ(lines.front().rfind("  step 1 (line 1): ", 0), 0U) << steps;
  EXPECT_EQ(lines.back().rfind("  step 20 (line 2): ", 0), 0U) << steps;
}

// The formats for people say how a run ended in a student's words, with the thousands grouped;
// those for programs keep the outcome words.
TEST_F(GradeCausesTest, PeopleAreToldTheOutcomeInAStudentsWords) {
  machine("counter", kCounter);
  dir().write("cases.txt", "\"x\" => \"1\"\n");
  const std::vector<std::string> arguments = {"--steps", "12345", "--cases", "cases.txt",
                                              "counter"};
  const ProgramRun table = grade(arguments);
  EXPECT_NE(table.out.find("  case 1 \"x\": expected it to halt with \"1\", but it is still "
                           "running at step 12,345, tape \""),
            std::string::npos)
      << table.out;
  std::vector<std::string> tap = arguments;
  tap.insert(tap.begin(), {"--format", "tap"});
  const ProgramRun programs = grade(tap);
  EXPECT_NE(programs.out.find("# expected halt \"1\", got limit after 12345 steps, tape \""),
            std::string::npos)
      << programs.out;
  const ProgramRun trace =
      grade({"--steps", "12345", "--trace", "1", "--cases", "cases.txt", "counter"});
  EXPECT_NE(trace.out.find("\nstill running at step 12,345, tape \""), std::string::npos);
}

}  // namespace
