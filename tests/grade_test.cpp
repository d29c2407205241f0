// turing-grade as a teacher or a script runs it: the three formats byte for byte, the exit status,
// the examples' cases, agreement with turing's trace, and the order of the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "diagnostics/quoting.h"
#include "tests/machines.h"
#include "tests/program.h"
#include "tests/scratch.h"

namespace {

namespace fs = std::filesystem;

// Five machines and the cases of flipping bits: one right, one that flips only zeros, one that
// halts at once (so it fails on the tape alone where a case expects a halt), one malformed and one
// without a command file.
class GradeTest : public testing::Test {
 protected:
  GradeTest() {
    dir_.write("cases.txt",
               "// flip every bit\n"
               "\" 0110\" => \"1001\"\n"
               "\" 1\"    => \"0\"\n"
               "\n"
               "\" \"     => \"\"\n"
               "\"0\"     => never  // no blank in front\n");
    fs::create_directories(dir_.path() / "flip");
    fs::create_directories(dir_.path() / "lazy");
    fs::create_directories(dir_.path() / "broken");
    fs::create_directories(dir_.path() / "idle");
    fs::create_directories(dir_.path() / "missing");
    dir_.write("flip/src.txt", read_file(fs::path(TURING_EXAMPLES) / "flip_bits" / "src.txt"));
    dir_.write("flip/input.txt", " 0110\n");
    dir_.write("lazy/src.txt", "00, ,<,flip\nflip,0,1,step\nstep,1,<,flip\nflip, ,#,done\n");
    dir_.write("lazy/input.txt", " 0110\n");
    dir_.write("broken/src.txt", "// shape\n00, ,<\n");
    dir_.write("idle/src.txt", "00, ,#,done\n");
  }

  ProgramRun grade(const std::vector<std::string>& arguments) const {
    return run_grade(dir_.path(), arguments);
  }
  const ScratchDir& dir() const { return dir_; }

