// The tape operations and the tape display.
#include <gtest/gtest.h>

#include "console/output.h"
#include "machine/turing_mashine.h"
#include "tests/scratch.h"

namespace {

std::string display(const TuringMashine& machine) {
  const console::Capture capture;
  machine.print_result();
  return capture.text();
}

TEST(TapeTest, DisplaysTheTapeWithACaretUnderTheHead) {
  EXPECT_EQ(display(loaded_machine("", "11")), "11 \n  ^\n\n");
  EXPECT_EQ(display(loaded_machine("", "")), " \n^\n\n");
  TuringMashine machine = loaded_machine("", "ab ");
  EXPECT_EQ(display(machine), "ab  \n   ^\n\n");
  machine.move_left();
  machine.move_left();
  machine.move_left();
  EXPECT_EQ(display(machine), "ab  \n^\n\n");
}

TEST(TapeTest, MovingRightFromTheLastCellAppendsExactlyOneBlank) {
  TuringMashine machine = loaded_machine("", "ab");
  machine.move_right();
  EXPECT_EQ(machine.tape_cells(), "ab  ");
  EXPECT_EQ(machine.head_cell(), 3U);
  EXPECT_EQ(display(machine), "ab  \n   ^\n\n");
}

TEST(TapeTest, MovingInsideTheTapeAppendsNothing) {
  TuringMashine machine = loaded_machine("", "ab");
  machine.move_left();
  machine.move_right();
  EXPECT_EQ(machine.tape_cells(), "ab ");
  EXPECT_EQ(machine.head_cell(), 2U);
}

TEST(TapeTest, MovingLeftFromCellZeroChangesNothing) {
  TuringMashine machine = loaded_machine("", "a");
  machine.move_left();
  const console::Capture capture;
  machine.move_left();
  EXPECT_EQ(machine.tape_cells(), "a ");
  EXPECT_EQ(machine.head_cell(), 0U);
  EXPECT_EQ(capture.text(), "");
}

TEST(TapeTest, WritingABlankErasesWithoutShortening) {
  TuringMashine machine = loaded_machine("", "ab");
  machine.move_left();
  machine.change_letter(' ');
  EXPECT_EQ(display(machine), "a  \n ^\n\n");
}

TEST(TapeTest, EveryByteCountsAsOneCell) {
  TuringMashine machine = loaded_machine("", std::string("\0\t\xc3\xa9", 4));
  EXPECT_EQ(display(machine), std::string("\0\t\xc3\xa9", 4) + " \n    ^\n\n");
}

}  // namespace
