// The execution loop: each step carries out the first command, in list order, that applies.
#include "diagnostics/exeption.h"
#include "machine/turing_mashine.h"

void TuringMashine::go() {
  std::size_t index = 0;
  while (index < commands.size() && !stopped) {
    if (test_of_execute(commands[index])) {
      execute_command(commands[index]);
      index = 0;
    } else if (index + 1 == commands.size()) {
      Exeption::undefined_transition(state, tape[head]);
      stopped = true;
    } else {
      ++index;
    }
  }
}

bool TuringMashine::test_of_execute(std::string_view command) const {
  const std::string command_state = get_state(command);
  const std::string read_letter = get_read_letter(command);
  return command_state == state && !read_letter.empty() && read_letter.front() == tape[head];
}

void TuringMashine::execute_command(std::string_view command) {
  const std::string write_letter = get_write_letter(command);
  std::string next_state = get_next_state(command);
  if (write_letter == ">") {
    move_right();
  } else if (write_letter == "<") {
    move_left();
  } else if (write_letter == "#") {
    stopped = true;
  } else if (!write_letter.empty()) {
    change_letter(write_letter.front());
  }
  state = std::move(next_state);
  print_result();
}
