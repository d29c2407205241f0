// The tape as a tape file gives it, and the tape display: the tape, a caret under the head, an
// empty line.
#include <string>
#include <utility>

#include "console/output.h"
#include "machine/step.h"
#include "machine/turing_mashine.h"

void TuringMashine::set_tape(std::string line) {
  tape = std::move(line);
  head = tape.size();
  tape.push_back(step::kBlank);
}

void TuringMashine::print_result() const {
  auto& out = console::out();
  out.write(tape);
  out.end_line();
  out.write(head, ' ');  // the caret line's own blanks
  out.write("^");
  out.end_line();
  out.end_line();
}
