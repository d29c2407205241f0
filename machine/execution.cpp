// The execution loop: each step carries out the first command, in list order, that applies.
#include <cassert>

#include "diagnostics/exeption.h"
#include "machine/transition_index.h"
#include "machine/turing_mashine.h"
#include "machine/warnings.h"

// The index gives, for the current state and letter, the very command that a scan from the first
// command would find, so a step costs the same however long the list is.
void TuringMashine::go(std::size_t step_limit) {
  if (commands.empty() || stopped) return;
  const TransitionIndex index(commands);
  warn_about_commands(commands, index, src_file);
  TransitionIndex::Id current = index.state_id(state);
  // Only the start state may be one that no command names; every next state has a number.
  const auto name_of = [&](TransitionIndex::Id id) {
    return id == TransitionIndex::kNoState ? std::string_view(state) : index.name_of(id);
  };
  for (std::size_t steps = 0; !stopped && steps < step_limit; ++steps) {
    const auto* step = index.find(current, tape[head]);
    if (step == nullptr) {
      stop_at_undefined_transition(index, name_of(current));
      break;
    }
    carry_out(step->action);
    if (stayed_at_left_end) [[unlikely]]
      tell_left_end(name_of(current));
    current = step->next_state;
    print_result();
  }
  if (current != TransitionIndex::kNoState) state = index.name_of(current);
}

void TuringMashine::stop_at_undefined_transition(const TransitionIndex& index,
                                                 std::string_view state_name) {
  Exeption::undefined_transition(state_name, tape[head]);
  explain_undefined_transition(commands, index, state_name, tape[head], src_file);
  stopped = true;
}

// Said once a run, before the display of the step, which shows the head where it was.
void TuringMashine::tell_left_end(std::string_view state_name) {
  explain_left_end(commands, state_name, tape[head], src_file);
  stayed_at_left_end = false;
  left_end_told = true;
}

bool TuringMashine::test_of_execute(std::string_view command) const {
  const std::string_view read_letter = field_of(command, 1);
  return field_of(command, 0) == state && !read_letter.empty() && read_letter.front() == tape[head];
}

// Only for a well-formed command: validation lets no other one run.
void TuringMashine::execute_command(std::string_view command) {
  const std::string_view write_letter = field_of(command, 2);
  assert(write_letter.size() == 1);
  carry_out(write_letter.front());
  state = field_of(command, 3);
  print_result();
}

void TuringMashine::carry_out(char action) {
  switch (action) {
    case '>':
      move_right();
      break;
    case '<':
      move_left();
      break;
    case '#':
      stopped = true;
      break;
    default:
      change_letter(action);
  }
}
