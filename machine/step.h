// What a command does to the tape and the head: the one definition that the run and the proofs
// that a machine never halts all use.
#pragma once

#include <cassert>
#include <cstddef>
#include <span>
#include <string>

namespace step {

// The letter of every cell that nothing has written.
inline constexpr char kBlank = ' ';

// The write letters that move the head or halt instead of being written.
inline constexpr char kRight = '>';
inline constexpr char kLeft = '<';
inline constexpr char kHalt = '#';

constexpr bool moves(char action) { return action == kRight || action == kLeft; }

// A stretch of the tape: its cells, the head on one of them, and whether its edges are the
// tape's own ends. Cell 0 of the tape is its left end for good; past its right end the tape grows
// by a blank. At an edge that is no end the head leaves the stretch, for a caller that keeps the
// tape in pieces.
struct Edges {
  bool left_end;
  bool right_end;
};
inline constexpr Edges kWholeTape{true, true};

enum class Effect {
  kWrote,
  kMoved,
  kHalted,
  kStayedAtLeftEnd,  // a move left from cell 0: the head stays where it is
  kGrew,             // a move right past the end: the tape has grown by a blank, the head on it
  kOutLeft,          // a move past an edge that is no end: the head is where it was
  kOutRight,
};

// Carries out the command's write letter on a stretch that cannot grow: writes it, or moves, or
// halts. Past the right edge the head leaves it (kOutRight), past the left one too unless it is the
// tape's left end; either way nothing has changed. A loop can hold such a stretch in registers.
inline Effect carry_out(char action, std::span<char> cells, std::size_t& head, bool left_end) {
  assert(head < cells.size());
  switch (action) {
    case kRight:
      if (head + 1 < cells.size()) {
        ++head;
        return Effect::kMoved;
      }
      return Effect::kOutRight;
    case kLeft:
      if (head > 0) {
        --head;
        return Effect::kMoved;
      }
      return left_end ? Effect::kStayedAtLeftEnd : Effect::kOutLeft;
    case kHalt:
      return Effect::kHalted;
    default:
      cells[head] = action;
      return Effect::kWrote;
  }
}

// The same on a tape or a stretch of one, which grows past a right edge that is its right end.
inline Effect carry_out(char action, std::string& cells, std::size_t& head, Edges edges) {
  const Effect effect = carry_out(action, std::span<char>(cells), head, edges.left_end);
  if (effect != Effect::kOutRight || !edges.right_end) return effect;
  cells.push_back(kBlank);
  ++head;
  return Effect::kGrew;
}

}  // namespace step
