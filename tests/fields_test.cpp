// The four fields of a command line, and the comma rule that lets a comma be a letter.
#include <gtest/gtest.h>

#include "machine/turing_mashine.h"

namespace {

struct Case {
  const char* line;
  const char* state;
  const char* read;
  const char* write;
  const char* next;
};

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
    EXPECT_EQ(TuringMashine::get_state(c.line), c.state);
    EXPECT_EQ(TuringMashine::get_read_letter(c.line), c.read);
    EXPECT_EQ(TuringMashine::get_write_letter(c.line), c.write);
    EXPECT_EQ(TuringMashine::get_next_state(c.line), c.next);
  }
}

TEST(FieldsTest, BytesAfterTheFourthSeparatorBelongToNoField) {
  EXPECT_EQ(TuringMashine::get("00,a,b,01,xyz", 4), "xyz");
  EXPECT_EQ(TuringMashine::get("00,a,b,01,xyz", 3), "01");
}

TEST(FieldsTest, NulBytesAreOrdinaryLetters) {
  const std::string line("00,\0,\0,01", 9);
  EXPECT_EQ(TuringMashine::get_read_letter(line), std::string(1, '\0'));
  EXPECT_EQ(TuringMashine::get_write_letter(line), std::string(1, '\0'));
  EXPECT_EQ(TuringMashine::get_next_state(line), "01");
}

}  // namespace
