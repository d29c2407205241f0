// A proof for a machine that sweeps to and fro over a tape that grows by the same letters in every
// round (a "bouncer"), which never comes back to where it was, even shifted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/transition_index.h"

// What two records in the same state show: at the first, the tape is before, then `count` copies of
// block, then after (the head on its last cell, the blank just added); at the second, one copy
// more.
struct Bounce {
  std::string block;
  std::size_t count;
};

// Whether a machine that was in that state at two records (steps that leave the head on a blank
// just added at the right end), with the tapes then and now, never halts: it does so when the
// second tape is the first with one more copy of a block beside the copies it already holds, and a
// round from the first, taken symbolically for any number of copies, ends at such a record with
// one copy more. Inside a round the head may only cross the copies whole: each crossing of one
// copy, from one edge to the other in the state it came in with, is taken on that copy alone, so
// it holds for any number of them. round: the steps between the records, a bound on the symbolic
// steps outside the copies.
std::optional<Bounce> proves_bouncing(const TransitionIndex& index, std::uint32_t state,
                                      std::string_view then, std::string_view now,
                                      std::size_t round);
