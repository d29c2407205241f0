// turing-grade's hints at a wrong result: a case that differs, letters left around the expected
// result, letters too many or too few, and the step after which the expected result stood on the
// tape; in every format, where the reasons go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/grade_folder.h"
#include "tests/program.h"
#include "tests/scratch.h"

namespace {

class GradeHintsTest : public GradeFolderTest {};

// Halts at once, on the blank after the tape: the result is the case's tape.
constexpr const char* kIdle = "00, ,#,h\n";

// Each hint is said only where it is true, and a line that several cases share is said once for
// them all: "1 letter too many" in every case where it is so.
TEST_F(GradeHintsTest, AWrongResultIsSaidAsHowItDiffersFromTheExpectedOne) {
  machine("idle", kIdle);
  dir().write("cases.txt",
              "\"y\" => \"Y\"\n"         // 1: only the case differs
              "\"aN\" => \"N\"\n"        // 2: a letter before it
              "\"Nbc\" => \"N\"\n"       // 3: letters after it
              "\"aNb\" => \"N\"\n"       // 4: before and after
              "\"xyz\" => \"ab\"\n"      // 5: a letter too many
              "\"yes\" => \"YE\"\n"      // 6: not only the case, as the lengths differ
              "\"x\" => \"abc\"\n"       // 7: letters too few
              "\"abc\" => \"\"\n"        // 8: none is expected
              "\"no\" => \"on\"\n"       // 9: the same length, other letters: no hint
              "\"ok\" => \"ok\"\n"       // 10: passes
              "\"ok\" => stuck \"o\"\n"  // 11: another outcome: no hint
              "\"ok\" => halt\n");       // 12: no result expected
  const ProgramRun run = grade({"--cases", "cases.txt", "idle"});
  EXPECT_EQ(
      run.out,
      "idle: 2 of 12 cases passed\n"
      "  case 1 \"y\": expected it to halt with \"Y\", but it halted after 1 step, tape \"y\"\n"
      "  case 2 \"aN\": expected it to halt with \"N\", but it halted after 1 step, tape \"aN\"\n"
      "  case 3 \"Nbc\": expected it to halt with \"N\", but it halted after 1 step, tape \"Nbc\"\n"
      "  case 4 \"aNb\": expected it to halt with \"N\", but it halted after 1 step, tape \"aNb\"\n"
      "  cases 5-6 failed alike, for example case 5 \"xyz\": expected it to halt with \"ab\", but "
      "it halted after 1 step"
      ", tape \"xyz\"\n"
      "  case 7 \"x\": expected it to halt with \"abc\", but it halted after 1 step, tape \"x\"\n"
      "  case 8 \"abc\": expected it to halt with \"\", but it halted after 1 step, tape \"abc\"\n"
      "  case 9 \"no\": expected it to halt with \"on\", but it halted after 1 step, tape \"no\"\n"
      "  case 11 \"ok\": expected it to get stuck with \"o\", but it halted after 1 step, tape "
      "\"ok\"\n"
      "  case 1: the result differs from the expected one only in upper and lower case\n"
      "  case 2: the result is the expected one with the letter \"a\" left before it\n"
      "  case 3: the result is the expected one with the letters \"bc\" left after it\n"
      "  case 4: the result is the expected one with the letter \"a\" left before it and "
      "the letter \"b\" after it\n"
      "  cases 5-6: the result has 1 letter too many\n"
      "  case 7: the result has 2 letters too few\n"
      "  case 8: the result has 3 letters too many\n");
  EXPECT_EQ(run.exit_code, 1);
}

// Where the expected result stood on the tape and the machine went on, the hint names the last
// step after which it stood and the line of the command that went on from there.
TEST_F(GradeHintsTest, TheStepAfterWhichTheExpectedResultStoodIsNamed) {
  // Writes Y over the letter, steps right and writes N beside it.
  machine("eager", "00, ,<,s\ns,a,Y,t\nt,Y,>,u\nu, ,N,v\nv,N,#,v\n");
  // Writes x on the blank after the tape at once.
  machine("marks", "00, ,x,h\nh,x,#,h\n");
  const struct {
    std::string machine;
    std::string out;
  } cases[] = {
      {"eager",
       "eager: 0 of 1 case passed\n"
       "  case 1 \"a\": expected it to halt with \"Y\", but it halted after 5 steps, tape \"YN\"\n"
       "  case 1: the result is the expected one with the letter \"N\" left after it\n"
       "  case 1: the expected result was on the tape after step 3, but the machine went on, "
       "with the command on line 4\n"},
      {"marks",
       "marks: 0 of 1 case passed\n"
       "  case 1 \"a\": expected it to halt with \"Y\", but it halted after 2 steps, tape \"ax\"\n"
       "  case 1: the result has 1 letter too many\n"},
  };
  dir().write("cases.txt", "\"a\" => \"Y\"\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.machine);
    EXPECT_EQ(grade({"--cases", "cases.txt", c.machine}).out, c.out);
  }
  // From the tape it starts on: the expected result stood there before the first step.
  dir().write("start.txt", "\"a\" => \"a\"\n");
  EXPECT_EQ(
      grade({"--cases", "start.txt", "marks"}).out,
      "marks: 0 of 1 case passed\n"
      "  case 1 \"a\": expected it to halt with \"a\", but it halted after 2 steps, tape \"ax\"\n"
      "  case 1: the result is the expected one with the letter \"x\" left after it\n"
      "  case 1: the expected result was on the tape at the start, but the machine went on, "
      "with the command on line 1\n");
  // An erased letter makes the expected result, blank inside, stand; a letter written over its
  // first letter ends it.
  machine("erases", "00, ,<,l\nl,b,<,l\nl,x, ,e\ne, ,<,e\ne,a,c,h\nh,c,#,h\n");
  dir().write("blank.txt", "\"axb\" => \"a b\"\n");
  EXPECT_EQ(grade({"--cases", "blank.txt", "erases"}).out,
            "erases: 0 of 1 case passed\n"
            "  case 1 \"axb\": expected it to halt with \"a b\", but it halted after 6 steps, tape "
            "\"c b\"\n"
            "  case 1: the expected result was on the tape after step 4, but the machine went on, "
            "with the command on line 5\n");
}

// A run proven never to halt is watched again to its proof, not past it: the round of the loop
// that the notes go on for to name it is no step of the graded run.
TEST_F(GradeHintsTest, AStepAfterTheProofIsNotNamed) {
  // Writes N over the letter, then Y and N in turn for ever; its halt never applies.
  machine("flicker", "00, ,<,s\ns,a,N,l\nl,N,Y,l\nl,Y,N,l\nl,x,#,l\n");
  dir().write("cases.txt", "\"a\" => never \"N\"\n");
  EXPECT_EQ(grade({"--cases", "cases.txt", "flicker"}).out,
            "flicker: 0 of 1 case passed\n"
            "  case 1 \"a\": expected it never to halt with \"N\", but it never halts: proven at "
            "step 19, tape \"Y\"\n"
            "  case 1: the expected result was on the tape after step 18, but the machine went "
            "on, with the command on line 3\n"
            "  case 1: flicker/src.txt: the machine never halts: after step 19 it has the same "
            "state, head and tape as after step 17, so it repeats those 2 steps for ever, with the "
            "commands on lines 3 and 4 (the state \"l\")\n");
}

// Every format says the hints where it says the reasons: TSV and CSV in the reason column, the
// gradebook beside the first failing case, TAP as comments, the feedback file among what to fix.
TEST_F(GradeHintsTest, EveryFormatSaysTheHintsWhereTheReasonsGo) {
  machine("eager", "00, ,<,s\ns,a,Y,t\nt,Y,>,u\nu, ,N,v\nv,N,#,v\n");
  dir().write("cases.txt", "\"a\" => \"Y\"\n");
  const std::string after = "the result is the expected one with the letter \"N\" left after it";
  const std::string stood =
      "the expected result was on the tape after step 3, but the machine went on, with the "
      "command on line 4";
  const std::string csv_after =
      R"(the result is the expected one with the letter ""N"" left after it)";
  const struct {
    std::string format;
    std::string out;
  } cases[] = {
      {"tsv",
       "machine\tcase\toutcome\tsteps\thead\ttape\tverdict\treason\tname\tvisibility\tpoints\tscore"
       "\tpossible\n"
       "eager\t1\thalt\t5\t1\tYN\tfail\t" +
           after + "\\n" + stood + "\t\tvisible\t1\t0\t1\n"},
      {"csv",
       "machine,case,outcome,steps,head,tape,verdict,reason,name,visibility,points,score,possible\n"
       "eager,1,halt,5,1,YN,fail,\"" +
           csv_after + "\n" + stood + "\",,visible,1,0,1\n"},
      {"gradebook",
       "student,machine,score,possible,passed,cases,first failing case,reason\n"
       "eager,eager,0,1,0,1,\"case 1 \"\"a\"\": expected halt \"\"Y\"\", got halt after 5 steps, "
       "tape "
       "\"\"YN\"\"\",\"" +
           csv_after + "\n" + stood + "\"\n"},
      {"tap",
       "TAP version 13\n1..1\nnot ok 1 - eager case 1 \"a\"\n"
       "# expected halt \"Y\", got halt after 5 steps, tape \"YN\"\n"
       "# " +
           after + "\n# " + stood + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(grade({"--format", c.format, "--cases", "cases.txt", "eager"}).out, c.out);
  }
  grade({"--cases", "cases.txt", "--feedback", "out", "eager"});
  EXPECT_EQ(read_file(dir().path() / "out" / "eager.txt"),
            "eager: 0 of 1 case passed\n"
            "\n"
            "What to fix:\n"
            "  case 1: " +
                after + "\n  case 1: " + stood +
                "\n"
                "\n"
                "The cases that failed:\n"
                "  case 1 \"a\": expected it to halt with \"Y\", but it halted after 5 steps, tape "
                "\"YN\"\n"
                "  picture: eager.case1.svg\n"
                "\n"
                "The first steps of case 1 \"a\":\n"
                "  step 1 (line 1): \"00\" reads \" \", moves left, goes to \"s\": \"[a] \"\n"
                "  step 2 (line 2): \"s\" reads \"a\", writes \"Y\", goes to \"t\": \"[Y] \"\n"
                "  step 3 (line 3): \"t\" reads \"Y\", moves right, goes to \"u\": \"Y[ ]\"\n"
                "  step 4 (line 4): \"u\" reads \" \", writes \"N\", goes to \"v\": \"Y[N]\"\n"
                "  step 5 (line 5): \"v\" reads \"N\", halts in \"v\": \"Y[N]\"\n");
}

}  // namespace
