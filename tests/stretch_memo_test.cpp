// The memo of stretches: what it finds again, and when it rests (the leaps tests check the runs
// that use it against the plain run).
#include "machine/stretch_memo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

StretchMemo::Seen seen(std::uint32_t state, std::uint32_t head, const char (&cells)[17]) {
  StretchMemo::Seen from{state, head, {}};
  std::copy(cells, cells + StretchMemo::kCells, from.cells.begin());
  return from;
}

// Found again only for the very state, head and cells it was kept for.
TEST(StretchMemoTest, FindsAStretchOnlyAsItWasKept) {
  StretchMemo memo;
  const StretchMemo::Seen from = seen(3, 7, "0110000000000001");
  EXPECT_EQ(memo.find(from), nullptr);
  memo.keep(from, {1234, seen(4, 15, "0111111111111111")});
  const StretchMemo::Made* made = memo.find(from);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->steps, 1234U);
  EXPECT_EQ(made->after.state, 4U);
  EXPECT_EQ(made->after.head, 15U);
  EXPECT_EQ(made->after.cells, seen(4, 15, "0111111111111111").cells);
  const StretchMemo::Seen others[] = {
      seen(2, 7, "0110000000000001"),  // another state
      seen(3, 6, "0110000000000001"),  // another head
      seen(3, 7, "0110000000000000"),  // another last cell
      seen(3, 7, "1110000000000001"),  // another first cell
  };
  for (const StretchMemo::Seen& other : others) EXPECT_EQ(memo.find(other), nullptr);
}

// A round of looks that saved little makes it rest, twice as long after each such round; one that
// paid makes the next rest the first one's length again.
TEST(StretchMemoTest, RestsWhereItHasNotPaid) {
  StretchMemo memo;
  EXPECT_TRUE(memo.resting(0));
  EXPECT_FALSE(memo.resting(StretchMemo::kFirstRest));
  const auto round = [&memo](std::size_t steps, std::uint32_t saved) {
    for (std::size_t look = 0; look < StretchMemo::kLooks; ++look) memo.tally(steps, saved);
  };
  const std::size_t from = 1'000'000;
  round(from, StretchMemo::kWorth - 1);
  EXPECT_TRUE(memo.resting(from + StretchMemo::kFirstRest - 1));
  EXPECT_FALSE(memo.resting(from + StretchMemo::kFirstRest));
  round(from, 0);
  EXPECT_TRUE(memo.resting(from + 2 * StretchMemo::kFirstRest - 1));
  EXPECT_FALSE(memo.resting(from + 2 * StretchMemo::kFirstRest));
  // A round that paid: the memo is looked in, and the next rest is the first one's length.
  round(from, StretchMemo::kWorth);
  EXPECT_EQ(memo.rests_until(), from + 2 * StretchMemo::kFirstRest);
  round(from, 0);
  EXPECT_EQ(memo.rests_until(), from + StretchMemo::kFirstRest);
  // Rests stop doubling at the longest.
  for (int n = 0; n < 20; ++n) round(from, 0);
  EXPECT_EQ(memo.rests_until(), from + StretchMemo::kLongestRest);
}

}  // namespace
