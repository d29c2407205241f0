// A proof for a machine that sweeps to and fro over a tape that grows by the same letters in every
// round (a "bouncer"), which never comes back to where it was, even shifted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/cycles.h"
#include "machine/transition_index.h"

// Whether a machine that was in that state at two records (steps that leave the head on a blank
// just added at the right end), after steps earlier and later, with the tapes then and now, never
// halts: it does so when the second tape is the first with one more copy of a block beside the
// copies it already holds, and a round from the first, taken symbolically for any number of
// copies, comes to the second with the copies as they were. Inside a round the head may only cross
// the copies whole: each crossing of one copy, from one edge to the other in the state it came in
// with, is taken on that copy alone, so it holds for any number of them.
std::optional<Bounces> proves_bouncing(const TransitionIndex& index, std::uint32_t state,
                                       std::string_view then, std::string_view now,
                                       std::size_t earlier, std::size_t later);
