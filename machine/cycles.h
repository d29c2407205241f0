// The proofs that a machine never halts, behind one interface: a window of checked steps starts,
// and after each of its steps the finder may have a proof for the note to say.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "machine/transition_index.h"

// A larger tape is not copied to be compared: that would double the memory.
inline constexpr std::size_t kLargestTapeCopied = std::size_t{1} << 20;
inline bool copied_for_proofs(std::size_t cells) { return cells <= kLargestTapeCopied; }

// What was proven, in steps of the run: the facts that the note about it words.
// After step later the machine is as it was after step earlier.
struct Repeat {
  std::size_t earlier;
  std::size_t later;
};
// After step later the machine is in the state it was in after step earlier, its head shift cells
// further right on a blank just added, and the looked_back cells left of it as those left of it
// were then.
struct FurtherRight {
  std::size_t earlier;
  std::size_t later;
  std::size_t shift;
  std::size_t looked_back;
};
// After step later the machine is in the state it was in after step earlier, on a blank just
// added, and the tape is what it was then with one more copy of the block beside the count it
// held.
struct Bounces {
  std::size_t earlier;
  std::size_t later;
  std::string block;
  std::size_t count;
};
using NeverHalts = std::variant<Repeat, FurtherRight, Bounces>;

// A configuration of the machine: its state (a number of the transition index), head and tape.
struct Configuration {
  std::uint32_t state;
  std::size_t head;
  const std::string& tape;
};

// Exact repeat: a machine whose whole configuration comes back never halts. A checkpoint finds
// such a cycle: the configuration at a window's start is kept and compared with those of the
// window's steps, the tape only where state and head match, and only in the cells that the head
// has been on since the window's start. The window that starts after about 2^k steps checks the
// next 2^k / 16, at least 16 (see execution.cpp), not every step up to the next checkpoint as
// Brent's method does: a cycle is found once it is entered before a window starts and its period
// fits the window.
//
// Repeat further right: a record step leaves the head on the blank that the tape has just grown
// by. Take two record steps in the same state, and the lowest cell the head was on from the first
// to the second, at least cell 1. If the cells from there to the first record hold, at the first,
// what the same number of cells up to the second record holds now, then everything right of them
// is blank in both, so the machine does from the second record what it did from the first, shifted
// right, and meets a third record like them: it never halts. (Cell 0 is left out as the head may
// stay there on a move left, where a shifted head would go on.) The first record of a window is
// kept, with a copy of the tape, and each later record in its state is compared with it; a cycle
// is found once a window holds two of its records.
//
// Bouncing: two records in the same state where the later tape is the earlier one with one more
// copy of a block beside the copies it holds; see bounces.h. A few pairs are tried in a window.
class CycleFinder {
 public:
  // The index must outlive the finder.
  explicit CycleFinder(const TransitionIndex& index) : index_(&index) {}

  // A window of checked steps begins after that many steps, on a tape copied_for_proofs().
  void start_window(std::size_t steps, const Configuration& now);

  // After each checked step, with the number of steps made and whether the step grew the tape:
  // whether the steps so far prove that the machine never halts.
  bool after_step(std::size_t steps, const Configuration& now, bool grew) {
    if (now.state == start_.state && now.head == start_.head && tape_as_at_start(now.tape)) {
      proof_ = Repeat{start_.steps, steps};
      return true;
    }
    if (now.head < lowest_) lowest_ = now.head;
    visited_ = {std::min(visited_.first, now.head), std::max(visited_.last, now.head)};
    return grew && at_record(steps, now);
  }
  // What the steps prove, once after_step() has said that they do.
  const NeverHalts& proof() const { return proof_; }

 private:
  bool at_record(std::size_t steps, const Configuration& now);
  // A step writes only under the head: the cells the head has not been on since the window's start
  // are as they were, and only those it has been on are compared, however long the tape. A tape
  // that grew has its new cells among them, which the shorter tape at the start lacks.
  bool tape_as_at_start(const std::string& tape) const {
    const std::size_t count = visited_.last - visited_.first + 1;
    return tape.compare(visited_.first, count, start_tape_, visited_.first, count) == 0;
  }

  struct Kept {
    std::size_t steps;
    std::uint32_t state;
    std::size_t head;
  };
  // The configuration at the window's start, its tape's buffer reused from window to window.
  Kept start_{};
  std::string start_tape_;
  // The cells the head has been on since then, from the first to the last.
  struct Cells {
    std::size_t first;
    std::size_t last;
  };
  Cells visited_{};
  // The window's first record, its tape likewise.
  std::optional<Kept> record_;
  std::string record_tape_;
  // The lowest cell the head has been on since the first record.
  std::size_t lowest_ = 0;
  // The pairs of records tried for a bouncer in this window.
  std::size_t bounces_tried_ = 0;
  const TransitionIndex* index_;
  NeverHalts proof_;
};
