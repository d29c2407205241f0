// The format of a command line: where its comment starts, where each of its four fields ends, and
// which names a person may mean as one. The one definition that loading, validation, the
// transition index, the notes and the machine use.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fields {

// A comment runs from the first of these to the end of its line (the line reader cuts it off).
inline constexpr std::string_view kCommentStart = "//";

// Every machine starts in this state.
inline constexpr std::string_view kStartState = "00";

// A field ends at a comma, or at the end of its command (in a command list, the line feed that
// closes it). Most bytes of a name lie above the comma, so one comparison settles them.
constexpr bool ends_field(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return value <= ',' && (value == ',' || value == '\n');
}

// Where the field that starts at begin ends, before end. The byte right after a separator belongs
// to the field whatever it is, which is what lets a comma be a letter: so a field after a
// separator is searched from its second byte on. The state has no separator before it, so it never
// holds a comma. Most fields are a few bytes, where a plain loop beats a call to memchr.
constexpr const char* field_end(const char* begin, const char* end, bool after_separator) {
  const char* at = begin + (after_separator && begin != end ? 1 : 0);
  while (at != end && !ends_field(*at)) ++at;
  return at;
}

// The length of the field at the start of text.
constexpr std::size_t field_length(std::string_view text, bool after_separator) {
  const char* const begin = text.data();
  return static_cast<std::size_t>(field_end(begin, begin + text.size(), after_separator) - begin);
}

// The four fields: the state, the read letter, the write letter and the next state.
using Fields = std::array<std::string_view, 4>;
inline constexpr std::size_t kState = 0;
inline constexpr std::size_t kReadLetter = 1;
inline constexpr std::size_t kWriteLetter = 2;
inline constexpr std::size_t kNextState = 3;

// A command taken apart, in one pass.
struct Split {
  Fields fields;
  std::size_t count = 0;   // how many fields it has: one more than its separators, at most 4
  std::string_view after;  // the bytes after the next state, which no step reads
};

// The command holds no line feed. Only the first `wanted` fields are taken, where fewer are
// needed; the count and the bytes after the next state then stay unknown. Every command is split
// on the way to the run, so this is kept to plain pointers.
constexpr Split split(std::string_view command, std::size_t wanted = 4) {
  Split split;
  const char* const end = command.data() + command.size();
  const char* begin = command.data();
  // Takes field n, which starts at begin; whether another is to be taken.
  const auto take = [&](std::size_t n) {
    const char* const field_ends = field_end(begin, end, n > 0);
    split.fields[n] = std::string_view(begin, static_cast<std::size_t>(field_ends - begin));
    split.count = n + 1;
    begin = field_ends;
    if (n + 1 == wanted || begin == end) return false;
    ++begin;  // the separator
    return true;
  };
  // Field by field, not in a loop: with fixed indices the fields stay in registers.
  if (take(0) && take(1) && take(2)) take(3);
  if (split.count == split.fields.size())
    split.after = std::string_view(begin, static_cast<std::size_t>(end - begin));
  return split;
}

// Field n, for any n: empty where the command has fewer separators.
constexpr std::string_view field(std::string_view command, std::size_t n) {
  const char* const end = command.data() + command.size();
  const char* begin = command.data();
  for (std::size_t k = 0;; ++k) {
    const char* const field_ends = field_end(begin, end, k > 0);
    if (k == n) return std::string_view(begin, static_cast<std::size_t>(field_ends - begin));
    if (field_ends == end) return {};
    begin = field_ends + 1;  // past the separator
  }
}

// Names. The bytes that nobody sees at the ends of a name, and that still belong to it: a common
// cause of two names that look alike and are not.
constexpr bool is_blank(char byte) { return byte == ' ' || byte == '\t' || byte == '\r'; }

constexpr std::string_view trimmed(std::string_view name) {
  while (!name.empty() && is_blank(name.front())) name.remove_prefix(1);
  while (!name.empty() && is_blank(name.back())) name.remove_suffix(1);
  return name;
}

// Whether the name is one that commands can spell as a state or a next state: not empty, and
// whole, so that no field rule cuts it short.
constexpr bool is_whole_name(std::string_view name) {
  return !name.empty() && field_length(name, true) == name.size();
}

