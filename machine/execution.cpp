// The execution loop: each step carries out the first command, in list order, that applies.
#include "diagnostics/exeption.h"
#include "machine/transition_index.h"
#include "machine/turing_mashine.h"

// The index gives, for the current state and letter, the very command that a scan from the first
// command would find, so a step costs the same however long the list is.
void TuringMashine::go(std::size_t step_limit) {
  if (commands.empty()) return;
  const TransitionIndex index(commands);
  std::size_t current = index.state_id(state);
  const TransitionIndex::Transition* last = nullptr;
  for (std::size_t steps = 0; !stopped && steps < step_limit; ++steps) {
    const TransitionIndex::Transition* step = index.find(current, tape[head]);
    if (step == nullptr) {
      Exeption::undefined_transition(last != nullptr ? last->next_name : state, tape[head]);
      stopped = true;
      break;
    }
    carry_out(step->action);
    current = step->next_state;
    last = step;
    print_result();
  }
  if (last != nullptr) state = last->next_name;
}

bool TuringMashine::test_of_execute(std::string_view command) const {
  const std::string_view read_letter = field_of(command, 1);
  return field_of(command, 0) == state && !read_letter.empty() && read_letter.front() == tape[head];
}

void TuringMashine::execute_command(std::string_view command) {
  const std::string_view write_letter = field_of(command, 2);
  if (write_letter.size() == 1) {
    carry_out(write_letter.front());
  } else if (!write_letter.empty()) {
    change_letter(write_letter.front());  // only the one-byte marks move or halt
  }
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
