// The four fields of a command line, and the comma rule that lets a comma be a letter.
#include "machine/fields.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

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

// Pairs of names, whether they are a slip or two apart, and whether the look at lengths and
// letters lets them through to that comparison: it may let through names that are not, never
// stop names that are.
struct SlipCase {
  const char* one;
  const char* other;
  bool near_miss;
  bool may_be;
};

const SlipCase kSlipCases[] = {
    {"done", "dnoe", true, true},           // neighbours swapped: the same letters
    {"done", "dome", true, true},           // one changed: a letter in, a letter out
    {"done", "doe", true, true},            // one left out
    {"done", "donne", true, true},          // one added, a letter held already
    {"done", "dones", true, true},          // one added, a new letter
    {"finish", "fnisih", true, true},       // two swaps in a longer name
    {"finish", "finixy", true, true},       // two changed: two letters in, two out
    {"finish", "finishxy", true, true},     // two added
    {"finish", "fin", false, false},        // three left out: too short
    {"done", "dxyz", false, false},         // three letters in, three out
    {"done", "enod", false, true},          // the same letters, too far apart
    {"state1", "stateq", true, true},       // "1" and "q" share a bit: still a slip
    {"state1", "statea", true, true},       // a letter in, a letter out
    {"abcdef", "abcxyz", false, false},     // three letters in
    {"abcdef", "abcdefghi", false, false},  // three added
    {"ab", "ba", false, false},             // too short for any slip
    {"done", "done", false, true},          // the same name
};

TEST(FieldsTest, TheLookAtLettersNeverStopsANearMiss) {
  for (const SlipCase& c : kSlipCases) {
    SCOPED_TRACE(std::string(c.one) + " / " + c.other);
    // Each way round.
    for (const auto& [first, second] :
         {std::pair<std::string_view, std::string_view>(c.one, c.other),
          std::pair<std::string_view, std::string_view>(c.other, c.one)}) {
      EXPECT_EQ(fields::near_miss(first, second), c.near_miss);
      EXPECT_EQ(fields::may_be_near_miss(first.size(), fields::letters_of(first), second.size(),
                                         fields::letters_of(second)),
                c.may_be);
    }
  }
}

// A name's letters are the bits of the low 6 bits of each of its bytes, at every length (each of
// the eight a round and each rest) and wherever the one letter that differs stands.
TEST(FieldsTest, TheLettersOfANameAreThoseOfEachOfItsBytes) {
  EXPECT_EQ(fields::letters_of(""), 0U);
  for (std::size_t length = 1; length <= 20; ++length) {
    for (std::size_t odd = 0; odd < length; ++odd) {
      std::string name(length, 'a');
      name[odd] = '\xff';  // 63, as '?' is
      const fields::Letters expected =
          (fields::Letters{1} << ('a' & 63)) * (length > 1 ? 1 : 0) | fields::Letters{1} << 63U;
      EXPECT_EQ(fields::letters_of(name), expected) << length << " " << odd;
      EXPECT_EQ(fields::letters_of(name), fields::letters_of(std::string(length - 1, 'a') + "?"))
          << length;
    }
  }
}

// The common letters of several names against one more: at most so many missing.
TEST(FieldsTest, LacksAtMostCountsTheLettersMissing) {
  const fields::Letters done = fields::letters_of("done");
  EXPECT_TRUE(fields::lacks_at_most(done, fields::letters_of("done"), 0));
  EXPECT_FALSE(fields::lacks_at_most(done, fields::letters_of("don"), 0));
  EXPECT_TRUE(fields::lacks_at_most(done, fields::letters_of("don"), 1));
  EXPECT_FALSE(fields::lacks_at_most(done, fields::letters_of("do"), 1));
  EXPECT_TRUE(fields::lacks_at_most(done, fields::letters_of("do"), 2));
  EXPECT_FALSE(fields::lacks_at_most(done, fields::letters_of("d"), 2));
  EXPECT_TRUE(fields::lacks_at_most(done, fields::letters_of("xyzdone"), 0));
}
