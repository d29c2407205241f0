// The transition index against a plain scan of the list, for every state and letter, with both
// widths of its numbers; and the keyed hash that places its names.
#include "machine/transition_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "machine/turing_mashine.h"

namespace {

// ",q" is only ever a next state (no command spells a state with a leading comma); "nowhere" is
// never named.
const std::string kStates[] = {"00", "q",      "q ", "\xff", "a much longer state name",
                               ",q", "nowhere"};
const char kLetters[] = {' ', 'a', 'b', ',', '#', '\x01', '\x80', '\xff'};
const char kWrites[] = {' ', 'a', ',', '>', '<', '#', '\xff'};

// One of the first count choices, or of all.
template <typename Choices>
const auto& pick(std::mt19937& random, const Choices& choices,
                 std::size_t count = std::extent_v<Choices>) {
  return choices[std::uniform_int_distribution<std::size_t>(0, count - 1)(random)];
}

std::string command(std::string_view state, char letter, char write, std::string_view next) {
  std::string line(state);
  for (const char field : {letter, write}) {
    line += ',';
    line += field;
  }
  line += ',';
  line += next;
  return line;
}

// Up to 60 commands, so that states collect many letters, repeated and contradicting ones too.
std::vector<std::string> random_commands(std::mt19937& random) {
  std::vector<std::string> lines(std::uniform_int_distribution<std::size_t>(1, 60)(random));
  for (std::string& line : lines) {
    line = command(pick(random, kStates, 5), pick(random, kLetters), pick(random, kWrites),
                   pick(random, kStates, 6));
  }
  return lines;
}

std::string text_of(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The first command, in list order, of that state for that letter.
std::optional<std::string> scan(const std::vector<std::string>& lines, std::string_view state,
                                char letter) {
  for (const std::string& line : lines) {
    const auto fields = TuringMashine::fields_of(line);
    if (fields[0] == state && fields[1].front() == letter) return line;
  }
  return std::nullopt;
}

// Whether a command names it, as its state or as its next state.
bool is_named(const std::vector<std::string>& lines, std::string_view name) {
  return std::any_of(lines.begin(), lines.end(), [name](const std::string& line) {
    const auto fields = TuringMashine::fields_of(line);
    return fields[0] == name || fields[3] == name;
  });
}

template <typename Id>
class TransitionIndexTest : public testing::Test {};

using Widths = testing::Types<std::uint32_t, std::uint64_t>;
TYPED_TEST_SUITE(TransitionIndexTest, Widths);

TYPED_TEST(TransitionIndexTest, FindsTheCommandThatAScanWould) {
  using Index = TransitionIndex<TypeParam>;
  std::mt19937 random(14122026);
  for (int trial = 0; trial < 500; ++trial) {
    const std::vector<std::string> lines = random_commands(random);
    const CommandList commands(text_of(lines), lines.size());
    const Index index(commands);
    SCOPED_TRACE(text_of(lines));
    for (const std::string& state : kStates) {
      const TypeParam id = index.state_id(state);
      ASSERT_EQ(id != Index::kNoState, is_named(lines, state)) << state;
      if (id != Index::kNoState) {
        EXPECT_EQ(index.name_of(id), state);
      }
      for (const char letter : kLetters) {
        const std::optional<std::string> expected = scan(lines, state, letter);
        const auto* transition = index.find(id, letter);
        ASSERT_EQ(transition != nullptr, expected.has_value()) << state << " " << letter;
        if (!expected) continue;
        const auto fields = TuringMashine::fields_of(*expected);
        EXPECT_EQ(transition->letter, static_cast<unsigned char>(letter));
        EXPECT_EQ(transition->action, fields[2].front());
        EXPECT_EQ(index.name_of(transition->next_state), fields[3]);
      }
    }
  }
}

// More names than the name table first has room for (it starts with room for 48K), so that it
// grows while they are numbered. A map keeps the first next state for each state and letter: that
// is what the index must find.
TYPED_TEST(TransitionIndexTest, NumbersEveryNameOfALongList) {
  using Index = TransitionIndex<TypeParam>;
  std::mt19937 random(1214);
  const auto name = [](std::size_t k) {
    std::string name = "s";
    name += std::to_string(k);
    return name;
  };
  // 70,000 states, some with two commands, and 50,000 names that are only ever next states.
  constexpr std::size_t kCommandCount = 100'000;
  constexpr std::size_t kStateCount = 70'000;
  std::vector<std::string> lines;
  std::map<std::pair<std::string, char>, std::string> first_next;
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    const std::string state = name(i % kStateCount);
    const char letter = pick(random, kLetters);
    const std::string next = name(i % 2 == 0 ? random() % kStateCount : kCommandCount + i);
    lines.push_back(command(state, letter, '>', next));
    first_next.emplace(std::pair(state, letter), next);
  }
  const CommandList commands(text_of(lines), lines.size());
  const Index index(commands);
  for (std::size_t k = 0; k < 2 * kCommandCount + 10; ++k) {
    const TypeParam id = index.state_id(name(k));
    const bool named =
        k < kStateCount || (k >= kCommandCount && k % 2 == 1 && k < 2 * kCommandCount);
    ASSERT_EQ(id != Index::kNoState, named) << name(k);
    if (!named) continue;
    EXPECT_EQ(index.name_of(id), name(k));
    for (const char letter : kLetters) {
      const auto expected = first_next.find(std::pair(name(k), letter));
      const auto* transition = index.find(id, letter);
      ASSERT_EQ(transition != nullptr, expected != first_next.end()) << name(k) << " " << letter;
      if (transition != nullptr) {
        EXPECT_EQ(index.name_of(transition->next_state), expected->second);
      }
    }
  }
}

TYPED_TEST(TransitionIndexTest, KnowsOnlyWholeNames) {
  using Index = TransitionIndex<TypeParam>;
  const CommandList commands("q,a,b,,x\nqq,a,b,q\n", 2);
  const Index index(commands);
  EXPECT_EQ(index.name_of(index.state_id("q")), "q");
  EXPECT_EQ(index.name_of(index.state_id("qq")), "qq");
  EXPECT_EQ(index.name_of(index.state_id(",x")), ",x");
  for (const char* name : {"", ",", "x", "q,", "q,a", "qq,a,b,q", "q\nqq", "qqq"})
    EXPECT_EQ(index.state_id(name), Index::kNoState) << name;
}

// A command's first bytes past its state are no name. With a single command the table has two
// slots, so each lookup below starts at the state's own slot half of the time.
TYPED_TEST(TransitionIndexTest, KnowsNoNameThatRunsPastAComma) {
  using Index = TransitionIndex<TypeParam>;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const std::string line = std::string("q,") + letter + ",b,q";
    const CommandList commands(line + "\n", 1);
    const Index index(commands);
    ASSERT_NE(index.state_id("q"), Index::kNoState);
    for (const std::size_t length : {3, 5, 7})
      ASSERT_EQ(index.state_id(line.substr(0, length)), Index::kNoState) << line;
  }
}

}  // namespace

// Names are placed by a hash whose key is drawn for every index, so that nobody can prepare names
// that fall into one slot. Two keys agree on a name with a chance of 2^-64.
TEST(NameHashTest, EveryHashHasAKeyOfItsOwn) {
  const NameHash first;
  const NameHash second;
  EXPECT_NE(first("flip"), second("flip"));
  EXPECT_NE(first("flip"), first("flip "));
  EXPECT_NE(first(""), first(std::string_view("\0", 1)));
}
