// The execution loop: each step carries out the first command, in list order, that applies.
#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "diagnostics/exeption.h"
#include "diagnostics/notes.h"
#include "machine/commands_used.h"
#include "machine/cycles.h"
#include "machine/fields.h"
#include "machine/run.h"
#include "machine/step.h"
#include "machine/stretch_memo.h"
#include "machine/transition_index.h"
#include "machine/turing_mashine.h"
#include "machine/warnings.h"

namespace {

// Windows of checked steps: the one that starts after step 2^k checks the next 2^k / 16 steps, at
// least 16 (so the first few follow each other), so the checks take about a seventeenth of the
// steps.
constexpr std::size_t kShortestWindow = 16;
constexpr std::size_t kWindowShare = 16;

// A shown run that is still going when the window after this many steps ends says which commands
// that window carried out: early, since a machine that sweeps to and fro over a growing tape has
// printed 50 MB within about 100,000 steps, and at a fixed step, so that every run says the same.
constexpr std::size_t kLongRun = std::size_t{1} << 16;

// The note that says what the proof shows, with the loop where it is known.
void tell(std::string_view file, const NeverHalts& proof, const std::optional<notes::Loop>& loop,
          bool goes_on) {
  if (const auto* repeat = std::get_if<Repeat>(&proof)) {
    notes::never_halts(file, repeat->earlier, repeat->later, loop, goes_on);
  } else if (const auto* further = std::get_if<FurtherRight>(&proof)) {
    notes::never_halts_further_right(file, further->earlier, further->later, further->shift,
                                     further->looked_back, loop, goes_on);
  } else {
    const auto& bounces = std::get<Bounces>(proof);
    notes::never_halts_bouncing(file, bounces.earlier, bounces.later, bounces.block, bounces.count,
                                loop, goes_on);
  }
}

std::size_t doubled(std::size_t steps) {
  return steps > Run::kNoStepLimit / 2 ? Run::kNoStepLimit : 2 * steps;
}

}  // namespace

Run::Result TuringMashine::go(const TransitionIndex& index, std::size_t step_limit) {
  if (commands.empty() || stopped)
    return {Run::Ending::kStuck, 0, index.state_id(fields::kStartState)};
  assert(index.holds(commands));
  return ended(Run(*this, index, {commands, src_file}).shown(step_limit));
}

Run::Result TuringMashine::run_quietly(const TransitionIndex& index, const Run::Bounds& bounds) {
  if (stopped) return {Run::Ending::kStuck, 0, index.state_id(fields::kStartState)};
  return ended(Run(*this, index).quiet(bounds));
}

Run::Result TuringMashine::run_noted(const TransitionIndex& index, const Run::Bounds& bounds,
                                     const Run::Source& source, const Run::Watcher* watcher) {
  if (stopped) return {Run::Ending::kStuck, 0, index.state_id(fields::kStartState)};
  Run made(*this, index, source);
  return ended(watcher != nullptr ? made.watched(bounds, *watcher) : made.noted(bounds));
}

// A halt and an undefined transition stop the machine for good; a bound or a proof ends only
// the run.
Run::Result TuringMashine::ended(const Run::Result& result) {
  if (result.ending == Run::Ending::kHalt || result.ending == Run::Ending::kStuck) stopped = true;
  return result;
}

Run::Run(TuringMashine& machine, const TransitionIndex& index)
    : machine_(machine),
      index_(index),
      lookup_(index.lookup()),
      tape_(machine.tape),
      head_(machine.head) {}

Run::Run(TuringMashine& machine, const TransitionIndex& index, const Source& source)
    : Run(machine, index) {
  commands_ = &source.commands;
  file_ = source.file;
}

std::string_view Run::name_of(const TransitionIndex& index, Id state) {
  return state == TransitionIndex::kNoState ? fields::kStartState : index.name_of(state);
}

Run::Result Run::shown(std::size_t step_limit) {
  return run_within<Mode::kShown>({.steps = step_limit});
}

Run::Result Run::noted(const Bounds& bounds) { return run_within<Mode::kNoted>(bounds); }

Run::Result Run::watched(const Bounds& bounds, const Watcher& watcher) {
  watcher_ = &watcher;
  seen_every_ = std::max<std::size_t>(bounds.seen_every, 1);
  seen_last_ = bounds.seen_last;
  return run_within<Mode::kWatched>(bounds);
}

