// Finds a machine that comes back to where it was, or repeats itself further right: see the header.
#include "machine/cycles.h"

#include <cassert>
#include <string_view>
#include <utility>

#include "machine/bounces.h"

void CycleFinder::start_window(std::size_t steps, const Configuration& now) {
  assert(copied_for_proofs(now.tape.size()));
  start_ = {steps, now.state, now.head};
  start_tape_ = now.tape;
  visited_ = {now.head, now.head};
  // lowest_ needs no reset here: the window's first record sets it before at_record() reads it.
  record_.reset();
  bounces_tried_ = 0;
}

bool CycleFinder::at_record(std::size_t steps, const Configuration& now) {
  assert(now.head + 1 == now.tape.size());
  if (!record_) {
    // The tape may have outgrown the limit since the window's start; with no record kept, no pair
    // is compared.
    if (!copied_for_proofs(now.tape.size())) return false;
    record_ = Kept{steps, now.state, now.head};
    record_tape_ = now.tape;
    lowest_ = now.head;
    return false;
  }
  if (now.state != record_->state) return false;
  if (lowest_ > 0) {
    // With the first record at cell 10, lowest_ 7 and the head now at 14, cells 7 to 9 then are
    // compared with 11 to 13 now, for a shift of 4.
    const std::size_t looked_back = record_->head - lowest_;
    const std::string_view then(record_tape_.data() + lowest_, looked_back);
    const std::string_view later(now.tape.data() + now.head - looked_back, looked_back);
    if (then == later) {
      proof_ = FurtherRight{record_->steps, steps, now.head - record_->head, looked_back};
      return true;
    }
  }
  constexpr std::size_t kBouncesTried = 4;
  // Only the bouncing test is capped; later records still get the comparison above.
  if (bounces_tried_ == kBouncesTried) return false;
  ++bounces_tried_;
  auto bounce = proves_bouncing(*index_, now.state, record_tape_, now.tape, record_->steps, steps);
  if (!bounce) return false;
  proof_ = std::move(*bounce);
  return true;
}
