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
  bool moved = false;  // until the first step, the state may be one that no command names
  for (std::size_t steps = 0; !stopped && steps < step_limit; ++steps) {
    const auto* step = index.find(current, tape[head]);
    if (step == nullptr) {
      const std::string_view name = moved ? index.name_of(current) : std::string_view(state);
      Exeption::undefined_transition(name, tape[head]);
      explain_undefined_transition(index, name, tape[head], src_file);
      stopped = true;
      break;
    }
    carry_out(step->action);
    current = step->next_state;
    moved = true;
    print_result();
  }
  if (moved) state = index.name_of(current);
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
