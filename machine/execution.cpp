// The execution loop: each step carries out the first command, in list order, that applies.
#include <algorithm>
#include <cassert>
#include <optional>
#include <string>
#include <variant>

#include "diagnostics/exeption.h"
#include "diagnostics/notes.h"
#include "machine/commands_used.h"
#include "machine/cycles.h"
#include "machine/fields.h"
#include "machine/step.h"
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

std::size_t doubled(std::size_t steps) {
  return steps > TuringMashine::kNoStepLimit / 2 ? TuringMashine::kNoStepLimit : 2 * steps;
}

}  // namespace

void TuringMashine::go(std::size_t step_limit) { go(TransitionIndex(commands), step_limit); }

void TuringMashine::go(const TransitionIndex& index, std::size_t step_limit) {
  if (commands.empty() || stopped) return;
  run_steps<true>(index, step_limit);
}

TuringMashine::Result TuringMashine::run_quietly(const TransitionIndex& index,
                                                 const Bounds& bounds) {
  cell_limit = bounds.cells;
  std::size_t steps = stopped ? 0 : run_steps<false>(index, bounds.steps);
  if (!stopped) stop(Ending::kLimit);
  if (ending == Ending::kStuck) steps -= steps > 0 ? 1 : 0;
  return {ending, steps};
}

// The index gives, for the current state and letter, the very command that a scan from the first
// command would find, so a step costs the same however long the list is.
//
// Now and then a window of steps is checked for a proof that the machine never halts; once one is
// found, a shown run says it (after one more round of the loop, whose commands the note names) and
// the plain loop runs to the end, a quiet one stops there. The window after kLongRun steps also
// notes the commands it carries out, for the note about a long run.
template <bool kShown>
std::size_t TuringMashine::run_steps(const TransitionIndex& index, std::size_t step_limit) {
  TransitionIndex::Id current = index.state_id(current_state());
  const std::size_t cells_at_start = tape.size();
  std::size_t steps = 0;
  bool proven = false;
  CycleFinder cycles(index);
  for (std::size_t window = 1; !stopped && steps < step_limit; window = doubled(window)) {
    const std::size_t bound = proven ? step_limit : std::min(step_limit, window);
    steps = run_unchecked<kShown>(index, current, steps, bound);
    if (stopped || steps == step_limit || tape.size() > kLargestTapeCopied) continue;
    const std::size_t first = steps;
    const std::size_t end =
        std::min(step_limit, steps + std::max(kShortestWindow, window / kWindowShare));
    std::optional<CommandsUsed> recent;
    if (kShown && window == kLongRun) recent.emplace(index);
    proven = run_checked<kShown>(index, current, steps, end, cycles, recent ? &*recent : nullptr);
    if (proven && kShown) {
      tell_never_halts(index, current, steps, step_limit, cycles);
    } else if (recent && !stopped) {
      notes::long_run(src_file,
                      {steps, steps - first, recent->loop(commands), cells_at_start, tape.size()});
    }
    if (proven && !kShown) stop(Ending::kNeverHalts);
  }
  if (current != TransitionIndex::kNoState) end_in(index, current);
  return steps;
}

// A window of steps that also looks for a proof that the machine never halts, and gives the
// commands it carries out to used, where given. Returns whether it has found a proof; the rest of
// the window is then left to the plain loop.
template <bool kShown>
bool TuringMashine::run_checked(const TransitionIndex& index, TransitionIndex::Id& current,
                                std::size_t& steps, std::size_t end, CycleFinder& cycles,
                                CommandsUsed* used) {
  cycles.start_window(steps, {current, head, tape});
  bool proven = false;
  while (!stopped && !proven && steps < end) {
    const std::size_t cells = tape.size();
    const auto* command = step<kShown>(index, current);
    ++steps;
    if (used != nullptr && command != nullptr) used->add(*command);
    proven = !stopped && cycles.after_step(steps, {current, head, tape}, tape.size() != cells);
  }
  return proven;
}