// Whether a beginner may mean two different names as one: the same but for blanks at their ends
// and for case. Compared in place: a name may be megabytes long.
constexpr char lower_case(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

constexpr bool look_alike(std::string_view one, std::string_view other) {
  if (one == other) return false;
  one = trimmed(one);
  other = trimmed(other);
  return !one.empty() && one.size() == other.size() &&
         std::equal(one.begin(), one.end(), other.begin(),
                    [](char a, char b) { return lower_case(a) == lower_case(b); });
}

// Typing slips. One slip in a name of three to five bytes, two in a longer one; none in shorter
// names, which any slip makes another word. Names longer than kLongestSlipped bytes are not
// compared: such slips are rare there, and the names may be megabytes long.
inline constexpr std::size_t kLongestSlipped = 64;
constexpr std::size_t slips_allowed(std::size_t shorter) {
  return shorter < 3 ? 0 : shorter < 6 ? 1 : 2;
}

// What a slip can change of a name, to pass over most names before near_miss: it moves its length
// by one at most, and it brings in at most one letter that the name does not hold and takes away at
// most one that it holds (a swap neither). The letters are bits, by their low 6 bits (digits share
// theirs with "p" to "y"), which can only hide a difference.
using Letters = std::uint64_t;

// Eight bytes a round, then the rest straight through: every state's name comes here, and a loop
// of a byte a round spends as many instructions on counting as on the letters.
inline Letters letters_of(std::string_view name) {
  const auto bit = [](char byte) { return Letters{1} << (static_cast<unsigned char>(byte) & 63U); };
  Letters letters = 0;
  const char* at = name.data();
  std::size_t left = name.size();
  for (; left > 8; left -= 8, at += 8) {
    letters |= bit(at[0]) | bit(at[1]) | bit(at[2]) | bit(at[3]) | bit(at[4]) | bit(at[5]) |
               bit(at[6]) | bit(at[7]);
  }
  switch (left) {
    case 8:
      letters |= bit(at[7]);
      [[fallthrough]];
    case 7:
      letters |= bit(at[6]);
      [[fallthrough]];
    case 6:
      letters |= bit(at[5]);
      [[fallthrough]];
    case 5:
      letters |= bit(at[4]);
      [[fallthrough]];
    case 4:
      letters |= bit(at[3]);
      [[fallthrough]];
    case 3:
      letters |= bit(at[2]);
      [[fallthrough]];
    case 2:
      letters |= bit(at[1]);
      [[fallthrough]];
    case 1:
      letters |= bit(at[0]);
      break;
    default:
      break;
  }
  return letters;
}

// Whether at most `most` (0 to 2) of one's letters are missing from other: a bit cleared for each,
// without a count, which plain x86-64 makes a call.
constexpr bool lacks_at_most(Letters one, Letters other, std::size_t most) {
  Letters missing = one & ~other;
  for (std::size_t cleared = 0; cleared < most; ++cleared) missing &= missing - 1;
  return missing == 0;
}

// Whether two names, of these sizes and letters, may be a slip or two apart: false where near_miss
// would be.
inline bool may_be_near_miss(std::size_t one_size, Letters one, std::size_t other_size,
                             Letters other) {
  const std::size_t slips = slips_allowed(std::min(one_size, other_size));
  return slips != 0 && one_size <= kLongestSlipped && other_size <= kLongestSlipped &&
         one_size + slips >= other_size && other_size + slips >= one_size &&
         lacks_at_most(one, other, slips) && lacks_at_most(other, one, slips);
}

// Whether two names differ by a typing slip or two: a letter left out, added, changed, or two
// neighbours swapped, as many as slips_allowed gives for the shorter name.
inline bool near_miss(std::string_view one, std::string_view other) {
  constexpr std::size_t kLongest = kLongestSlipped;
  const std::size_t slips = slips_allowed(std::min(one.size(), other.size()));
  if (slips == 0 || one == other || one.size() > kLongest || other.size() > kLongest ||
      one.size() + slips < other.size() || other.size() + slips < one.size())
    return false;
  // The edit distance with swaps of neighbours (optimal string alignment), row by row.
  std::array<std::size_t, kLongest + 1> before{};
  std::array<std::size_t, kLongest + 1> last{};
  std::array<std::size_t, kLongest + 1> row{};
  for (std::size_t j = 0; j <= other.size(); ++j) last[j] = j;
  for (std::size_t i = 1; i <= one.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= other.size(); ++j) {
      const std::size_t changed = last[j - 1] + (one[i - 1] == other[j - 1] ? 0 : 1);
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, changed});
      if (i > 1 && j > 1 && one[i - 1] == other[j - 2] && one[i - 2] == other[j - 1])
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    before = last;
    last = row;
  }
  return last[other.size()] <= slips;
}

}  // namespace fields