Run::Result Run::quiet(const Bounds& bounds) { return run_within<Mode::kQuiet>(bounds); }

// A run ends at a halt, an undefined transition or a bound; where it is not shown, also at a
// proof, and finding no command counts as no step.
template <Run::Mode kMode>
Run::Result Run::run_within(const Bounds& bounds) {
  constexpr std::size_t kShortLine = 40;
  if (kMode != Mode::kQuiet)
    short_tape_line_ = tape_.substr(0, std::min(tape_.size() - 1, kShortLine + 1));
  cell_limit_ = bounds.cells;
  past_proofs_ = bounds.past_proofs;
  leaps_ = bounds.leaps;
  Id current = index_.state_id(fields::kStartState);
  std::size_t steps = run_steps<kMode>(current, bounds.steps);
  if (!stopped_) stop(Ending::kLimit);
  if (kMode != Mode::kShown && ending_ == Ending::kStuck) steps -= steps > 0 ? 1 : 0;
  return {ending_, steps, current, met_left_end_};
}

// The index gives, for the current state and letter, the very command that a scan from the first
// command would find, so a step costs the same however long the list is.
//
// Now and then a window of steps is checked for a proof that the machine never halts; once one is
// found, a shown run says it (after one more round of the loop, whose commands the note names) and
// the plain loop runs to the end, a quiet one stops there. The window after kLongRun steps also
// notes the commands it carries out, for the note about a long run.
template <Run::Mode kMode>
std::size_t Run::run_steps(Id& current, std::size_t step_limit) {
  const std::size_t cells_at_start = tape_.size();
  std::size_t steps = 0;
  bool proven = false;
  CycleFinder cycles(index_);
  for (std::size_t window = 1; !stopped_ && steps < step_limit; window = doubled(window)) {
    const std::size_t bound = proven ? step_limit : std::min(step_limit, window);
    steps = run_unchecked<kMode>(current, steps, bound);
    if (stopped_ || steps == step_limit || !copied_for_proofs(tape_.size())) continue;
    const std::size_t first = steps;
    const std::size_t end =
        std::min(step_limit, steps + std::max(kShortestWindow, window / kWindowShare));
    std::optional<CommandsUsed> recent;
    if (kMode != Mode::kQuiet && window == kLongRun) recent.emplace(index_);
    proven = run_checked<kMode>(current, steps, end, cycles, recent ? &*recent : nullptr);
    if (proven && kMode != Mode::kQuiet) {
      tell_never_halts<kMode>(current, steps, step_limit, cycles);
    } else if (recent && !stopped_) {
      notes::long_run(
          file_, {steps, steps - first, recent->loop(*commands_), cells_at_start, tape_.size()},
          kMode == Mode::kShown);
    }
    // A shown run goes on, as the machine does.
    if (proven && kMode != Mode::kShown && !past_proofs_ && !stopped_) stop(Ending::kNeverHalts);
  }
  return steps;
}

// A window of steps that also looks for a proof that the machine never halts, and gives the
// commands it carries out to used, where given. Returns whether it has found a proof; the rest of
// the window is then left to the plain loop.
template <Run::Mode kMode>
bool Run::run_checked(Id& current, std::size_t& steps, std::size_t end, CycleFinder& cycles,
                      CommandsUsed* used) {
  cycles.start_window(steps, {current, head_, tape_});
  bool proven = false;
  while (!stopped_ && !proven && steps < end) {
    const std::size_t cells = tape_.size();
    const auto* command = step<kMode>(current);
    ++steps;
    if (used != nullptr && command != nullptr) used->add(*command);
    // cppcheck-suppress knownConditionTrueFalse ; step() grows the tape behind the reference
    proven = !stopped_ && cycles.after_step(steps, {current, head_, tape_}, tape_.size() != cells);
  }
  return proven;
}

// Says that the machine never halts, with the commands of its loop: they are those that the next
// round of the loop carries out, which the shown run makes first (unless the step limit comes
// before the round ends).
template <Run::Mode kMode>
void Run::tell_never_halts(Id& current, std::size_t& steps, std::size_t step_limit,
                           const CycleFinder& cycles) {
  const NeverHalts& proof = cycles.proof();
  // A bouncer's rounds grow: two of the last one's length hold a whole round.
  const std::size_t round =
      std::visit([](const auto& repeat) { return repeat.later - repeat.earlier; }, proof) *
      (std::holds_alternative<Bounces>(proof) ? 2 : 1);
  const std::size_t from = steps;
  const std::size_t end = steps + std::min(round, step_limit - steps);
  CommandsUsed loop(index_);
  while (!stopped_ && steps < end) {
    if (const auto* command = step<kMode>(current)) loop.add(*command);
    ++steps;
  }
  std::optional<notes::Loop> named;
  if (!stopped_ && steps - from == round) named = loop.loop(*commands_);
  tell(file_, proof, named, kMode == Mode::kShown);
}

