// The wording of turing-grade's table and TAP: the cases a reason is about, where long tapes
// differ, a name's carriage return, and where a machine's notes stand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/grade_folder.h"
#include "tests/program.h"
#include "tests/scratch.h"

namespace {

class GradeFormatsTest : public GradeFolderTest {};

// A reason is said once for the cases it is about, named as ranges of consecutive numbers: a case
// that passed between two that failed breaks the range.
TEST_F(GradeFormatsTest, AReasonNamesTheCasesItIsAboutAsRanges) {
  // Stuck at once on every tape, for the same reason: its head starts on the blank after the tape.
  machine("stuck", "00,a,#,h\n");
  const struct {
    std::string cases;
    std::string out;
  } cases[] = {
      {"\"1\" => halt\n\"2\" => stuck\n\"3\" => halt\n",
       "stuck: 1 of 3 cases passed\n"
       "  cases 1 and 3 failed alike, for example case 1 \"1\": expected it to halt, but it got "
       "stuck at the start"
       ", tape \"1\"\n"
       "  cases 1 and 3: stuck/src.txt: the state \"00\" has commands only for the letter \"a\", "
       "none for \" \" (the blank)\n"},
      {"\"1\" => stuck\n\"2\" => halt\n",
       "stuck: 1 of 2 cases passed\n"
       "  case 2 \"2\": expected it to halt, but it got stuck at the start, tape \"2\"\n"
       "  case 2: stuck/src.txt: the state \"00\" has commands only for the letter \"a\", none for "
       "\" \" (the blank)\n"},
      {"\"1\" => halt\n\"2\" => halt\n\"3\" => stuck\n\"4\" => halt\n",
       "stuck: 1 of 4 cases passed\n"
       "  cases 1-2 and 4 failed alike, for example case 1 \"1\": expected it to halt, but it got "
       "stuck at the start"
       ", tape \"1\"\n"
       "  cases 1-2 and 4: stuck/src.txt: the state \"00\" has commands only for the letter \"a\", "
       "none for \" \" (the blank)\n"},
      {"\"1\" => halt\n\"2\" => stuck\n\"3\" => halt\n\"4\" => stuck\n\"5\" => halt\n"
       "\"6\" => halt\n\"7\" => halt\n",
       "stuck: 2 of 7 cases passed\n"
       "  cases 1, 3 and 5-7 failed alike, for example case 1 \"1\": expected it to halt, but it "
       "got stuck at the start"
       ", tape \"1\"\n"
       "  cases 1, 3 and 5-7: stuck/src.txt: the state \"00\" has commands only for the letter "
       "\"a\", none for \" \" (the blank)\n"},
      {"\"1\" => stuck\n\"2\" => halt\n\"3\" => halt\n\"4\" => halt\n",
       "stuck: 1 of 4 cases passed\n"
       "  cases 2-4 failed alike, for example case 2 \"2\": expected it to halt, but it got stuck "
       "at the start"
       ", tape \"2\"\n"
       "  cases 2-4: stuck/src.txt: the state \"00\" has commands only for the letter \"a\", none "
       "for \" \" (the blank)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cases);
    dir().write("cases.txt", c.cases);
    const ProgramRun run = grade({"--cases", "cases.txt", "stuck"});
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.exit_code, 1);
  }
}

// Reasons of one kind that differ only in their numbers are one cause, shown for its first case:
// runs that hit the left end alike but are proven never to halt after different steps, and that
// failed alike, are said together.
TEST_F(GradeFormatsTest, ReasonsThatDifferOnlyInTheirNumbersAreOneCause) {
  // Walks left to the mark at the left end (and past it: the note), then right to the "b", where it
  // steps to and fro for ever. The note quotes only the first 40 letters of the tape, so it reads
  // the same for each of these, while the step where a proof is found differs. The last command,
  // which halts, never applies.
  machine("bounce",
          "00, ,<,l\nl,a,<,l\nl,b,<,l\nl,m,<,r\nr,m,>,r\nr,a,>,r\nr,b,<,q\nq,a,>,r\nq,x,#,q\n");
  dir().write("cases.txt",
              "\"maaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab\" => halt\n"
              "\"ab\" => never\n"
              "\"maaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab\" => halt\n"
              "\"maaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab\" => halt\n");
  // The tape of the first case, shortened.
  const std::string left_end =
      "bounce/src.txt:4: command 4 moves left from cell 0, the left end of the tape, so the head "
      "stays where it is (the tape never grows to the left), and the machine never finds a blank "
      "in front of the input; on the tape \"m" +
      std::string(39, 'a') +
      "\"... it could stop at cell 0 instead, or mark where it begins "
      "before it walks left\n";
  const std::string shown =
      "  cases 1 and 3-4, shown for case 1 \"maaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab\": ";
  const ProgramRun run = grade({"--cases", "cases.txt", "bounce"});
  EXPECT_EQ(
      run.out,
      "bounce: 1 of 4 cases passed\n"
      "  cases 1 and 3-4 failed alike, for example case 1 "
      "\"maaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab\": expected it to halt, but it never halts: "
      "proven at step 99, tape \"maaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab\"\n" +
          shown + left_end + shown +
          "bounce/src.txt: the machine never halts: after step 99 it has the same state, "
          "head and tape as after step 97, so it repeats those 2 steps for ever, with the "
          "commands on lines 7 and 8 (the states \"r\" and \"q\")\n");
}

// 120 letters, each the last digit of its number from 0.
const std::string kDigits =
    "012345678901234567890123456789012345678901234567890123456789"
    "012345678901234567890123456789012345678901234567890123456789";

// Those letters with the one at that index from 0 an "x".
std::string with_x_at(std::size_t at) {
  std::string tape = kDigits;
  tape[at] = 'x';
  return tape;
}

// Where either tape is too long to show whole, both are shown around the first letter that
// differs, from 10 letters before it, with the numbers of the letters shown.
TEST_F(GradeFormatsTest, LongTapesAreShownAroundTheirFirstDifference) {
  // Halts at once: the result is the case's tape.
  machine("idle", "00, ,#,h\n");
  const struct {
    std::string input;
    std::string result;
    std::string failure;
  } cases[] = {
      {kDigits, with_x_at(40),
       "case 1 \"012345678901234567890123456789012345678901234567890123456789\"... (120 bytes): "
       "expected it to halt with ...\"0123456789x12345678901234567890123456789\"... (letters 31-70 "
       "of 120), "
       "but it halted after 1 step, tape ...\"0123456789012345678901234567890123456789\"... "
       "(letters "
       "31-70 of 120); the tapes differ from letter 41"},
      {kDigits, with_x_at(4),
       "case 1 \"012345678901234567890123456789012345678901234567890123456789\"... (120 bytes): "
       "expected it to halt with \"0123x56789012345678901234567890123456789\"... (letters 1-40 of "
       "120), but "
       "it halted after 1 step"
       ", tape \"0123456789012345678901234567890123456789\"... (letters 1-40 of "
       "120); the tapes differ from letter 5"},
      {kDigits, with_x_at(11),
       "case 1 \"012345678901234567890123456789012345678901234567890123456789\"... (120 bytes): "
       "expected it to halt with ...\"1234567890x23456789012345678901234567890\"... (letters 2-41 "
       "of 120), "
       "but it "
       "halted after 1 step, tape ...\"1234567890123456789012345678901234567890\"... (letters 2-41 "
       "of "
       "120); the tapes differ from letter 12"},
      {kDigits, with_x_at(115),
       "case 1 \"012345678901234567890123456789012345678901234567890123456789\"... (120 bytes): "
       "expected it to halt with ...\"5678901234x6789\" (letters 106-120 of 120), but it halted "
       "after 1 step, "
       "tape "
       "...\"567890123456789\" (letters 106-120 of 120); the tapes differ from letter 116"},
      // One tape the start of the other: they differ from the letter after the shorter one, and
      // the hints say by how many letters.
      {kDigits.substr(0, 65), kDigits.substr(0, 70),
       "case 1 \"012345678901234567890123456789012345678901234567890123456789\"... (65 bytes): "
       "expected it to halt with ...\"567890123456789\" (letters 56-70 of 70), but it halted after "
       "1 step, "
       "tape "
       "...\"5678901234\" (letters 56-65 of 65); the tapes differ from letter 66\n"
       "  case 1: the result has 5 letters too few"},
      {kDigits.substr(0, 70), kDigits.substr(0, 65),
       "case 1 \"012345678901234567890123456789012345678901234567890123456789\"... (70 bytes): "
       "expected it to halt with ...\"5678901234\" (letters 56-65 of 65), but it halted after 1 "
       "step, tape "
       "...\"567890123456789\" (letters 56-70 of 70); the tapes differ from letter 66\n"
       "  case 1: the result is the expected one with the letters \"56789\" left after it"},
      {kDigits, kDigits.substr(0, 60) + "x",
       "case 1 \"012345678901234567890123456789012345678901234567890123456789\"... (120 bytes): "
       "expected it to halt with ...\"0123456789x\" (letters 51-61 of 61), but it halted after 1 "
       "step, tape "
       "...\"0123456789012345678901234567890123456789\"... (letters 51-90 of 120); the tapes "
       "differ from letter 61\n"
       "  case 1: the result has 59 letters too many"},
      // Tapes short enough are shown whole.
      {kDigits.substr(0, 60), kDigits.substr(0, 59) + "x",
       "case 1 \"012345678901234567890123456789012345678901234567890123456789\": expected it to "
       "halt with "
       "\"01234567890123456789012345678901234567890123456789012345678x\", but it halted after 1 "
       "step, "
       "tape \"012345678901234567890123456789012345678901234567890123456789\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    dir().write("cases.txt", "\"" + c.input + "\" => \"" + c.result + "\"\n");
    const ProgramRun run = grade({"--cases", "cases.txt", "idle"});
    EXPECT_EQ(run.out, "idle: 0 of 1 case passed\n  " + c.failure + "\n");
  }
}

// A carriage return in a machine's name would end a line for a terminal or a TAP reader: it is
// shown as \r in the table and in every TAP line.
TEST_F(GradeFormatsTest, ACarriageReturnInANameIsShownEscaped) {
  if (std::getenv("TURING_RUNNER") != nullptr)
    GTEST_SKIP() << "no carriage return in a Windows name";
  const std::string name = "c\rd";
  machine(name, "00, ,#,h\n");
  dir().write(name + "/input.txt", "\n");
  EXPECT_EQ(grade({name}).out,
            "c\\rd: halted after 1 step, tape \"\", head on cell 0\n"
            "  c\\rd/input.txt: no letters on any line, so the tape holds only the blank\n");
  EXPECT_EQ(grade({"--format", "tap", name}).out,
            "TAP version 13\n1..1\nok 1 - c\\\\rd\n"
            "# halt after 1 step, tape \"\", head on cell 0\n"
            "# c\\rd/input.txt: no letters on any line, so the tape holds only the blank\n");
  dir().write("cases.txt", "\"a\" => halt\n\"b\" => stuck\n");
  EXPECT_EQ(grade({"--format", "tap", "--cases", "cases.txt", name}).out,
            "TAP version 13\n1..2\nok 1 - c\\\\rd case 1 \"a\"\n"
            "not ok 2 - c\\\\rd case 2 \"b\"\n"
            "# expected stuck, got halt after 1 step, tape \"b\"\n");
  EXPECT_EQ(grade({"--cases", "cases.txt", name}).out,
            "c\\rd: 1 of 2 cases passed\n"
            "  case 2 \"b\": expected it to get stuck, but it halted after 1 step, tape \"b\"\n");
}

// What turing says of a machine before its run is the same for every case: TAP has it once, under
// the machine's first test point, whether that one passed or failed.
TEST_F(GradeFormatsTest, TapHasAMachinesNotesOnlyUnderItsFirstTestPoint) {
  machine("notes", "00, ,#,h\nzz,a,b,h\n");
  const std::string notes =
      "# notes/src.txt:2: command 2 goes to the state \"h\", which has no commands: the machine "
      "would stop there with an undefined transition, and only the write letter \"#\" halts it\n"
      "# notes/src.txt:2: command 2 has the state \"zz\", which the machine never gets to: no "
      "command that it can carry out from the start goes there\n";
  dir().write("cases.txt", "\"a\" => halt\n\"b\" => stuck\n\"c\" => halt\n");
  EXPECT_EQ(grade({"--format", "tap", "--cases", "cases.txt", "notes", "notes"}).out,
            "TAP version 13\n1..6\n"
            "ok 1 - notes case 1 \"a\"\n" +
                notes +
                "not ok 2 - notes case 2 \"b\"\n"
                "# expected stuck, got halt after 1 step, tape \"b\"\n"
                "ok 3 - notes case 3 \"c\"\n"
                "ok 4 - notes case 1 \"a\"\n" +
                notes +
                "not ok 5 - notes case 2 \"b\"\n"
                "# expected stuck, got halt after 1 step, tape \"b\"\n"
                "ok 6 - notes case 3 \"c\"\n");
  dir().write("cases.txt", "\"a\" => stuck\n\"b\" => stuck\n");
  EXPECT_EQ(grade({"--format", "tap", "--cases", "cases.txt", "notes"}).out,
            "TAP version 13\n1..2\n"
            "not ok 1 - notes case 1 \"a\"\n"
            "# expected stuck, got halt after 1 step, tape \"a\"\n" +
                notes +
                "not ok 2 - notes case 2 \"b\"\n"
                "# expected stuck, got halt after 1 step, tape \"b\"\n");
}

}  // namespace
