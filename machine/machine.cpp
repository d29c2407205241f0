// The machine object and its run: the fixed order of the phases.
#include "console/output.h"
#include "machine/transition_index.h"
#include "machine/turing_mashine.h"
#include "machine/warnings.h"

// Construction stores the two paths; the files are read when run() loads them, before checking,
// indexing and executing the commands.
TuringMashine::TuringMashine() : TuringMashine("src.txt", "input.txt") {}

TuringMashine::TuringMashine(std::string src_file, std::string input_file)
    : src_file(std::move(src_file)), input_file(std::move(input_file)) {}

// Bypasses load(): for "ab" the head starts at 2, on the added blank.
TuringMashine TuringMashine::on_tape(std::string_view line) {
  TuringMashine machine({}, {});
  machine.set_tape(std::string(line));
  return machine;
}

void TuringMashine::run() {
  load();
  errors_test();
  // The index takes one-letter read and write fields for granted, so a stopped machine must not
  // reach it.
  if (stopped) return;
  const TransitionIndex index(commands);
  warn_about_commands(commands, index, src_file);
  go(index);
  print_result();
  console::out().write("Success!");
  console::out().end_line();
}
