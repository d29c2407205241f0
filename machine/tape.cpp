// The tape operations and the tape display: the tape, a caret under the head, an empty line.
#include "console/output.h"
#include "machine/turing_mashine.h"

void TuringMashine::change_letter(char letter) { tape[head] = letter; }

void TuringMashine::move_right() {
  ++head;
  if (head == tape.size()) tape.push_back(' ');
}

// Cell 0 is the left end for good: the tape never grows to the left. A move left there is noted
// for the run to explain, the first time.
void TuringMashine::move_left() {
  if (head > 0) {
    --head;
  } else if (!left_end_told) {
    stayed_at_left_end = true;
  }
}

void TuringMashine::print_result() const {
  auto& out = console::out();
  out.write(tape);
  out.end_line();
  out.write(head, ' ');
  out.write("^");
  out.end_line();
  out.end_line();
}
