// turing: runs the Turing machine of "src.txt" on the tape of "input.txt" and prints its trace.
#include <iostream>

#include "console/output.h"
#include "machine/turing_mashine.h"

int main() {
  {
    const console::OutputGuard guard;
    TuringMashine machine;
    machine.run();
  }
  // Keeps a console window that was opened for the run on screen until Enter is pressed; returns
  // at once when standard input is at its end.
  std::cin.get();
  return 0;
}
