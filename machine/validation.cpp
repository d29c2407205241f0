// Checking the shape of every command before the machine may run.
#include "console/output.h"
#include "diagnostics/exeption.h"
#include "machine/turing_mashine.h"

namespace {

bool well_formed(std::string_view command) {
  const auto [state, read_letter, write_letter, next_state] = TuringMashine::fields_of(command);
  return !state.empty() && read_letter.size() == 1 && write_letter.size() == 1 &&
         !next_state.empty();
}

}  // namespace

void TuringMashine::errors_test() {
  std::size_t error_count = 0;
  std::size_t position = 0;
  for (const std::string_view command : commands) {
    // A list of millions of commands takes a while: a termination signal must not wait for it.
    if (position % (std::size_t{1} << 16) == 0) console::stop_if_signalled();
    if (!well_formed(command)) {
      Exeption::error(position);
      stopped = true;
      ++error_count;
    }
    ++position;
  }
  auto& out = console::out();
  out.write(std::to_string(error_count));
  out.write(" errors");
  out.end_line();
}
