// The two reports, byte for byte.
#include "diagnostics/exeption.h"

#include <gtest/gtest.h>

#include "console/output.h"

namespace {

TEST(ExeptionTest, ErrorNamesTheCommandFromOne) {
  const console::Capture capture;
  Exeption::error(0);
  Exeption::error(9);
  Exeption::error(4294967296);
  EXPECT_EQ(capture.text(), "Error in 1 line\nError in 10 line\nError in 4294967297 line\n");
}

TEST(ExeptionTest, UndefinedTransitionWritesStateAndLetterUnchanged) {
  const struct {
    std::string state;
    char letter;
    const char* line;
  } cases[] = {
      {"00", ' ', "Error! Undefined transition from state [00] and the letter [ ]\n"},
      {"q1", 'a', "Error! Undefined transition from state [q1] and the letter [a]\n"},
      {"", 'a', "Error! Undefined transition from state [] and the letter [a]\n"},
      {" q 1 ", 'x', "Error! Undefined transition from state [ q 1 ] and the letter [x]\n"},
      {"a]b", ',', "Error! Undefined transition from state [a]b] and the letter [,]\n"},
      {"s", '7', "Error! Undefined transition from state [s] and the letter [7]\n"},
      {"s", '\xe9', "Error! Undefined transition from state [s] and the letter [\xe9]\n"},
  };
  for (const auto& c : cases) {
    const console::Capture capture;
    Exeption::undefined_transition(c.state, c.letter);
    EXPECT_EQ(capture.text(), c.line);
  }
}

}  // namespace
