// Checking the shape of every command before the machine may run.
#include "console/output.h"
#include "diagnostics/exeption.h"
#include "machine/turing_mashine.h"

namespace {

bool well_formed(std::string_view command) {
  return !TuringMashine::get_state(command).empty() &&
         TuringMashine::get_read_letter(command).size() == 1 &&
         TuringMashine::get_write_letter(command).size() == 1 &&
         !TuringMashine::get_next_state(command).empty();
}

}  // namespace

void TuringMashine::errors_test() {
  std::size_t error_count = 0;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (well_formed(commands[i])) continue;
    Exeption::error(i);
    stopped = true;
    ++error_count;
  }
  auto& out = console::out();
  out.write(std::to_string(error_count));
  out.write(" errors");
  out.end_line();
}