namespace {

// How many of the count cells from first on, or of those before first, hold the letter: eight at
// a time.
constexpr std::uint64_t kEachByte = 0x0101010101010101U;
std::size_t same_after(const char* first, std::size_t count, char letter) {
  const std::uint64_t all = kEachByte * static_cast<unsigned char>(letter);
  std::size_t same = 0;
  for (; same + 8 <= count; same += 8) {
    std::uint64_t word;
    std::memcpy(&word, first + same, 8);
    if ((word ^= all) != 0) {
      const int bits = std::endian::native == std::endian::little ? std::countr_zero(word)
                                                                  : std::countl_zero(word);
      return same + static_cast<std::size_t>(bits) / 8;
    }
  }
  while (same < count && first[same] == letter) ++same;
  return same;
}
std::size_t same_before(const char* first, std::size_t count, char letter) {
  const std::uint64_t all = kEachByte * static_cast<unsigned char>(letter);
  std::size_t same = 0;
  for (; same + 8 <= count; same += 8) {
    std::uint64_t word;
    std::memcpy(&word, first - same - 8, 8);
    if ((word ^= all) != 0) {
      const int bits = std::endian::native == std::endian::little ? std::countl_zero(word)
                                                                  : std::countr_zero(word);
      return same + static_cast<std::size_t>(bits) / 8;
    }
  }
  while (same < count && *(first - same - 1) == letter) ++same;
  return same;
}

// The steps of a sweep that the command starts, made at once over the run of the letter under the
// head: at most room of them, and never the step from the tape's last cell or from cell 0, which
// grows the tape or meets the left end. Returns the steps made; the state is the one it began in.
std::size_t leap(const Transition& command, std::span<char> cells, std::size_t& at,
                 std::size_t room) {
  const char letter = cells[at];
  // The cells it may leave: up to the last one, or down to cell 1.
  const std::size_t ahead = cells.size() - 1 - at;
  switch (command.sweep) {
    case Transition::kRight: {
      const std::size_t made = std::min(same_after(&cells[at], ahead, letter), room);
      at += made;
      return made;
    }
    case Transition::kLeft: {
      const std::size_t made = std::min(same_before(&cells[at] + 1, at, letter), room);
      at -= made;
      return made;
    }
    case Transition::kRewriteRight: {
      const std::size_t written = std::min(same_after(&cells[at], ahead, letter), room / 2);
      std::memset(&cells[at], command.action, written);
      at += written;
      return 2 * written;
    }
    case Transition::kRewriteLeft: {
      const std::size_t written = std::min(same_before(&cells[at] + 1, at, letter), room / 2);
      at -= written;
      std::memset(&cells[at + 1], command.action, written);
      return 2 * written;
    }
    default:
      return 0;
  }
}

// Steps that write or move inside the tape, from a state that is not kNoState, up to bound; on
// locals alone, since a char written to the tape may alias anything in memory. Stops before a step
// that does anything else, which it leaves undone. Returns the steps made. With the dense table
// a step reads its command in one load, as a table of states x letters would. With leaps, a
// command that starts a sweep makes it at once, where it runs over more than one cell.
template <bool kDense, bool kLeaps>
std::size_t steps_inside(const TransitionIndex::Lookup& index, std::span<char> cells,
                         std::size_t& head, Run::Id& state, std::size_t steps, std::size_t bound) {
  std::size_t at = head;
  Run::Id current = state;
  while (steps < bound) {
    Transition command;
    if constexpr (kDense) {
      command = index.copy_of(current, cells[at]);  // a halt where no command applies
    } else {
      const Transition* found = index.find(current, cells[at]);
      if (found == nullptr) break;
      command = *found;
    }
    if constexpr (kLeaps) {
      if (command.sweep != Transition::kNone) {
        const std::size_t made = leap(command, cells, at, bound - steps);
        steps += made;
        if (made != 0) continue;
      }
    }
    const step::Effect effect = step::carry_out(command.action, cells, at, true);
    if (effect != step::Effect::kWrote && effect != step::Effect::kMoved) [[unlikely]]
      break;
    current = command.next_state;
    ++steps;
  }
  head = at;
  state = current;
  return steps;
}

// The steps inside the tape, with the dense table where there is one, and with leaps where asked.
template <bool kLeaps>
std::size_t steps_inside(const TransitionIndex::Lookup& index, std::span<char> cells,
                         std::size_t& head, Run::Id& state, std::size_t steps, std::size_t bound) {
  return index.dense != nullptr
             ? steps_inside<true, kLeaps>(index, cells, head, state, steps, bound)
             : steps_inside<false, kLeaps>(index, cells, head, state, steps, bound);
}

// The steps inside the tape in leaps, as steps_inside<true>, and where the state and the stretch of
// cells around the head are as the memo has seen them, all the steps that followed then at once.
// The stretch is centred on the head where the tape allows, so that a step leaves it only after
// half its cells, and otherwise lies against an end of the tape; the steps kept for it are those
// that stay inside it and write or move, so they are the same wherever it lies. A stretch whose
// steps go past the bound is made step by step, and one found only up to a bound is made anew
// where there is more room.
std::size_t steps_in_stretches(const TransitionIndex::Lookup& index, StretchMemo& memo,
                               std::span<char> cells, std::size_t& head, Run::Id& state,
                               std::size_t steps, std::size_t bound) {
  constexpr std::size_t kCells = StretchMemo::kCells;
  if (cells.size() < kCells) return steps_inside<true>(index, cells, head, state, steps, bound);
  while (steps < bound) {
    if (memo.resting(steps)) {
      const std::size_t until = std::min(bound, memo.rests_until());
      steps = steps_inside<true>(index, cells, head, state, steps, until);
      if (steps < until) break;
      continue;
    }
    const std::size_t first = std::min(head - std::min(head, kCells / 2), cells.size() - kCells);
    StretchMemo::Seen from{state, static_cast<std::uint32_t>(head - first), {}};
    std::memcpy(from.cells.data(), &cells[first], kCells);
    const std::size_t room = bound - steps;
    const StretchMemo::Made* kept = memo.find(from);
    if (kept != nullptr && kept->cut && kept->steps < room) kept = nullptr;  // it may go on now
    StretchMemo::Made made;
    if (kept == nullptr) {
      // Never past the bound, so that no step made here is made again.
      const std::size_t most = std::min<std::size_t>(room, StretchMemo::kLongest);
      made.after = from;
      std::size_t at = from.head;
      made.steps = static_cast<std::uint32_t>(
          steps_inside<true>(index, made.after.cells, at, made.after.state, 0, most));
      if (made.steps == 0) break;  // a step that leaves the stretch or ends the run
      made.after.head = static_cast<std::uint32_t>(at);
      made.cut = made.steps == most && most < StretchMemo::kLongest;
      memo.keep(from, made);
    }
    const StretchMemo::Made& leapt = kept != nullptr ? *kept : made;
    if (leapt.steps > room) return steps_inside<true>(index, cells, head, state, steps, bound);
    std::memcpy(&cells[first], leapt.after.cells.data(), kCells);
    head = first + leapt.after.head;
    state = leapt.after.state;
    steps += leapt.steps;
    memo.tally(steps, kept != nullptr ? leapt.steps : 0);
  }
  return steps;
}

}  // namespace

