// The tape operations and the tape display: the tape, a caret under the head, an empty line.
#include <string>
#include <utility>

#include "console/output.h"
#include "machine/turing_mashine.h"

void TuringMashine::set_tape(std::string line) {
  constexpr std::size_t kShortLine = 40;
  short_tape_line.reset();
  if (line.size() <= kShortLine) short_tape_line = line;
  tape = std::move(line);
  head = tape.size();
  tape.push_back(kBlank);
}

void TuringMashine::change_letter(char letter) { tape[head] = letter; }

// The tape grows by a blank as the head passes its right end; in a quiet run, growing to its
// bound stops the run after this step.
void TuringMashine::move_right() {
  ++head;
  if (head < tape.size()) return;
  tape.push_back(kBlank);
  if (tape.size() >= cell_limit) [[unlikely]]
    stop(Ending::kLimit);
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
  out.write(head, ' ');  // the caret line's own blanks
  out.write("^");
  out.end_line();
  out.end_line();
}
