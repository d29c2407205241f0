// The transition index on long lists and odd names (the execution tests check it against a plain
// scan), and the keyed hash that places its names.
#include "machine/transition_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "machine/turing_mashine.h"
#include "tests/scratch.h"

namespace {

const char kLetters[] = {' ', 'a', 'b', ',', '#', '\x01', '\x80', '\xff'};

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

std::string text_of(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// More names than the name table first has room for (for a list this long it starts with 128K
// slots, room for 96K names), so that it grows while they are numbered. A map keeps the first next
// state for each state and letter: that is what the index must find.
TEST(TransitionIndexTest, NumbersEveryNameOfALongList) {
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
  const TuringMashine machine = loaded_machine(text_of(lines), "");
  const TransitionIndex index(machine.command_lines());
  for (std::size_t k = 0; k < 2 * kCommandCount + 10; ++k) {
    const TransitionIndex::Id id = index.state_id(name(k));
    const bool named =
        k < kStateCount || (k >= kCommandCount && k % 2 == 1 && k < 2 * kCommandCount);
    ASSERT_EQ(id != TransitionIndex::kNoState, named) << name(k);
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

// A machine of up to 64 states keeps a copy of every state's transition for every letter, which
// the plain loop reads in one load: it is the one that find() gives, the first in list order, or
// a halt to no state where none applies; a machine of more states keeps none.
TEST(TransitionIndexTest, TheDenseTableHoldsWhatFindGives) {
  const TuringMashine machine =
      loaded_machine("a,x,>,b\na,x,<,c\nb,\xff,#,a\nb, ,1,b\nc,\x01,<,d\na,\x80,x,a\n", "");
  const TransitionIndex index(machine.command_lines());
  const TransitionIndex::Lookup lookup = index.lookup();
  ASSERT_NE(lookup.dense, nullptr);
  // The state, the letter, and the write letter and next state of its transition.
  const std::vector<std::tuple<std::string, char, char, std::string>> expected = {
      {"a", 'x', '>', "b"},
      {"a", '\x80', 'x', "a"},
      {"b", '\xff', '#', "a"},
      {"b", ' ', '1', "b"},
      {"c", '\x01', '<', "d"}};
  std::size_t found = 0;
  for (const std::string state : {"a", "b", "c", "d"}) {
    const TransitionIndex::Id id = index.state_id(state);
    for (int value = 0; value < 256; ++value) {
      const auto letter = static_cast<char>(value);
      const TransitionIndex::Transition copy = lookup.copy_of(id, letter);
      const auto* transition = lookup.find(id, letter);
      ASSERT_EQ(copy.next_state == TransitionIndex::kNoState, transition == nullptr)
          << state << " " << value;
      if (transition == nullptr) {
        EXPECT_EQ(copy.action, '#') << state << " " << value;
        continue;
      }
      ++found;
      EXPECT_EQ(copy.next_state, transition->next_state);
      EXPECT_EQ(copy.action, transition->action);
      const auto listed = std::find_if(expected.begin(), expected.end(), [&](const auto& e) {
        return std::get<0>(e) == state && std::get<1>(e) == letter;
      });
      ASSERT_NE(listed, expected.end()) << state << " " << value;
      EXPECT_EQ(copy.action, std::get<2>(*listed));
      EXPECT_EQ(index.name_of(copy.next_state), std::get<3>(*listed));
    }
  }
  EXPECT_EQ(found, expected.size());

  std::vector<std::string> lines;
  for (std::size_t k = 0; k < 65; ++k) {
    std::string state = "s";
    state += std::to_string(k);
    lines.push_back(command(state, 'a', 'b', "s0"));
  }
  const TuringMashine many = loaded_machine(text_of(lines), "");
  const TransitionIndex many_index(many.command_lines());
  EXPECT_EQ(many_index.lookup().dense, nullptr);
  const TuringMashine few = loaded_machine(text_of({lines.begin(), lines.end() - 1}), "");
  EXPECT_NE(TransitionIndex(few.command_lines()).lookup().dense, nullptr);
}

// find_fields() gives what find() gives, from the dense table where there is one: none where no
// command applies, for the start state that no command names too.
TEST(TransitionIndexTest, TheFieldsFoundAreThoseOfFind) {
  std::string unused;
  for (std::size_t k = 0; k < 65; ++k) {
    std::string state = "s";
    state += std::to_string(k);
    unused += command(state, 'a', 'b', "s0") + "\n";
  }
  const std::string src = "a,x,>,b\na,x,<,c\nb,\xff,#,a\nb, ,1,b\nc,\x01,<,d\na,\x80,x,a\n";
  for (const bool dense : {true, false}) {
    SCOPED_TRACE(dense ? "with the dense table" : "without it");
    const TuringMashine machine = loaded_machine(dense ? src : src + unused, "");
    const TransitionIndex index(machine.command_lines());
    const TransitionIndex::Lookup lookup = index.lookup();
    ASSERT_EQ(lookup.dense != nullptr, dense);
    std::size_t found = 0;
    for (const std::string state : {"a", "b", "c", "d", "00"}) {
      const TransitionIndex::Id id = index.state_id(state);
      for (int value = 0; value < 256; ++value) {
        const auto letter = static_cast<char>(value);
        const auto* fields = lookup.find_fields(id, letter);
        const auto* transition = lookup.find(id, letter);
        ASSERT_EQ(fields == nullptr, transition == nullptr) << state << " " << value;
        if (transition == nullptr) continue;
        ++found;
        EXPECT_EQ(fields->next_state, transition->next_state);
        EXPECT_EQ(fields->action, transition->action);
        EXPECT_EQ(fields->sweep, transition->sweep);
      }
    }
    EXPECT_EQ(found, 5U);
  }
}

TEST(TransitionIndexTest, KnowsOnlyWholeNames) {
  const TuringMashine machine = loaded_machine("q,a,b,,x\nqq,a,b,q\n", "");
  const TransitionIndex index(machine.command_lines());
  EXPECT_EQ(index.name_of(index.state_id("q")), "q");
  EXPECT_EQ(index.name_of(index.state_id("qq")), "qq");
  EXPECT_EQ(index.name_of(index.state_id(",x")), ",x");
  for (const char* name : {"", ",", "x", "q,", "q,a", "qq,a,b,q", "q\nqq", "qqq"})
    EXPECT_EQ(index.state_id(name), TransitionIndex::kNoState) << name;
}

// A command's first bytes past its state are no name. With a single command the table has two
// slots, so each lookup below starts at the state's own slot half of the time.
TEST(TransitionIndexTest, KnowsNoNameThatRunsPastAComma) {
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const std::string line = std::string("q,") + letter + ",b,q";
    const TuringMashine machine = loaded_machine(line, "");
    const TransitionIndex index(machine.command_lines());
    ASSERT_NE(index.state_id("q"), TransitionIndex::kNoState);
    for (const std::size_t length : {3, 5, 7})
      ASSERT_EQ(index.state_id(line.substr(0, length)), TransitionIndex::kNoState) << line;
  }
}

}  // namespace

// Names made to fall into one slot of a table of 64K under FNV-1a without a key: the low 16 bits
// of its hash are those of its offset basis and prime, so the last byte can fix them.
std::vector<std::string> names_colliding_under_fnv1a(std::size_t count) {
  // In unsigned arithmetic, which wraps; only the low 16 bits are kept.
  constexpr std::uint32_t kPrime = 0x1b3;
  constexpr std::uint16_t kBasis = 0x2325;
  const auto step = [](std::uint16_t hash, unsigned char byte) {
    return static_cast<std::uint16_t>((std::uint32_t{hash} ^ byte) * kPrime);
  };
  std::uint32_t inverse = 1;  // of kPrime, modulo 2^16, by Newton's iteration
  for (int i = 0; i < 5; ++i) inverse = (inverse * (2U - kPrime * inverse)) & 0xFFFFU;
  const auto wanted = static_cast<std::uint16_t>(0x1234U * inverse);
  const auto allowed = [](unsigned b) {
    return b > 0 && b < 256 &&
           std::string_view(",/\n\r").find(static_cast<char>(b)) == std::string_view::npos;
  };
  std::vector<std::string> names;
  for (std::size_t i = 0; names.size() < count; ++i) {
    const std::string prefix = std::string("s").append(std::to_string(i));
    std::uint16_t hash = kBasis;
    for (const char byte : prefix) hash = step(hash, static_cast<unsigned char>(byte));
    for (unsigned second = 1; second < 256; ++second) {
      const unsigned last = step(hash, static_cast<unsigned char>(second)) ^ wanted;
      if (allowed(second) && allowed(last)) {
        std::string name = prefix;
        name.push_back(static_cast<char>(second));
        name.push_back(static_cast<char>(last));
        names.push_back(name);
        break;
      }
    }
  }
  return names;
}

// 64-bit FNV-1a, as an unkeyed table would hash the names.
std::uint64_t fnv1a(std::string_view bytes) {
  return std::accumulate(bytes.begin(), bytes.end(), std::uint64_t{0xcbf29ce484222325U},
                         [](std::uint64_t hash, char byte) {
                           return (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3U;
                         });
}

// A file of names prepared to fall into one slot of an unkeyed table still loads in linear time:
// no lookup looks far past its own slot.
TEST(TransitionIndexTest, PreparedNamesDoNotCrowdOneSlot) {
  const std::vector<std::string> names = names_colliding_under_fnv1a(40'000);
  ASSERT_TRUE(std::all_of(names.begin(), names.end(), [](const std::string& name) {
    return (fnv1a(name) & 0xFFFF) == 0x1234U;
  }));
  std::vector<std::string> lines(names.size());
  std::transform(names.begin(), names.end(), lines.begin(),
                 [](const std::string& name) { return command(name, 'a', 'b', name); });
  const TuringMashine machine = loaded_machine(text_of(lines), "");
  const TransitionIndex index(machine.command_lines());
  EXPECT_EQ(index.state_count(), 40'000U);
  EXPECT_LT(index.longest_probe(), 1'000U);
}

// Names are placed by a hash whose key is drawn for every index, so that nobody can prepare names
// that fall into one slot. Two keys agree on a name with a chance of 2^-64.
TEST(NameHashTest, EveryHashHasAKeyOfItsOwn) {
  const NameHash first;
  const NameHash second;
  EXPECT_NE(first("flip"), second("flip"));
  EXPECT_NE(first("flip"), first("flip "));
  EXPECT_NE(first(""), first(std::string_view("\0", 1)));
}

// SipHash-2-4 on the example of its paper (Aumasson and Bernstein, appendix A) and the first of its
// reference vectors: the key 00 01 .. 0f, the messages 00 01 .. 0e and the empty one.
TEST(NameHashTest, MatchesThePublishedSipHashVectors) {
  const SipHash<2, 4> hash({0x0706050403020100U, 0x0f0e0d0c0b0a0908U});
  std::string message;
  for (char byte = 0; byte < 15; ++byte) message.push_back(byte);
  EXPECT_EQ(hash(message), 0xa129ca6149be45e5U);
  EXPECT_EQ(hash(""), 0x726fdb47dd0e0e31U);
}

// SipHash-1-3 under the zero key, as CPython hashes bytes under PYTHONHASHSEED=0
// (hash(b"flip") % 2**64): the names' hash is the SipHash that the program says it is.
TEST(NameHashTest, IsSipHash13) {
  const NameHash hash({0, 0});
  EXPECT_EQ(hash("a"), 0x407448d2b89b1813U);
  EXPECT_EQ(hash("flip"), 0x8a83211c878a3f1fU);
  EXPECT_EQ(hash("abcdefgh"), 0x3f7b849c0b8e35eaU);
  EXPECT_EQ(hash("a longer name of a state, 37 bytes.."), 0x72016d3db28eed69U);
}

// A random device that is not there, as in some sandboxes.
struct MissingRandomDevice {
  MissingRandomDevice() { throw std::runtime_error("random_device could not be read"); }
  unsigned int operator()() const { return 1; }  // never called
};

// Without a random device the run goes on, with a key that is not a constant.
TEST(NameHashTest, AMissingRandomDeviceGivesAWeakerKey) {
  const HashKey key = draw_key<MissingRandomDevice>();
  EXPECT_TRUE(key.k0 != 0 || key.k1 != 0);
  EXPECT_NE(NameHash(key)("flip"), NameHash({0, 0})("flip"));
}
