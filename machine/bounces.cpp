// The bouncer proof: see the header. Every step outside the copies is taken as the machine takes
// it; a crossing that is not clean, or a round that changes the copies, gives no proof.
#include "machine/bounces.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "machine/step.h"

namespace {

using Id = TransitionIndex::Id;

// A block longer than this is not looked for: bouncers repeat short patterns.
constexpr std::size_t kLongestBlock = 256;
// Steps that one copy may take to be crossed.
constexpr std::size_t kCrossingSteps = 4096;

// The tape of a round: before, the copies (any number of them, all alike), after; the head in
// before or in after, never inside the copies.
struct Tape {
  std::string before;
  std::string block;
  std::string after;
  bool head_after;
  std::size_t head;
};

// What one copy becomes when the head comes in at one edge in that state and leaves it at the
// other edge in the same state; nothing where it does otherwise within the bound.
std::optional<std::string> crossed(const TransitionIndex& index, Id state, std::string block,
                                   bool rightwards) {
  constexpr step::Edges kInside{false, false};
  std::size_t head = rightwards ? 0 : block.size() - 1;
  Id current = state;
  for (std::size_t steps = 0; steps < kCrossingSteps; ++steps) {
    const Transition* command = index.find(current, block[head]);
    if (command == nullptr) return std::nullopt;
    current = command->next_state;
    switch (step::carry_out(command->action, block, head, kInside)) {
      case step::Effect::kHalted:
        return std::nullopt;
      case step::Effect::kOutRight:
        return rightwards && current == state ? std::optional(block) : std::nullopt;
      case step::Effect::kOutLeft:
        return !rightwards && current == state ? std::optional(block) : std::nullopt;
      default:
        break;
    }
  }
  return std::nullopt;
}

// A refusal believed impossible: the checked builds stop at it, the release build still refuses.
bool never(bool refused) {
  assert(!refused);
  return refused;
}

// Takes one round from the start, symbolically: whether it ends with one copy more, the copies as
// they were. The copies stand between before, whose left edge is the tape's left end, and after,
// whose right edge is its right end.
//
// Outside the copies the round retraces the machine's own run from the first record, made with
// the copies it then held: crossing them one by one, each alike, comes to what one clean crossing
// says. That run came to the second record, with the block's width more cells, without a halt;
// so the round does too, and there its state and the cells outside the copies are the second
// record's. Only the copies may differ from the first's: a round that would change them is no
// proof for any other number of them.
bool comes_back_with_one_more(const TransitionIndex& index, Id state, const Tape& start,
                              std::size_t bound) {
  Tape tape = start;
  Id current = state;
  for (std::size_t steps = 0; steps < bound; ++steps) {
    std::string& part = tape.head_after ? tape.after : tape.before;
    const Transition* command = index.find(current, part[tape.head]);
    if (never(command == nullptr || command->action == step::kHalt)) return false;
    current = command->next_state;
    switch (
        step::carry_out(command->action, part, tape.head, {!tape.head_after, tape.head_after})) {
      case step::Effect::kOutRight: {
        auto block = crossed(index, current, tape.block, true);
        if (!block) return false;
        tape.block = std::move(*block);
        tape.head_after = true;
        tape.head = 0;
        break;
      }
      case step::Effect::kOutLeft: {
        // Beyond the copies there must be a cell: the left end would keep the head on them.
        auto block = crossed(index, current, tape.block, false);
        if (!block || tape.before.empty()) return false;
        tape.block = std::move(*block);
        tape.head_after = false;
        tape.head = tape.before.size() - 1;
        break;
      }
      case step::Effect::kGrew:
        if (tape.after.size() < start.after.size() + start.block.size()) break;
        if (never(current != state || tape.before != start.before ||
                  tape.after != start.block + start.after))
          return false;
        return tape.block == start.block;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

std::optional<Bounces> proves_bouncing(const TransitionIndex& index, std::uint32_t state,
                                       std::string_view then, std::string_view now,
                                       std::size_t earlier, std::size_t later) {
  if (now.size() <= then.size() || now.size() - then.size() > kLongestBlock || then.empty())
    return std::nullopt;
  const std::size_t width = now.size() - then.size();
  // Where now holds letters that then does not: the first difference, within then's cells
  // before the head.
  const auto differ = std::mismatch(then.begin(), then.end() - 1, now.begin());
  const auto at = static_cast<std::size_t>(differ.first - then.begin());
  // The second tape is the first with the block put in there, or the machine is not bouncing.
  if (now.substr(at + width) != then.substr(at)) return std::nullopt;
  const std::string_view block = now.substr(at, width);
  std::size_t count = 0;
  while (at >= (count + 1) * width && then.substr(at - (count + 1) * width, width) == block)
    ++count;
  Tape start{std::string(then.substr(0, at - count * width)), std::string(block),
             std::string(then.substr(at)), true, then.size() - at - 1};
  if (!comes_back_with_one_more(index, state, start, 2 * (later - earlier) + 64))
    return std::nullopt;
  return Bounces{earlier, later, std::string(block), count};
}
