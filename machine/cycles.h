// What the proofs that a machine never halts share, and the second of them: the machine comes
// back to the same state further right, on a blank just added to the tape, with the cells it went
// back over as they were. (The first, an exact repeat, is part of the run's loop.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "diagnostics/notes.h"

// A larger tape is not copied to be compared: that would double the memory.
inline constexpr std::size_t kLargestTapeCopied = std::size_t{1} << 20;

// A record step leaves the head on the blank that the tape has just grown by. Take two record
// steps in the same state, and the lowest cell the head was on from the first to the second, at
// least cell 1. If the cells from there to the first record hold, at the first, what the same
// number of cells up to the second record holds now, then everything right of them is blank in
// both, so the machine does from the second record what it did from the first, shifted right, and
// meets a third record like them: it never halts. (Cell 0 is left out as the head may stay there
// on a move left, where a shifted head would go on.)
//
// The first record of a window of checked steps is kept, with a copy of the tape, and each later
// record in its state is compared with it; a cycle is found once a window holds two of its records.
class TranslatedCycleFinder {
 public:
  // Forgets the record kept: a new window of checked steps begins.
  void restart() { first.reset(); }

  // After each checked step, with the number of steps made; record: the step grew the tape.
  std::optional<notes::FurtherRight> after_step(std::size_t steps, std::uint32_t state,
                                                std::size_t head, const std::string& tape,
                                                bool record) {
    if (head < lowest) lowest = head;
    if (!record) return std::nullopt;
    return at_record(steps, state, head, tape);
  }

 private:
  std::optional<notes::FurtherRight> at_record(std::size_t steps, std::uint32_t state,
                                               std::size_t head, const std::string& tape);

  struct Record {
    std::size_t steps;
    std::uint32_t state;
    std::size_t head;
  };
  std::optional<Record> first;
  // The tape as it was at the first record; its buffer is reused from window to window.
  std::string first_tape;
  // The lowest cell the head has been on since the first record.
  std::size_t lowest = 0;
};