// The plain loop, apart, so that its few variables stay in registers. A run that neither shows
// nor watches its steps makes those that write or move inside the tape on locals; a step that does
// anything else has changed nothing there, and is made again in full by step(). Such a run makes
// its leaps here (over sweeps and stretches), between the checked windows, whose proofs see every
// step; so does a watched run between the steps that its watcher must see.
template <Run::Mode kMode>
[[gnu::noinline]] std::size_t Run::run_unchecked(Id& current, std::size_t steps,
                                                 std::size_t bound) {
  Id at = current;
  if constexpr (kMode == Mode::kQuiet || kMode == Mode::kNoted) {
    const TransitionIndex::Lookup index = lookup_;
    while (!stopped_ && steps < bound) {
      if (at != TransitionIndex::kNoState) {
        const std::span<char> cells(tape_);
        std::size_t head = head_;
        Id state = at;
        steps = leaps_ ? steps_in_stretches(index, memo_, cells, head, state, steps, bound)
                       : steps_inside<false>(index, cells, head, state, steps, bound);
        head_ = head;
        at = state;
        if (steps == bound) break;
      }
      step<kMode>(at);
      ++steps;
    }
  } else if (kMode == Mode::kWatched && seen_every_ > 1) {
    // The steps that the watcher need not see are made as by a quiet run.
    const TransitionIndex::Lookup index = lookup_;
    while (!stopped_ && steps < bound) {
      const std::size_t seen = next_seen(steps, bound);
      if (at != TransitionIndex::kNoState && steps + 1 < seen) {
        const std::span<char> cells(tape_);
        std::size_t head = head_;
        Id state = at;
        steps = leaps_ ? steps_in_stretches(index, memo_, cells, head, state, steps, seen - 1)
                       : steps_inside<false>(index, cells, head, state, steps, seen - 1);
        head_ = head;
        at = state;
      }
      seen_ = steps;
      step<kMode>(at);
      ++steps;
    }
  } else {
    for (; !stopped_ && steps < bound; ++steps) step<kMode>(at);
  }
  current = at;
  return steps;
}

