// The two reports, byte for byte, and the notes on standard error.
#include "diagnostics/exeption.h"

#include <gtest/gtest.h>

#include "console/output.h"

namespace {

// Checks the exact bytes that the reports and notes write. A Capture stands before the calls in
// each test and collects both streams apart: text() holds the reports, notes() the notes, each
// with "turing: " in front. Commands are passed counted from zero and printed counted from one.
TEST(ExeptionTest, ErrorNamesTheCommandFromOne) {
  const console::Capture capture;
  Exeption::error(0);
  Exeption::error(9);
  // This is 2^32, so an index cut to 32 bits would print 1 instead of 4294967297.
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
    // A fresh capture for each case, so that text() holds that case's line alone.
    const console::Capture capture;
    Exeption::undefined_transition(c.state, c.letter);
    EXPECT_EQ(capture.text(), c.line);
  }
}

TEST(ExeptionTest, NotesAreLinesOfTheirOwnBesideTheOutput) {
  const console::Capture capture;
  Exeption::error(0);
  Exeption::note("src.txt:3: command 1: too few fields");
  EXPECT_EQ(capture.text(), "Error in 1 line\n");
  EXPECT_EQ(capture.notes(), "turing: src.txt:3: command 1: too few fields\n");
}

TEST(ExeptionTest, AQuotaWritesAFewNotesThenCountsTheRest) {
  const console::Capture capture;
  NoteQuota quota("src.txt", "malformed commands");
  std::size_t taken = 0;
  // take() grants the first kMost calls and refuses the rest, which finish() counts: 12 calls less
  // 7 refused makes kMost 5, so changing that limit changes the line expected below.
  for (int i = 0; i < 12; ++i) taken += quota.take() ? 1 : 0;
  quota.finish();
  EXPECT_EQ(taken, NoteQuota::kMost);
  EXPECT_EQ(capture.notes(), "turing: src.txt: 7 more malformed commands\n");

  const console::Capture none;
  NoteQuota few("src.txt", "malformed commands");
  EXPECT_TRUE(few.take());
  // Nothing was refused, so finish() writes no line at all.
  few.finish();
  EXPECT_EQ(none.notes(), "");
}

}  // namespace
