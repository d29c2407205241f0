// What a machine did inside a stretch of a few cells around its head, kept so that a quiet run
// that meets the same state, head and cells again makes all those steps at once: a counter's low
// digits go through the same round again and again, each time the carry has left them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class StretchMemo {
 public:
  // The cells of a stretch. A counter's 15 low digits go round in about 6 x 2^15 steps, within
  // kLongest.
  static constexpr std::size_t kCells = 16;
  // The most steps kept for one stretch: a miss costs at most these, made as without the memo.
  static constexpr std::uint32_t kLongest = std::uint32_t{1} << 20;

  using Cells = std::array<char, kCells>;
  // A state, the head's cell within the stretch and the stretch's letters.
  struct Seen {
    std::uint32_t state;
    std::uint32_t head;
    Cells cells;
  };
  // What the steps from there made: how many (never none), where they left the machine, and
  // whether a bound on steps cut them short (so that a run with more room may make more).
  struct Made {
    std::uint32_t steps = 0;
    Seen after{};
    bool cut = false;
  };

  // What is kept for that start, or nullptr.
  const Made* find(const Seen& from) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[slot_of(from)];
    return slot.made.steps != 0 && same(slot.from, from) ? &slot.made : nullptr;
  }
  // Keeps what the steps from there made, in place of whatever stood in its slot.
  void keep(const Seen& from, const Made& made) {
    if (slots_.empty()) slots_.resize(kSlots);
    slots_[slot_of(from)] = {from, made};
  }

  // Whether a run should leave the memo alone until that many steps: it rests where it has not
  // paid, for twice as long each time, so that a machine whose stretches never come back pays
  // next to nothing for it; and it rests at first, so that a short run pays nothing.
  bool resting(std::size_t steps) const { return steps < rests_until_; }
  std::size_t rests_until() const { return rests_until_; }
  // After each look, with the run's steps then and the steps it saved (those of a stretch found).
  void tally(std::size_t steps, std::uint32_t saved) {
    saved_ += saved;
    if (++looks_ < kLooks) return;
    if (saved_ < kLooks * kWorth) {
      rests_until_ = steps + rest_;
      rest_ = std::min(2 * rest_, kLongestRest);
    } else {
      rest_ = kFirstRest;
    }
    looks_ = 0;
    saved_ = 0;
  }
  // The first rest, the longest, and the looks of a round, which pays where they saved kWorth
  // steps each.
  static constexpr std::size_t kFirstRest = std::size_t{1} << 16;
  static constexpr std::size_t kLongestRest = std::size_t{1} << 24;
  static constexpr std::size_t kLooks = 256;
  static constexpr std::size_t kWorth = 64;

 private:
  // A slot a start, the last one kept there: a collision costs a miss, never more.
  static constexpr unsigned kSlotBits = 10;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  struct Slot {
    Seen from;
    Made made;
  };

  static bool same(const Seen& a, const Seen& b) {
    return a.state == b.state && a.head == b.head && a.cells == b.cells;
  }
  static std::size_t slot_of(const Seen& from) {
    std::uint64_t low;
    std::uint64_t high;
    std::memcpy(&low, from.cells.data(), 8);
    std::memcpy(&high, from.cells.data() + 8, 8);
    std::uint64_t hash = (low * 0x9E3779B97F4A7C15U) ^ (high * 0xC2B2AE3D27D4EB4FU) ^
                         ((std::uint64_t{from.state} << 8U | from.head) * 0x165667B19E3779F9U);
    hash ^= hash >> 29U;
    return static_cast<std::size_t>(hash * 0xBF58476D1CE4E5B9U >> (64U - kSlotBits));
  }

  std::vector<Slot> slots_;
  std::size_t looks_ = 0;
  std::size_t saved_ = 0;
  std::size_t rests_until_ = kFirstRest;
  std::size_t rest_ = kFirstRest;
};