// Says that the machine never halts, with the commands of its loop: they are those that the next
// round of the loop carries out, which the shown run makes first (unless the step limit comes
// before the round ends).
void TuringMashine::tell_never_halts(const TransitionIndex& index, TransitionIndex::Id& current,
                                     std::size_t& steps, std::size_t step_limit,
                                     const CycleFinder& cycles) {
  const NeverHalts& proof = cycles.proof();
  // A bouncer's rounds grow: two of the last one's length hold a whole round.
  const std::size_t round =
      std::visit([](const auto& repeat) { return repeat.later - repeat.earlier; }, proof) *
      (std::holds_alternative<notes::Bounces>(proof) ? 2 : 1);
  const std::size_t from = steps;
  const std::size_t end = steps + std::min(round, step_limit - steps);
  CommandsUsed loop(index);
  while (!stopped && steps < end) {
    if (const auto* command = step<true>(index, current)) loop.add(*command);
    ++steps;
  }
  std::optional<notes::Loop> named;
  if (!stopped && steps - from == round) named = loop.loop(commands);
  std::visit([&](const auto& repeat) { notes::never_halts(src_file, repeat, named); }, proof);
}

// The plain loop, apart, so that its few variables stay in registers.
template <bool kShown>
[[gnu::noinline]] std::size_t TuringMashine::run_unchecked(const TransitionIndex& index,
                                                           TransitionIndex::Id& current,
                                                           std::size_t steps, std::size_t bound) {
  TransitionIndex::Id at = current;
  for (; !stopped && steps < bound; ++steps) step<kShown>(index, at);
  current = at;
  return steps;
}

// Writing and moving inside the tape are the common case, kept inline; the rest is apart.
inline void TuringMashine::carry_out(char action) {
  const step::Effect effect = step::carry_out(action, tape, head, step::kWholeTape);
  if (effect != step::Effect::kWrote && effect != step::Effect::kMoved) [[unlikely]]
    at_an_end(effect);
}

void TuringMashine::at_an_end(step::Effect effect) {
  switch (effect) {
    case step::Effect::kHalted:
      stop(Ending::kHalt);
      break;
    case step::Effect::kGrew:
      // A quiet run's bound on the tape: growing to it stops the run after this step.
      if (tape.size() >= cell_limit) stop(Ending::kLimit);
      break;
    case step::Effect::kStayedAtLeftEnd:
      // Noted for the run to explain, the first time.
      if (!left_end_told) stayed_at_left_end = true;
      break;
    default:
      break;
  }
}

// One step: carries out the command for the state and the letter under the head, or stops at an
// undefined transition. Only the start state may be one that no command names. Gives the command
// carried out, or nullptr where none applied.
template <bool kShown>
const Transition* TuringMashine::step(const TransitionIndex& index, TransitionIndex::Id& current) {
  assert(head < tape.size());
  const auto* command = index.find(current, tape[head]);
  if (command == nullptr) {
    if (kShown) report_undefined_transition(index, current);
    stop(Ending::kStuck);
    return nullptr;
  }
  carry_out(command->action);
  current = command->next_state;
  if (!kShown) return command;
  if (stayed_at_left_end) [[unlikely]]
    tell_left_end(index.command_of(*command));
  print_result();
  return command;
}

void TuringMashine::end_in(const TransitionIndex& index, TransitionIndex::Id current) {
  const std::string_view name = index.name_of(current);
  if (index.holds(commands)) {
    state_in_commands = Span{commands.offset_of(name), name.size()};
    state = std::string();
  } else {
    state = name;
    state_in_commands.reset();
  }
}

void TuringMashine::report_undefined_transition(const TransitionIndex& index,
                                                TransitionIndex::Id current) {
  const std::string_view state_name =
      current == TransitionIndex::kNoState ? current_state() : index.name_of(current);
  Exeption::undefined_transition(state_name, tape[head]);
  explain_undefined_transition(commands, index, state_name, tape[head], src_file);
}

// Said once a run, before the display of the step, which shows the head where it was.
void TuringMashine::tell_left_end(std::size_t position) {
  notes::left_end({src_file, commands.line_of(position), position}, short_tape_line);
  stayed_at_left_end = false;
  left_end_told = true;
}

bool TuringMashine::test_of_execute(std::string_view command) const {
  const fields::Split split = fields::split(command);
  const std::string_view read_letter = split.fields[fields::kReadLetter];
  return split.fields[fields::kState] == current_state() && !read_letter.empty() &&
         read_letter.front() == tape[head];
}

// Only for a well-formed command: validation lets no other one run.
void TuringMashine::execute_command(std::string_view command) {
  const fields::Split split = fields::split(command);
  const std::string_view write_letter = split.fields[fields::kWriteLetter];
  assert(write_letter.size() == 1);
  carry_out(write_letter.front());
  state = split.fields[fields::kNextState];
  state_in_commands.reset();
  print_result();
}

void TuringMashine::stop(Ending why) {
  stopped = true;
  ending = why;
}