std::size_t Run::next_seen(std::size_t steps, std::size_t bound) const {
  const std::size_t to_next = seen_every_ - steps % seen_every_;  // without overflow
  std::size_t next = to_next > bound - steps ? bound : steps + to_next;
  if (seen_last_ > steps) next = std::min(next, seen_last_);
  return next;
}

// Writing and moving inside the tape are the common case, kept inline.
inline void Run::carry_out(char action) {
  const step::Effect effect = step::carry_out(action, tape_, head_, step::kWholeTape);
  if (effect != step::Effect::kWrote && effect != step::Effect::kMoved) [[unlikely]]
    at_an_end(effect);
}

void Run::at_an_end(step::Effect effect) {
  switch (effect) {
    case step::Effect::kHalted:
      stop(Ending::kHalt);
      break;
    case step::Effect::kGrew:
      if (tape_.size() >= cell_limit_) stop(Ending::kLimit);
      break;
    case step::Effect::kStayedAtLeftEnd:
      // Noted for the run to explain, the first time.
      met_left_end_ = true;
      if (!left_end_told_) stayed_at_left_end_ = true;
      break;
    default:
      break;
  }
}

// One step: carries out the command for the state and the letter under the head, or stops at an
// undefined transition. Only the start state may be one that no command names. Gives the command
// carried out, or nullptr where none applied.
template <Run::Mode kMode>
const Transition* Run::step(Id& current) {
  assert(head_ < tape_.size());
  // A quiet run never asks where the command stands.
  const auto* command = kMode == Mode::kQuiet ? lookup_.find_fields(current, tape_[head_])
                                              : lookup_.find(current, tape_[head_]);
  if (command == nullptr) {
    if (kMode != Mode::kQuiet) report_undefined_transition<kMode>(current);
    stop(Ending::kStuck);
    return nullptr;
  }
  if (kMode == Mode::kWatched) [[unlikely]] {
    const Id from = current;
    const char letter = tape_[head_];
    carry_out(command->action);
    current = command->next_state;
    (*watcher_)({++seen_, index_.command_of(*command), name_of(index_, from),
                 index_.name_of(current), letter, command->action, tape_, head_});
  } else {
    carry_out(command->action);
    current = command->next_state;
  }
  if (kMode == Mode::kQuiet) return command;
  if (stayed_at_left_end_) [[unlikely]]
    tell_left_end(index_.command_of(*command));
  if (kMode == Mode::kShown) machine_.print_result();
  return command;
}

template <Run::Mode kMode>
void Run::report_undefined_transition(Id current) {
  if (kMode == Mode::kShown) Exeption::undefined_transition(name_of(index_, current), tape_[head_]);
  explain_undefined_transition(*commands_, index_, current, name_of(index_, current), tape_[head_],
                               file_);
}

// Said once a run, before the display of the step, which shows the head where it was.
void Run::tell_left_end(std::size_t position) {
  notes::left_end({file_, commands_->line_of(position), position}, short_tape_line_);
  stayed_at_left_end_ = false;
  left_end_told_ = true;
}

void Run::stop(Ending why) {
  stopped_ = true;
  ending_ = why;
}
