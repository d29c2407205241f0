// turing: runs the Turing machine of "src.txt" on the tape of "input.txt" and prints its trace.
#include <iostream>

#include "console/output.h"
#include "console/platform.h"
#include "machine/turing_mashine.h"

// No machine ran when its command file could not be read: a script must not take that for success.
constexpr int kRan = 0;
constexpr int kNoCommandFile = 1;

int main(int argc, char** /*argv*/) {
  int status = kRan;
  {
    const console::OutputGuard guard;
    // The machine is the same whatever the arguments; a person who gave some should know.
    if (argc > 1)
      console::platform::write_error(
          "turing: the arguments are not read: turing takes none, and runs the machine of src.txt "
          "on the tape of input.txt in the current directory\n");
    TuringMashine machine;
    machine.run();
    if (machine.commands_unreadable()) status = kNoCommandFile;
  }
  // Keeps a console window that was opened for the run on screen until Enter is pressed; returns
  // at once when standard input is at its end. A background job does not wait: nobody would press
  // Enter for it, and the read would stop it. On a terminal the wait says so, lest it look hung.
  if (!console::platform::input_is_elsewhere_in_front()) {
    if (console::platform::input_and_error_are_terminals())
      console::platform::write_error("turing: press Enter to close\n");
    std::cin.get();
  }
  return status;
}
