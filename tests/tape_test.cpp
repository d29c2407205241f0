// What a command does to the tape and the head, and the tape display.
#include <gtest/gtest.h>

#include "console/output.h"
#include "machine/step.h"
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
  EXPECT_EQ(display(loaded_machine("", "ab ")), "ab  \n   ^\n\n");
}

TEST(TapeTest, EveryByteCountsAsOneCell) {
  TuringMashine machine = loaded_machine("", std::string("\0\t\xc3\xa9", 4));
  EXPECT_EQ(display(machine), std::string("\0\t\xc3\xa9", 4) + " \n    ^\n\n");
}

// Each write letter on each kind of edge: the whole tape, whose left edge is cell 0 and whose
// right edge grows, and a stretch of it, whose edges the head leaves.
TEST(TapeTest, AStepWritesMovesOrHaltsAndKnowsTheEnds) {
  using step::Effect;
  constexpr step::Edges kStretch{false, false};
  const struct {
    const char* name;
    const char* cells;
    std::size_t head;
    char action;
    step::Edges edges;
    Effect effect;
    const char* cells_after;
    std::size_t head_after;
  } kSteps[] = {
      {"a write", "ab", 1, 'x', step::kWholeTape, Effect::kWrote, "ax", 1},
      {"a blank erases without shortening", "ab", 1, ' ', step::kWholeTape, Effect::kWrote, "a ",
       1},
      {"the marks are letters too when read", "ab", 0, ',', step::kWholeTape, Effect::kWrote, ",b",
       0},
      {"a move right inside", "ab", 0, '>', step::kWholeTape, Effect::kMoved, "ab", 1},
      {"a move left inside", "ab", 1, '<', step::kWholeTape, Effect::kMoved, "ab", 0},
      {"past the right end the tape grows by one blank", "ab", 1, '>', step::kWholeTape,
       Effect::kGrew, "ab ", 2},
      {"at the left end the head stays", "ab", 0, '<', step::kWholeTape, Effect::kStayedAtLeftEnd,
       "ab", 0},
      {"a halt changes nothing", "ab", 1, '#', step::kWholeTape, Effect::kHalted, "ab", 1},
      {"out of a stretch rightwards", "ab", 1, '>', kStretch, Effect::kOutRight, "ab", 1},
      {"out of a stretch leftwards", "ab", 0, '<', kStretch, Effect::kOutLeft, "ab", 0},
  };
  for (const auto& s : kSteps) {
    SCOPED_TRACE(s.name);
    std::string cells = s.cells;
    std::size_t head = s.head;
    EXPECT_EQ(step::carry_out(s.action, cells, head, s.edges), s.effect);
    EXPECT_EQ(cells, s.cells_after);
    EXPECT_EQ(head, s.head_after);
  }
}

}  // namespace
