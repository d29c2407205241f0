// The four fields of a command line, and the comma rule that lets a comma be a letter.
#include "machine/fields.h"

#include <gtest/gtest.h>

namespace {

// Splits command lines and compares the four fields with a table, then checks what follows the
// fourth field and how zero bytes are treated. Fields that a line doesn't reach come back empty.
struct Case {
  const char* line;
  const char* state;
  const char* read;
  const char* write;
  const char* next;
};

// After the state, a comma that stands first in a field belongs to it, and the field runs on to
// the next comma. So "00,,b,01" reads ",b", writes "01" and has no next state, while "00,,,b,01"
// reads ",".
const Case kCases[] = {
    {"00,a,b,01", "00", "a", "b", "01"},
    {"00, ,1,00", "00", " ", "1", "00"},
    {"00,a,b,01,xyz", "00", "a", "b", "01"},
    {"00,a,b,01,", "00", "a", "b", "01"},
    {"00,a,b,", "00", "a", "b", ""},
    {"00,a,b", "00", "a", "b", ""},
    {"00", "00", "", "", ""},
    {",a,b,01", "", "a", "b", "01"},
    {"00,,b,01", "00", ",b", "01", ""},
    {"00,,,b,01", "00", ",", "b", "01"},
    {"00,a,,,01", "00", "a", ",", "01"},
    {"00,,,,,01", "00", ",", ",", "01"},
    {"00,a,b,,x", "00", "a", "b", ",x"},
    {"00, a, b, 01", "00", " a", " b", " 01"},
    {"00 ,a,b,01", "00 ", "a", "b", "01"},
    {"00,ab,b,01", "00", "ab", "b", "01"},
    {",,,,,,,", "", ",", ",", ","},
    {"", "", "", "", ""},
    {"q,\t,\xff,r", "q", "\t", "\xff", "r"},
    {"00,a,b,01 ", "00", "a", "b", "01 "},
    {",", "", "", "", ""},
};

TEST(FieldsTest, SplitsEveryLineByTheCommaRule) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const fields::Fields split = fields::split(c.line).fields;
    EXPECT_EQ(split[fields::kState], c.state);
    EXPECT_EQ(split[fields::kReadLetter], c.read);
    EXPECT_EQ(split[fields::kWriteLetter], c.write);
    EXPECT_EQ(split[fields::kNextState], c.next);
    // field() must agree with split() on every line.
    for (std::size_t n = 0; n < split.size(); ++n) EXPECT_EQ(fields::field(c.line, n), split[n]);
  }
}

TEST(FieldsTest, BytesAfterTheFourthSeparatorBelongToNoField) {
  // The rest keeps its leading comma here, but field() with index 4 drops it.
  EXPECT_EQ(fields::split("00,a,b,01,xyz").after, ",xyz");
  EXPECT_EQ(fields::field("00,a,b,01,xyz", 4), "xyz");
  EXPECT_EQ(fields::field("00,a,b,01,xyz", 3), "01");
}

TEST(FieldsTest, NulBytesAreOrdinaryLetters) {
  // The length is given because a plain literal would end at the first zero byte, leaving "00,".
  const std::string line("00,\0,\0,01", 9);
  const fields::Fields split = fields::split(line).fields;
  EXPECT_EQ(split[fields::kReadLetter], std::string(1, '\0'));
  EXPECT_EQ(split[fields::kWriteLetter], std::string(1, '\0'));
  EXPECT_EQ(split[fields::kNextState], "01");
}

}  // namespace
