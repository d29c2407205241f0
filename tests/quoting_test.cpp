// How a note shows names, letters and tapes: every byte visible, long ones cut short.
#include "diagnostics/quoting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

TEST(QuotingTest, ShowsEveryByte) {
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
      // A bidirectional isolate, an Arabic letter mark, and noncharacters, which XML forbids.
      // NOLINTNEXTLINE(misc-misleading-bidirectional)
      {"\xE2\x81\xA6\xD8\x9C", R"("\xe2\x81\xa6\xd8\x9c")"},
      {"\xEF\xBF\xBE\xEF\xB7\x90", R"("\xef\xbf\xbe\xef\xb7\x90")"},
      {std::string(60, 'a'), "\"" + std::string(60, 'a') + "\""},
      {std::string(61, 'a'), "\"" + std::string(60, 'a') + "\"... (61 bytes)"},
      // Not inside a character: the 60th byte begins one of two bytes.
      {std::string(59, 'a') + "\xC3\xA9"
                              "b",
       "\"" + std::string(59, 'a') + "\"... (62 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(in_quotes(c.bytes), c.shown);
}

// Every quote that in_quotes() writes whole reads back as its bytes, whatever the bytes.
TEST(QuotingTest, AWholeQuoteReadsBackAsItsBytes) {
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int trial = 0; trial < 2000; ++trial) {
    std::string bytes(static_cast<std::size_t>(trial % 90), '\0');
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(byte(random)); });
    const std::string quote = in_quotes(bytes, kWhole);
    const std::string text = quote + " rest";
    const Unquoted read = from_quotes(text);
    ASSERT_EQ(read.problem, "") << quote;
    ASSERT_EQ(read.bytes, bytes) << quote;
    ASSERT_EQ(read.rest, " rest") << quote;
  }
}

TEST(QuotingTest, AQuoteThatCannotBeReadSaysWhy) {
  const struct {
    std::string_view text;
    std::string_view problem_starts;
  } cases[] = {
      {"ab", "a quote was expected here"},      {"", "a quote was expected here"},
      {R"("ab)", "the quote is not closed"},    {R"("ab\")", "the quote is not closed"},
      {R"("a\q")", R"(unknown escape "\\q")"},  {R"("a\x4")", R"(the escape "\\x4" in)"},
      {R"("a\xg0")", R"(the escape "\\x" in)"}, {R"("a\)", R"(unknown escape "\\")"},
  };
  for (const auto& c : cases) {
    const std::string problem = from_quotes(c.text).problem;
    EXPECT_EQ(problem.substr(0, c.problem_starts.size()), c.problem_starts) << c.text;
  }
  // Either case of hex digits; a quote ends at the first double quote not escaped.
  EXPECT_EQ(from_quotes(R"("\xFf\x0a\t\"" => x)").bytes, "\xff\n\t\"");
  EXPECT_EQ(from_quotes(R"("a" => "b")").rest, R"( => "b")");
}

// A line for a person's terminal: what would act on it escaped, a quote, a backslash and a byte of
// a Windows code page from 0xA0 up as they are.
TEST(QuotingTest, ALineForATerminalEscapesWhatActsOnIt) {
  const struct {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {R"(students\ann "x")", R"(students\ann "x")"},
      {"a\x1b[2J\x07"
       "b",
       R"(a\x1b[2J\x07b)"},
      {"line\nend\r", R"(line\nend\r)"},
      {"\x9b\x9d", R"(\x9b\x9d)"},
      {"Jos\xE9", "Jos\xE9"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(on_one_line(c.bytes), c.shown);
}

}  // namespace
