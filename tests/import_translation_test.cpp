// The readers of the formats, each into the foreign machine, and the translation of one small
// machine, written out in full.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "import/foreign_machine.h"
#include "import/formats.h"

namespace {

using foreign::Move;

// Each `*` leaves its field empty: in the read field the rule matches whatever stands there, in
// the write field it keeps the letter, and in the state field it keeps the state. The `!` adds
// nothing to the rule that is checked here.
TEST(ImportReadersTest, FiveFieldLinesKeepWildcardsBreakpointsAndHaltingStates) {
  const foreign::Machine machine =
      foreign::read_five_field("; a comment\n0 * _ l halt-reject !\n\n0 1 * r *  ; again\n");
  ASSERT_EQ(machine.rules.size(), 2U);
  const foreign::Rule& first = machine.rules[0];
  EXPECT_EQ(first.state, "0");
  EXPECT_EQ(first.read, std::nullopt);
  EXPECT_EQ(first.write, '_');
  EXPECT_EQ(first.move, Move::kLeft);
  EXPECT_EQ(first.next, "halt-reject");
  EXPECT_EQ(first.line, 2U);
  const foreign::Rule& second = machine.rules[1];
  EXPECT_EQ(second.read, '1');
  EXPECT_EQ(second.write, std::nullopt);
  EXPECT_EQ(second.move, Move::kRight);
  EXPECT_EQ(second.next, std::nullopt);
  EXPECT_EQ(second.line, 4U);
  EXPECT_EQ(machine.start, "0");
  EXPECT_EQ(machine.blank, '_');
  // The wildcard rule comes first in the text and would also take a "1" in state "0", so the
  // machine has to carry which of the two rules wins.
  EXPECT_EQ(machine.precedence, foreign::Precedence::kExactFirst);
  // No rule starts from this state; it is known only as the target of the first rule, and its name
  // makes it a rejecting one.
  ASSERT_EQ(machine.halting_states.size(), 1U);
  EXPECT_EQ(machine.halting_states[0].name, "halt-reject");
  EXPECT_FALSE(machine.halting_states[0].accepts);
}

// A rule here is a pair of lines, state and letter read, then next state, letter written and move,
// with the blanks around the commas dropped. The header lines and the `//` line make no rules.
TEST(ImportReadersTest, TwoLineRulesStopAndAcceptInTheirAcceptingStates) {
  const foreign::Machine machine =
      foreign::read_two_line("name: x\ninit: q0\naccept: q1, q2\n// rules\nq0,1\nq1 , _ , -\n");
  ASSERT_EQ(machine.rules.size(), 1U);
  const foreign::Rule& rule = machine.rules[0];
  EXPECT_EQ(rule.state, "q0");
  EXPECT_EQ(rule.read, '1');
  EXPECT_EQ(rule.write, '_');
  EXPECT_EQ(rule.move, Move::kStay);
  EXPECT_EQ(rule.next, "q1");
  // A pair is known by its first line: "q0,1" is the fifth line of the text.
  EXPECT_EQ(rule.line, 5U);
  EXPECT_EQ(machine.start, "q0");
  EXPECT_EQ(machine.accepting_states, (std::vector<std::string>{"q1", "q2"}));
  // Accepting states are kept apart from halting ones: reaching "q1" does not end the run by
  // itself, so the list of halting states stays empty.
  EXPECT_TRUE(machine.halting_states.empty());
}

// Groups between underscores are the states A, B and so on, and the triples in a group are for the
// letters 0, 1 in that order. So rules[1] is A reading "1", and rules[2] is B reading "0". The
// blanks in front are skipped.
TEST(ImportReadersTest, TheBusyBeaverTextHaltsOnDashesAndOnStatesWithoutAGroup) {
  const foreign::Machine machine = foreign::read_busy_beaver("  1RB0LZ_---1LA\n");
  ASSERT_EQ(machine.rules.size(), 4U);
  EXPECT_EQ(machine.rules[1].state, "A");
  EXPECT_EQ(machine.rules[1].read, '1');
  EXPECT_EQ(machine.rules[1].write, '0');
  EXPECT_EQ(machine.rules[1].move, Move::kLeft);
  EXPECT_EQ(machine.rules[1].next, "Z");
  // The dashes still make a rule, one that halts and writes nothing, so it keeps its place and the
  // triple after it is still B's for "1".
  EXPECT_TRUE(machine.rules[2].halts);
  EXPECT_EQ(machine.rules[2].write, std::nullopt);
  EXPECT_EQ(machine.rules[2].state, "B");
  EXPECT_EQ(machine.blank, '0');
  // There are groups for A and B only, so "Z", which a rule goes to, can only be a halt.
  ASSERT_EQ(machine.halting_states.size(), 1U);
  EXPECT_EQ(machine.halting_states[0].name, "Z");
  EXPECT_TRUE(machine.halting_states[0].accepts);
}

// The file name f.txt gives no hint, so the text alone decides. An `init:` line makes the text
// two-line even below a line that would pass as a five-field rule, commas among five fields do
// not, and an empty text falls back to five-field.
TEST(ImportReadersTest, TheFormatIsGuessedFromTheText) {
  struct Case {
    const char* text;
    const char* format;
  };
  // Each element names its type because a range-for cannot deduce a list from bare braces.
  for (const Case& c : {
           Case{"; comment\n0 , , r 0\n", "five-field"},
           Case{"q0,1\nq0,1,>\n", "two-line"},
           Case{"0 1 1 r 0\ninit: q\n", "two-line"},
           Case{"1RB1LB_1LA---\n", "busy-beaver"},
           Case{"", "five-field"},
       }) {
    EXPECT_EQ(foreign::guessed_format("f.txt", c.text).name, c.format) << c.text;
  }
}

// A write and a move, a halt without a write, the start on the right marker, and the end.
TEST(ImportTranslationTest, ASmallMachineIsTranslatedInFull) {
  // One state, A: on "0" it writes "1", moves right and goes to Z, which has no group; on "1" it
  // halts.
  foreign::Machine machine = foreign::read_busy_beaver("1RZ---\n");
  // The reader gets the text alone, so the format, the file and the input are filled in here; the
  // first two appear in the translation's first line, the input in input.txt.
  machine.format = "busy-beaver compact text";
  machine.file = "tiny.txt";
  machine.input = "1";
  const foreign::Translation translation = foreign::translate(machine);
  EXPECT_EQ(translation.input, "[1\n");
  EXPECT_TRUE(translation.notes.empty());
  // On the tape "[1", the head starts on the blank after the input, writes "]" there, walks back
  // to "[" and steps onto the "1" in state 00. That halts: the end walks right to "]", erases it,
  // walks left, erases "[" and stops on that cell. State 00 can serve both as the start and as A,
  // since A's own blank is written "0" and never " ". No command for A on "[" is expected, as no
  // rule moves left.
  EXPECT_EQ(
      translation.src,
      "// Imported by turing-import from tiny.txt (busy-beaver compact text).\n"
      "// Reaching \"Z\" halts, accepting.\n"
      "// A halting rule halts, accepting.\n"
      "// Where no rule applies the run ends, rejecting.\n"
      "// Here an accepting run halts (\"#\"); a rejecting one stops in \"reject~stop\", where no "
      "command applies.\n"
      "// There the tape is infinite both ways and the head starts on the input's first symbol.\n"
      "// Here input.txt starts with \"[\", and the part of the tape in use stays between \"[\" "
      "and \"]\":\n"
      "// a step onto \"]\" makes room for a blank, a step onto \"[\" shifts the part one cell "
      "right.\n"
      "// The blank \"0\" is written \"0\" while the machine runs, and \" \" when it has ended.\n"
      "// The start state \"A\" is \"00\" here.\n"
      "// The original's states keep their names; those that the import adds, for a state q:\n"
      "//   start~rewind: after the first step, walks left to \"[\" and steps onto the first "
      "symbol.\n"
      "//   L~q, R~q: a rule that writes and moves makes the move, then goes to q.\n"
      "//   grow~q, grow2~q, grow3~q: q on \"]\": \"]\" one cell further right, and a blank "
      "before it.\n"
      "//   carryX~q, putX~q, back~q: q on \"[\": each cell carried one cell right (X: the letter "
      "carried), then back.\n"
      "//   accept~end, accept~clean, accept~halt: the end of an accepting run: the markers erased "
      "and the blanks written \" \", then the halt.\n"
      "//   reject~end, reject~clean, reject~stop: the same for a rejecting run, which stops in "
      "reject~stop.\n"
      "// Each rule's commands stand below its line's number.\n"
      "\n"
      "// The start: the right marker on the blank after the input, then onto its first symbol.\n"
      "00, ,],start~rewind\n"
      "start~rewind,0,<,start~rewind\n"
      "start~rewind,1,<,start~rewind\n"
      "start~rewind,],<,start~rewind\n"
      "start~rewind,[,>,00\n"
      "\n"
      "// the state \"A\", here \"00\"\n"
      "// line 1\n"
      "00,0,1,accept~end\n"
      "00,1,>,accept~end\n"
      "00,],0,grow~00\n"
      "grow~00,0,>,grow2~00\n"
      "grow2~00, ,],grow3~00\n"
      "grow3~00,],<,00\n"
      "\n"
      "// The end of a run.\n"
      "accept~end,0,>,accept~end\n"
      "accept~end,1,>,accept~end\n"
      "accept~end,], ,accept~clean\n"
      "accept~clean, ,<,accept~clean\n"
      "accept~clean,0, ,accept~clean\n"
      "accept~clean,1,<,accept~clean\n"
      "accept~clean,[, ,accept~halt\n"
      "accept~halt, ,#,accept~halt\n");
}

// A step left of the used part: the shift, its carry over each letter, and the walk back.
TEST(ImportTranslationTest, AStateThatAMoveLeftEntersShiftsTheTape) {
  // On "0" the machine writes "1" and moves left in the same state, so A can come to stand on "[".
  // On "1" it moves left into the halt.
  const foreign::Machine machine = foreign::read_busy_beaver("1LA1LZ\n");
  const std::string src = foreign::translate(machine).src;
  // With "[10]" and the head on "[", the shift carries a "0" into the first cell, the "1" into the
  // second and the "0" onto "]", then writes "]" one cell further on: "[010]". The walk back ends
  // on the new first cell in state 00. Each command is looked for anywhere in the text, so their
  // order is not checked.
  for (const char* command :
       {"00,0,1,L~00\n", "L~00,0,<,00\n", "L~00,1,<,00\n", "00,[,>,carry0~00\n",
        "carry0~00,0,>,carry0~00\n", "carry0~00,1,0,put1~00\n", "carry0~00,],0,putend~00\n",
        "put1~00,0,>,carry1~00\n", "putend~00,1,>,carryend~00\n", "carryend~00, ,],back~00\n",
        "back~00,],<,back~00\n", "back~00,[,>,00\n"}) {
    EXPECT_NE(src.find(command), std::string::npos) << command;
  }
}

}  // namespace
