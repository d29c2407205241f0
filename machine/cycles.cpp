// Finds a machine that repeats itself further and further right: see the header.
#include "machine/cycles.h"

#include <cassert>
#include <string_view>

std::optional<notes::FurtherRight> TranslatedCycleFinder::at_record(std::size_t steps,
                                                                    std::uint32_t state,
                                                                    std::size_t head,
                                                                    const std::string& tape) {
  assert(head + 1 == tape.size());
  if (!first) {
    if (tape.size() > kLargestTapeCopied) return std::nullopt;
    first = Record{steps, state, head};
    first_tape = tape;
    lowest = head;
    return std::nullopt;
  }
  if (state != first->state || lowest == 0) return std::nullopt;
  const std::size_t looked_back = first->head - lowest;
  const std::string_view then(first_tape.data() + lowest, looked_back);
  const std::string_view now(tape.data() + head - looked_back, looked_back);
  if (then != now) return std::nullopt;
  return notes::FurtherRight{first->steps, steps, head - first->head, looked_back};
}