 private:
  const ScratchDir dir_;
};

const std::string kBroken =
    "broken/src.txt:2: command 1: too few fields, 3 of 4; a command is four fields, state,read "
    "letter,write letter,next state; the next state is likely missing";
const std::string kMissing = "cannot open missing/src.txt: No such file or directory";
// Why lazy's runs end as they do.
const std::string kLazyStuck =
    R"(lazy/src.txt: the state "flip" has commands only for the letters " " (the blank), "0", none )"
    R"(for "1")";
// On the teacher's tape, the note says what the machine could do, not what the tape needs.
const std::string kLazyLeftEnd =
    "lazy/src.txt:3: command 3 moves left from cell 0, the left end of the tape, so the head stays "
    "where it is (the tape never grows to the left), and the machine never finds a blank in front "
    "of the input; on the tape \"0\" it could stop at cell 0 instead, or mark where it begins "
    "before it walks left";

TEST_F(GradeTest, TheTableShowsEachMachineAndWhatFailed) {
  const ProgramRun run =
      grade({"--cases", "cases.txt", "flip", "lazy", "idle", "broken", "missing"});
  EXPECT_EQ(
      run.out,
      "flip: 4 of 4 cases passed\n"
      "lazy: 1 of 4 cases passed\n"
      "  cases 1-2 failed alike, for example case 1 \" 0110\": expected it to halt with \"1001\", "
      "but it got stuck after 3 steps"
      ", tape \"0111\"\n"
      "  case 4 \"0\": expected it never to halt, but it got stuck after 3 steps, tape \"1\"\n"
      "  case 4: " +
          kLazyLeftEnd +
          "\n"
          "  cases 1-2 and 4: " +
          kLazyStuck +
          "\n"
          "idle: 1 of 4 cases passed\n"
          "  cases 1-2 failed alike, for example case 1 \" 0110\": expected it to halt with "
          "\"1001\", "
          "but it halted after 1 step, tape \"0110\"\n"
          "  case 4 \"0\": expected it never to halt, but it halted after 1 step, tape \"0\"\n"
          "broken: malformed, not run: " +
          kBroken +
          "\n"
          "missing: unreadable, not run: " +
          kMissing +
          "\n"
          "1 of 5 machines passed every case\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_code, 1);
}

// A header, then a row a run: the tape whole and unquoted, its blanks kept; the reasons; nothing
// where a machine did not run.
TEST_F(GradeTest, TabSeparatedValuesGiveEveryRunWhole) {
  const ProgramRun run =
      grade({"--format", "tsv", "--cases", "cases.txt", "flip", "lazy", "broken", "missing"});
  // Each row ends with the case's name (none), visibility and points, and the machine's score.
  const auto scored = [](const std::string& row, int score) {
    return row + "\t\tvisible\t1\t" + std::to_string(score) + "\t4\n";
  };
  EXPECT_EQ(
      run.out,
      "machine\tcase\toutcome\tsteps\thead\ttape\tverdict\treason\tname\tvisibility\tpoints\tscore"
      "\tpossible\n" +
          scored("flip\t1\thalt\t10\t0\t 1001 \tpass\t", 4) +
          scored("flip\t2\thalt\t4\t0\t 0 \tpass\t", 4) +
          scored("flip\t3\thalt\t2\t0\t  \tpass\t", 4) +
          scored("flip\t4\tnever\t5\t0\t0 \tpass\t", 4) +
          scored("lazy\t1\tstuck\t3\t3\t 0111 \tfail\t" + kLazyStuck, 1) +
          scored("lazy\t2\tstuck\t1\t1\t 1 \tfail\t" + kLazyStuck, 1) +
          scored("lazy\t3\thalt\t2\t0\t  \tpass\t", 1) +
          scored("lazy\t4\tstuck\t3\t0\t1 \tfail\t" + kLazyLeftEnd + "\\n" + kLazyStuck, 1) +
          scored("broken\t1\tmalformed\t\t\t\tfail\t" + kBroken, 0) +
          scored("broken\t2\tmalformed\t\t\t\tfail\t" + kBroken, 0) +
          scored("broken\t3\tmalformed\t\t\t\tfail\t" + kBroken, 0) +
          scored("broken\t4\tmalformed\t\t\t\tfail\t" + kBroken, 0) +
          scored("missing\t1\tunreadable\t\t\t\tfail\t" + kMissing, 0) +
          scored("missing\t2\tunreadable\t\t\t\tfail\t" + kMissing, 0) +
          scored("missing\t3\tunreadable\t\t\t\tfail\t" + kMissing, 0) +
          scored("missing\t4\tunreadable\t\t\t\tfail\t" + kMissing, 0));
  EXPECT_EQ(run.err, "turing-grade: broken: malformed, not run: " + kBroken +
                         "\nturing-grade: missing: unreadable, not run: " + kMissing + "\n");
  EXPECT_EQ(run.exit_code, 1);
}

TEST_F(GradeTest, TapGivesATestPointForEachRun) {
  const ProgramRun run = grade({"--format=tap", "--cases=cases.txt", "lazy", "missing"});
  EXPECT_EQ(run.out,
            "TAP version 13\n"
            "1..8\n"
            "not ok 1 - lazy case 1 \" 0110\"\n"
            "# expected halt \"1001\", got stuck after 3 steps, tape \"0111\"\n"
            "# " +
                kLazyStuck +
                "\n"
                "not ok 2 - lazy case 2 \" 1\"\n"
                "# expected halt \"0\", got stuck after 1 step, tape \"1\"\n"
                "# " +
                kLazyStuck +
                "\n"
                "ok 3 - lazy case 3 \" \"\n"
                "not ok 4 - lazy case 4 \"0\"\n"
                "# expected never, got stuck after 3 steps, tape \"1\"\n"
                "# " +
                kLazyLeftEnd +
                "\n"
                "# " +
                kLazyStuck +
                "\n"
                "not ok 5 - missing case 1 \" 0110\"\n"
                "# unreadable, not run: " +
                kMissing +
                "\n"
                "not ok 6 - missing case 2 \" 1\"\n"
                "not ok 7 - missing case 3 \" \"\n"
                "not ok 8 - missing case 4 \"0\"\n");
  EXPECT_EQ(run.exit_code, 1);
}

// A "#" would begin a TAP directive, and "\\" an escape: both are escaped in a description.
TEST_F(GradeTest, TapEscapesWhatWouldBeADirective) {
  dir().write("hash.txt", "\"#\\\\\" => stuck\n");
  EXPECT_EQ(grade({"--format", "tap", "--cases", "hash.txt", "flip"}).out,
            "TAP version 13\n1..1\nok 1 - flip case 1 \"\\#\\\\\\\\\"\n");
}

// The comment under a failing test point is what the case expected and got, whatever its tape
// holds: a ": " in the tape is not where the comment begins.
TEST_F(GradeTest, TapSaysWhatACaseWithAColonExpected) {
  dir().write("colon.txt", "\"a: b\" => halt \"x\"\n");
  EXPECT_EQ(grade({"--format", "tap", "--cases", "colon.txt", "idle"}).out,
            "TAP version 13\n1..1\nnot ok 1 - idle case 1 \"a: b\"\n"
            "# expected halt \"x\", got halt after 1 step, tape \"a: b\"\n"
            "# the result has 3 letters too many\n");
}

// A machine's results are given once all its runs have ended: a slow first run on two threads,
// while the fast ones end, is still given as it ended.
TEST_F(GradeTest, AMachinesResultsWaitForAllItsRuns) {
  fs::create_directories(dir().path() / "counter");
  dir().write("counter/src.txt", kCounter);
  dir().write("slow.txt", std::string("\"") + kCounterTape +
                              "\" => limit\n\"\" => stuck\n\"\" => stuck\n\"\" => stuck\n");
  const ProgramRun run =
      grade({"-j", "2", "--steps", "2000000", "--format", "tsv", "--cases", "slow.txt", "counter"});
  EXPECT_EQ(run.out,
            "machine\tcase\toutcome\tsteps\thead\ttape\tverdict\treason\tname\tvisibility\tpoints\t"
            "score\tpossible\n"
            "counter\t1\tlimit\t2000000\t1\tx1001100001101000101\tpass\t\t\tvisible\t1\t4\t4\n"
            "counter\t2\tstuck\t1\t0\t \tpass\t\t\tvisible\t1\t4\t4\n"
            "counter\t3\tstuck\t1\t0\t \tpass\t\t\tvisible\t1\t4\t4\n"
            "counter\t4\tstuck\t1\t0\t \tpass\t\t\tvisible\t1\t4\t4\n");
}

// Without cases, each machine runs on its own tape file; its notes stand under it.
TEST_F(GradeTest, WithoutCasesEachMachineRunsOnItsOwnTape) {
  dir().write("broken/input.txt", "x\n");
  const ProgramRun run = grade({"flip", "lazy", "broken"});
  EXPECT_EQ(run.out,
            "flip: halted after 10 steps, tape \"1001\", head on cell 0\n"
            "lazy: got stuck after 3 steps, tape \"0111\", head on cell 3\n"
            "  " +
                kLazyStuck +
                "\n"
                "broken: malformed, not run: " +
                kBroken + "\n");
  EXPECT_EQ(run.exit_code, 1);
  fs::create_directories(dir().path() / "loops");
  dir().write("loops/src.txt", "00, ,<,l\nl, ,>,00\n");
  const std::string kLoopsNoHalt =
      "loops/src.txt: no command has the write letter \"#\", and only \"#\" halts the machine: it "
      "can never halt, only get stuck or run for ever";
  // Values for a program hold no notes: they go to standard error.
  EXPECT_EQ(grade({"--format", "tsv", "loops/src.txt"}).err,
            "turing-grade: loops/src.txt: cannot open loops/input.txt: No such file or directory\n"
            "turing-grade: loops/src.txt: " +
                kLoopsNoHalt + "\n");
  const ProgramRun loops = grade({"--format", "tap", "loops/src.txt", "flip"});
  EXPECT_EQ(
      loops.out,
      "TAP version 13\n"
      "1..2\n"
      "not ok 1 - loops/src.txt\n"
      "# never after 19 steps, tape \"\", head on cell 0\n"
      "# loops/src.txt:1: command 1 moves left from cell 0, the left end of the tape, so the "
      "head stays where it is (the tape never grows to the left); a tape that the machine "
      "reads leftwards needs a blank in front of it, as in \" \"\n"
      "# loops/src.txt: the machine never halts: after step 19 it has the same state, head and "
      "tape as after step 17, so it repeats those 2 steps for ever, with the commands on lines "
      "1 and 2 (the states \"00\" and \"l\")\n"
      "# cannot open loops/input.txt: No such file or directory\n"
      "# " +
          kLoopsNoHalt +
          "\n"
          "ok 2 - flip\n"
          "# halt after 10 steps, tape \"1001\", head on cell 0\n");
}

// A mistake that several commands share is one note, said once: as the reason the machine is not
// run.
TEST_F(GradeTest, TheReasonAMachineIsNotRunIsSaidOnce) {
  dir().write("broken/src.txt", "00,a\n00,b\n00,c\n");
  dir().write("broken/input.txt", "0\n");
  EXPECT_EQ(grade({"broken"}).out,
            "broken: malformed, not run: broken/src.txt:1: command 1: too few fields, 2 of 4; a "
            "command is four fields, state,read letter,write letter,next state; the same for "
            "command 2 (line 2) and command 3 (line 3)\n");
}

// A file per machine, named after its path, that a student can read; none is written over.
TEST_F(GradeTest, FeedbackIsAFilePerMachine) {
  fs::create_directories(dir().path() / "class" / "lazy");
  dir().write("class/lazy/src.txt", "00, ,#,done\n");
  const ProgramRun run =
      grade({"--cases", "cases.txt", "--feedback", "out", "lazy", "broken", "class/lazy"});
  EXPECT_EQ(
      read_file(dir().path() / "out" / "lazy.txt"),
      "lazy: 1 of 4 cases passed\n"
      "\n"
      "What to fix:\n"
      "  case 4: " +
          kLazyLeftEnd +
          "\n"
          "  cases 1-2 and 4: " +
          kLazyStuck +
          "\n"
          "\n"
          "The cases that failed:\n"
          "  cases 1-2 failed alike, for example case 1 \" 0110\": expected it to halt with "
          "\"1001\", "
          "but it got stuck after 3 steps, tape \"0111\"\n"
          "  picture: lazy.case1.svg\n"
          "  case 4 \"0\": expected it never to halt, but it got stuck after 3 steps, tape \"1\"\n"
          "  picture: lazy.case4.svg\n"
          "\n"
          "The first steps of case 1 \" 0110\":\n"
          "  step 1 (line 1): \"00\" reads \" \", moves left, goes to \"flip\": \" 011[0] \"\n"
          "  step 2 (line 2): \"flip\" reads \"0\", writes \"1\", goes to \"step\": \" 011[1] \"\n"
          "  step 3 (line 3): \"step\" reads \"1\", moves left, goes to \"flip\": \" 01[1]1 \"\n");
  // One picture for each way the cases failed, of its first case.
  for (const char* picture : {"lazy.case1.svg", "lazy.case4.svg"})
    EXPECT_EQ(read_file(dir().path() / "out" / picture).substr(0, 5), "<?xml") << picture;
  EXPECT_FALSE(fs::exists(dir().path() / "out" / "lazy.case2.svg"));
  EXPECT_FALSE(fs::exists(dir().path() / "out" / "lazy.case3.svg"));
  EXPECT_EQ(read_file(dir().path() / "out" / "broken.txt"),
            "broken: malformed, not run: " + kBroken + "\n");
  EXPECT_EQ(read_file(dir().path() / "out" / "class" / "lazy.txt").substr(0, 31),
            "class/lazy: 1 of 4 cases passed");
  EXPECT_EQ(run.err, "");
  const ProgramRun again = grade({"--cases", "cases.txt", "--feedback", "out", "broken"});
  EXPECT_EQ(again.err,
            "turing-grade: out/broken.txt: the file is there already, and is not written over\n");
}

// A command file beside where it is looked for is named under the machine; a document is the
// reason the machine is not run.
TEST_F(GradeTest, AMisplacedOrNonTextCommandFileIsSaidSo) {
  fs::create_directories(dir().path() / "hidden");
  fs::create_directories(dir().path() / "word");
  dir().write("hidden/src.txt.txt", "00, ,#,h\n");
  dir().write("word/src.txt", "{\\rtf1\\ansi 00, ,#,h\\par}\n");
  EXPECT_EQ(grade({"hidden", "word"}).out,
            "hidden: unreadable, not run: cannot open hidden/src.txt: No such file or directory\n"
            "  hidden/src.txt: there is no such file, but there is \"hidden/src.txt.txt\"; rename "
            "it to \"src.txt\" (Windows hides the ending that it adds, so it showed as "
            "\"src.txt\")\n"
            "word: unreadable, not run: word/src.txt: the file is an RTF document, not plain text, "
            "so it is not read; save it as plain text (\".txt\" in the editor's Save As), or write "
            "it in a plain text editor such as Notepad\n");
}

// One run, a line a step: its command's line, the state, the letter read, what it did and the tape
// with the head in brackets; then how it ended and why. Up to 200 steps unless --steps says.
TEST_F(GradeTest, TraceShowsARunStepByStep) {
  EXPECT_EQ(grade({"--trace", "4", "--cases", "cases.txt", "lazy"}).out,
            "lazy case 4 \"0\":\n"
            "step 1 (line 1): \"00\" reads \" \", moves left, goes to \"flip\": \"[0] \"\n"
            "step 2 (line 2): \"flip\" reads \"0\", writes \"1\", goes to \"step\": \"[1] \"\n"
            "step 3 (line 3): \"step\" reads \"1\", moves left, goes to \"flip\": \"[1] \"\n"
            "got stuck after 3 steps, tape \"1\", head on cell 0\n"
            "  " +
                kLazyLeftEnd + "\n  " + kLazyStuck + "\n");
  fs::create_directories(dir().path() / "right");
  dir().write("right/src.txt", "00, ,>,00\n");
  const std::string runs_away = grade({"--trace=0", "--steps=2", "right"}).out;
  EXPECT_EQ(runs_away,
            "right:\n"
            "step 1 (line 1): \"00\" reads \" \", moves right, stays in \"00\": \" [ ]\"\n"
            "step 2 (line 1): \"00\" reads \" \", moves right, stays in \"00\": \"  [ ]\"\n"
            "still running at step 2, tape \"\", head on cell 2\n"
            "  shown up to 2 steps; --steps N shows more\n");
  EXPECT_EQ(grade({"--trace", "5", "--cases", "cases.txt", "lazy"}).err,
            "turing-grade: option --trace: there is no case 5, of 4\n");
}

// A cases file or a command file without a line feed is bounded: an endless one is not read for
// ever.
TEST_F(GradeTest, AnEndlessFileIsTooLarge) {
  if (std::getenv("TURING_RUNNER") != nullptr) GTEST_SKIP() << "no /dev/zero under Windows";
  const ProgramRun run = grade({"--cases", "/dev/zero", "flip"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err,
            "turing-grade: /dev/zero:1: the line is too large: a case takes less than 256 MiB\n");
  const ProgramRun machine = grade({"/dev/zero"});
  EXPECT_EQ(machine.exit_code, 1);
  EXPECT_EQ(machine.out,
            "/dev/zero: unreadable, not run: /dev/zero:1: the line is too large: a command takes "
            "less than 256 MiB\n");
}

// No byte of a machine's name adds a line, a row or a test point.
TEST_F(GradeTest, ANameCannotAddALine) {
  if (std::getenv("TURING_RUNNER") != nullptr) GTEST_SKIP() << "no line feed in a Windows name";
  const std::string name = "c\nok 99 - injected";
  fs::create_directories(dir().path() / name);
  dir().write(name + "/src.txt", "00, ,#,h\n");
  dir().write(name + "/input.txt", "\n");
  EXPECT_EQ(grade({"--format", "tap", name}).out,
            "TAP version 13\n1..1\nok 1 - c\\\\nok 99 - injected\n"
            "# halt after 1 step, tape \"\", head on cell 0\n"
            "# c\\nok 99 - injected/input.txt: no letters on any line, so the tape holds only the "
            "blank\n");
  EXPECT_EQ(grade({name}).out,
            "c\\nok 99 - injected: halted after 1 step, tape \"\", head on cell 0\n"
            "  c\\nok 99 - injected/input.txt: no letters on any line, so the tape holds only the "
            "blank\n");
}

// A name with * or ? that matched nothing comes as it is; it is said so.
TEST_F(GradeTest, APatternThatMatchesNothingIsSaidSo) {
  EXPECT_EQ(grade({"stud*", "fl?x"}).out,
            "stud*: unreadable, not run: no file or folder matches \"stud*\"\n"
            "fl?x: unreadable, not run: no file or folder matches \"fl?x\"\n");
}

// A list of machines, a path a line, adds to those on the command line, in its order; empty lines
// are passed over, and a list that names none, or cannot be read, is said.
TEST_F(GradeTest, AListNamesMoreMachines) {
  dir().write("class.txt", "lazy\r\n\nidle\n");
  EXPECT_EQ(grade({"--machines", "class.txt", "--cases", "cases.txt", "flip"}).out,
            grade({"--cases", "cases.txt", "flip", "lazy", "idle"}).out);
  dir().write("none.txt", "\n\n");
  const ProgramRun none = grade({"--machines", "none.txt"});
  EXPECT_EQ(none.err, "turing-grade: no machine given: the lists of machines name none\n");
  EXPECT_EQ(none.exit_code, 2);
  const ProgramRun missing = grade({"--machines=nowhere.txt", "flip"});
  EXPECT_EQ(
      missing.err,
      "turing-grade: option --machines: cannot open nowhere.txt: No such file or directory\n");
  EXPECT_EQ(missing.exit_code, 2);
}

// 0 when every case passed (without cases: every run halted or got stuck), 1 otherwise, 2 when
// the command line or the cases file cannot be used, with the reason on standard error.
TEST_F(GradeTest, TheExitStatusSaysWhetherEverythingPassed) {
  dir().write("bad.txt", "\" 1\" => \"0\"\n\"0\" => Never\n");
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  } cases[] = {
      {{"--cases", "cases.txt", "flip", "flip"}, 0, ""},
      {{"flip"}, 0, ""},
      {{"lazy"}, 0, ""},  // stuck is an ending, without cases
      {{"--cases", "cases.txt", "flip", "lazy"}, 1, ""},
      {{"--steps", "3", "flip"}, 1, ""},
      {{"--cells", "2", "flip"}, 0, ""},  // the tape never grows: it starts with 6 cells
      {{}, 2, "turing-grade: no machine given; see turing-grade --help\n"},
      {{"-x", "flip"}, 2, "turing-grade: unknown option \"-x\"; see turing-grade --help\n"},
      {{"--cases", "none.txt", "flip"},
       2,
       "turing-grade: cannot open none.txt: No such file or directory\n"},
      {{"--cases", "bad.txt", "flip"},
       2,
       "turing-grade: bad.txt:2: unknown outcome \"Never\": one of halt, stuck, never or limit, "
       "or the result in quotes\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = grade(c.arguments);
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(run.exit_code, c.status);
    EXPECT_EQ(run.err, c.err);
    if (c.status == 2) {
      EXPECT_EQ(run.out, "");
    }
  }
  // A directory cannot be opened on Windows, and cannot be read on Linux.
  const ProgramRun directory = grade({"--cases", "flip", "flip"});
  EXPECT_EQ(directory.exit_code, 2);
  EXPECT_EQ(directory.err.rfind("turing-grade: cannot ", 0), 0U) << directory.err;
  const ProgramRun help = grade({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("Usage: turing-grade [OPTIONS] MACHINE...\n", 0), 0U);
  EXPECT_EQ(grade({"--version"}).out, "turing-grade 1.0\n");
}

std::vector<std::string> example_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(TURING_EXAMPLES))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each example passes the cases that its cases.txt documents.
TEST(GradeExamplesTest, EveryExamplePassesItsCases) {
  for (const std::string& name : example_names()) {
    const std::string example = "examples/" + name;
    const ProgramRun run = run_grade(TURING_SOURCE, {"--cases", example + "/cases.txt", example});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(
        std::regex_match(run.out, std::regex(example + ": ([0-9]+) of \\1 cases? passed\n")))
        << run.out;
    EXPECT_EQ(run.err, "");
  }
}

// One display of turing's trace: the tape line and the head.
using Display = std::pair<std::string, std::size_t>;

// A tab-separated field's bytes: \t, \n, \r, \\ and \xNN stand for their byte.
std::string from_field(std::string_view field) {
  std::string bytes;
  for (std::size_t at = 0; at < field.size(); ++at) {
    if (field[at] != '\\') {
      bytes.push_back(field[at]);
      continue;
    }
    const char escape = field.at(++at);
    if (escape == 'x') {
      bytes.push_back(
          static_cast<char>(std::stoi(std::string(field.substr(at + 1, 2)), nullptr, 16)));
      at += 2;
    } else {
      bytes.push_back(escape == 't' ? '\t' : escape == 'n' ? '\n' : escape == 'r' ? '\r' : escape);
    }
  }
  return bytes;
}

// The fields of a tab-separated row, the empty ones included.
std::vector<std::string> columns_of(const std::string& row) {
  std::vector<std::string> columns(1);
  for (const char byte : row) {
    if (byte == '\t') {
      columns.emplace_back();
    } else {
      columns.back().push_back(byte);
    }
  }
  return columns;
}

// The displays of a trace after its count line, and whether it reported an undefined transition.
std::pair<std::vector<Display>, bool> displays_of(const std::string& trace) {
  const std::vector<std::string> lines = lines_of(trace);
  std::vector<Display> displays;
  bool undefined = false;
  for (std::size_t at = 1; at + 2 < lines.size(); at += 3) {
    if (lines[at].rfind("Error! Undefined transition", 0) == 0) {
      undefined = true;
      ++at;
    }
    if (at + 1 >= lines.size()) break;
    displays.emplace_back(lines[at], lines[at + 1].size() - 1);
  }
  return {displays, undefined};
}

// For random machines (commas as letters, odd bytes, CRLF files), each run's outcome, steps, head
// and tape are what turing's trace shows: the display after as many steps, and for a run that
// ended, the final display and the report of an undefined transition.
TEST(GradeAgreementTest, EveryRunEndsAsTuringsTraceShows) {
  std::mt19937 random(20261215);
  const ScratchDir dir;
  std::vector<std::string> machines;
  for (int machine = 0; machine < 150; ++machine) {
    const std::string name = std::string("m").append(std::to_string(machine));
    fs::create_directories(dir.path() / name);
    std::string src = random_machine(random);
    if (machine % 3 == 0) src = std::regex_replace(src, std::regex("\n"), "\r\n");
    dir.write(name + "/src.txt", src);
    dir.write(name + "/input.txt", std::string("ab ,\x80#\xff").substr(0, machine % 8) + "\n");
    machines.push_back(name);
  }
  // And one that goes on without a proof, to its bound.
  fs::create_directories(dir.path() / "counter");
  dir.write("counter/src.txt", kCounter);
  dir.write("counter/input.txt", kCounterTape);
  machines.emplace_back("counter");
  std::vector<std::string> arguments = {"--format", "tsv", "--steps", "150", "--cells", "40"};
  arguments.insert(arguments.end(), machines.begin(), machines.end());
  const ProgramRun graded = run_grade(dir.path(), arguments);
  std::vector<std::string> rows = lines_of(graded.out);
  ASSERT_EQ(rows.size(), machines.size() + 1) << graded.err;
  rows.erase(rows.begin());  // the header
  std::set<std::string> outcomes;
  for (std::size_t machine = 0; machine < machines.size(); ++machine) {
    SCOPED_TRACE(rows[machine]);
    const std::vector<std::string> columns = columns_of(rows[machine]);
    ASSERT_EQ(columns.size(), 13U);
    ASSERT_EQ(columns[0], machines[machine]);
    const std::string& outcome = columns[2];
    outcomes.insert(outcome);
    const std::size_t steps = std::stoul(columns[3]);
    const Display graded_end{from_field(columns[5]), std::stoul(columns[4])};

    // The trace of a machine that goes on is cut once it holds far more than the steps shown.
    const ProgramRun traced = run_program(dir.path() / machines[machine],
                                          {.output_bytes = 1 << 20, .input_at_end = true});
    const auto [displays, undefined] = displays_of(traced.out);
    ASSERT_EQ(undefined, outcome == "stuck") << traced.out.substr(0, 2000) << traced.err;
    if (outcome == "halt" || outcome == "stuck") {
      ASSERT_EQ(displays.size(), steps + 1);  // the final display after the steps' displays
      ASSERT_EQ(displays.back(), graded_end);
    } else {
      ASSERT_GE(displays.size(), steps);
      ASSERT_GT(steps, 0U);
      ASSERT_EQ(displays[steps - 1], graded_end);
    }
  }
  EXPECT_EQ(outcomes, (std::set<std::string>{"halt", "stuck", "never", "limit"}));
}

// The results come in the order of the machines and cases, whatever the number of threads.
TEST(GradeOrderTest, TheOutputIsTheSameOnAnyNumberOfThreads) {
  std::mt19937 random(15122026);
  const ScratchDir dir;
  std::vector<std::string> arguments = {"--format", "tsv", "--cases", "cases.txt"};
  std::string cases;
  for (int c = 0; c < 20; ++c)
    cases += in_quotes(std::string("ab ,\x80#\xff").substr(0, c % 8), kWhole) + " => halt\n";
  dir.write("cases.txt", cases);
  for (int machine = 0; machine < 30; ++machine) {
    const std::string name = std::string("m").append(std::to_string(machine));
    fs::create_directories(dir.path() / name);
    dir.write(name + "/src.txt", random_machine(random));
    arguments.push_back(name);
  }
  const ProgramRun one = run_grade(dir.path(), [&] {
    auto with = arguments;
    with.insert(with.begin(), "-j1");
    return with;
  }());
  EXPECT_EQ(lines_of(one.out).size(), 601U);
  for (const char* jobs : {"-j2", "-j7"}) {
    auto with = arguments;
    with.insert(with.begin(), jobs);
    EXPECT_EQ(run_grade(dir.path(), with).out, one.out) << jobs;
  }
}

// The five-state busy beaver champion halts after 94,353,740 steps with 4,098 ones: neither the
// step bound nor a proof that it never halts stops it first.
// With leaps and without (--no-leaps), the same run: its steps, head and 4,098 ones.
TEST(GradeChampionTest, TheBusyBeaverChampionHalts) {
  const ScratchDir dir;
  dir.write("src.txt", read_file(fs::path(TURING_SOURCE) / "bench" / "busy_beaver_champion.txt"));
  dir.write("input.txt", std::string(13000, ' ') + "\n");
  for (const std::vector<std::string>& leaps : {std::vector<std::string>{}, {"--no-leaps"}}) {
    SCOPED_TRACE(leaps.empty() ? "with leaps" : "without leaps");
    std::vector<std::string> arguments = {"--format", "tsv", "--steps", "100000000", "."};
    arguments.insert(arguments.begin(), leaps.begin(), leaps.end());
    const ProgramRun run = run_grade(dir.path(), arguments);
    const std::vector<std::string> rows = lines_of(run.out);
    ASSERT_EQ(rows.size(), 2U) << run.err;
    const std::vector<std::string> columns = columns_of(rows[1]);
    ASSERT_EQ(columns.size(), 13U);
    EXPECT_EQ(columns[2], "halt");
    EXPECT_EQ(columns[3], "94353740");
    EXPECT_EQ(columns[4], "757");
    EXPECT_EQ(std::count(columns[5].begin(), columns[5].end(), '1'), 4098);
  }
}

// Sweeps that halt, meet the left end, grow the tape and run into the bounds on steps (between
// the two steps of a rewrite) and cells end alike with leaps and without.
TEST(GradeLeapsTest, ARunEndsAlikeWithoutLeaps) {
  const ScratchDir dir;
  // Sweeps left to the mark, rewrites a run of a as b going right, and halts past the end.
  dir.write("rewrite.txt",
            "00, ,<,l\nl,a,<,l\nl,b,<,l\nl,x,>,w\nw,a,b,m\nm,b,>,w\nw,b,>,w\nw, ,>,g\ng, ,#,h\n");
  dir.write("grow.txt", "00, ,>,g\ng, ,>,g\n");
  dir.write("cases.txt",
            "\"xaaaa\" => \"xbbbb\"\n"
            "\"aaaa\" => stuck \"aaaa\"\n"
            "\"xaaaaaaaaaaaaaaaaaaaaaaaa\" => \"xbbbbbbbbbbbbbbbbbbbbbbbb\"\n");
  const std::string left_end =
      "rewrite.txt:2: command 2 moves left from cell 0, the left end of the tape, so the head "
      "stays where it is (the tape never grows to the left), and the machine never finds a blank "
      "in front of the input; on the tape \"aaaa\" it could stop at cell 0 instead, or mark where "
      "it begins before it walks left\\nrewrite.txt: the machine never "
      "halts: after step 18 it has the same state, head and tape as after step 17, so it repeats "
      "that step for ever, with the command on line 2 (the state \"l\")";
  const std::string further_right =
      "grow.txt: the machine never halts: after step 3 it is in the same state as after step 2, "
      "with the head 1 cell further right on a blank just added to the tape, and it never went "
      "back left of where it was then, so it repeats that step further right for ever, with the "
      "command on line 2 (the state \"g\")";
  const std::string expected =
      "machine\tcase\toutcome\tsteps\thead\ttape\tverdict\treason\tname\tvisibility\tpoints\tscore"
      "\tpossible\n"
      "rewrite.txt\t1\thalt\t16\t6\txbbbb  \tpass\t\t\tvisible\t1\t1\t3\n"
      "rewrite.txt\t2\tnever\t18\t0\taaaa \tfail\t" +
      left_end +
      "\t\tvisible\t1\t1\t3\n"
      "rewrite.txt\t3\tlimit\t71\t23\txbbbbbbbbbbbbbbbbbbbbbbba \tfail\t\t\tvisible\t1\t1\t3\n"
      "grow.txt\t1\tnever\t3\t8\txaaaa    \tfail\t" +
      further_right +
      "\t\tvisible\t1\t0\t3\n"
      "grow.txt\t2\tnever\t3\t7\taaaa    \tfail\t" +
      further_right +
      "\t\tvisible\t1\t0\t3\n"
      "grow.txt\t3\tlimit\t2\t27\txaaaaaaaaaaaaaaaaaaaaaaaa   \tfail\t\t\tvisible\t1\t0\t3\n";
  for (const std::vector<std::string>& leaps : {std::vector<std::string>{}, {"--no-leaps"}}) {
    SCOPED_TRACE(leaps.empty() ? "with leaps" : "without leaps");
    std::vector<std::string> arguments = {"--format",    "tsv",     "--steps", "71",
                                          "--cells",     "28",      "--cases", "cases.txt",
                                          "rewrite.txt", "grow.txt"};
    arguments.insert(arguments.begin(), leaps.begin(), leaps.end());
    const ProgramRun run = run_grade(dir.path(), arguments);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.exit_code, 1);
  }
}

}  // namespace
