// The two reports, byte for byte, and the notes on standard error.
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

TEST(ExeptionTest, NotesAreLinesOfTheirOwnBesideTheOutput) {
  const console::Capture capture;
  Exeption::error(0);
  Exeption::note("src.txt:3: command 1: too few fields");
  EXPECT_EQ(capture.text(), "Error in 1 line\n");
  EXPECT_EQ(capture.notes(), "turing: src.txt:3: command 1: too few fields\n");
}

TEST(ExeptionTest, QuotedShowsEveryByte) {
  const struct {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"<<", "\"<<\""},
      {" a", "\" a\""},
      {"", "\"\""},
      {"\t\r", R"("\t\r")"},
      {std::string("\0\x1f\x7f", 3), R"("\x00\x1f\x7f")"},
      {"\"\\", R"("\"\\")"},
      {"\xC3\xA9", "\"\xC3\xA9\""},
      // Bytes that do not show as themselves: a no-break space, a zero-width space, a byte-order
      // mark, a C1 control, bytes that begin no character, a surrogate, an overlong slash.
      {"a\xC2\xA0", R"("a\xc2\xa0")"},
      {"\xE2\x80\x8B\xEF\xBB\xBF", R"("\xe2\x80\x8b\xef\xbb\xbf")"},
      {"\xC2\x85", R"("\xc2\x85")"},
      {"\x80\xFF\xC3", R"("\x80\xff\xc3")"},
      {"\xED\xA0\x80\xC0\xAF", R"("\xed\xa0\x80\xc0\xaf")"},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xE2\x82\xAC\xF0\x9F\x98\x80\""},
      {std::string(60, 'a'), "\"" + std::string(60, 'a') + "\""},
      {std::string(61, 'a'), "\"" + std::string(60, 'a') + "\"... (61 bytes)"},
      // Not inside a character: the 60th byte begins one of two bytes.
      {std::string(59, 'a') + "\xC3\xA9"
                              "b",
       "\"" + std::string(59, 'a') + "\"... (62 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Exeption::quoted(c.bytes), c.shown);
}

TEST(ExeptionTest, AQuotaWritesAFewNotesThenCountsTheRest) {
  const console::Capture capture;
  NoteQuota quota("src.txt", "malformed commands");
  std::size_t taken = 0;
  for (int i = 0; i < 12; ++i) taken += quota.take() ? 1 : 0;
  quota.finish();
  EXPECT_EQ(taken, NoteQuota::kMost);
  EXPECT_EQ(capture.notes(), "turing: src.txt: 7 more malformed commands\n");

  const console::Capture none;
  NoteQuota few("src.txt", "malformed commands");
  EXPECT_TRUE(few.take());
  few.finish();
  EXPECT_EQ(none.notes(), "");
}

}  // namespace
