// How a note shows names, letters and tapes: every byte visible, long ones cut short.
#include "diagnostics/quoting.h"

#include <gtest/gtest.h>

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
      {std::string(60, 'a'), "\"" + std::string(60, 'a') + "\""},
      {std::string(61, 'a'), "\"" + std::string(60, 'a') + "\"... (61 bytes)"},
      // Not inside a character: the 60th byte begins one of two bytes.
      {std::string(59, 'a') + "\xC3\xA9"
                              "b",
       "\"" + std::string(59, 'a') + "\"... (62 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(in_quotes(c.bytes), c.shown);
}

}  // namespace
