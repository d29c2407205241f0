// Taking a command line apart into its four comma-separated fields.
#include "machine/turing_mashine.h"

// One pass over the line. After a separator the byte that follows it is taken as data without
// being looked at, which is what lets a comma directly after a separator be a letter.
std::string TuringMashine::get(std::string_view command, int field) {
  std::string result;
  int separators = 0;
  for (std::size_t p = 0; p < command.size(); ++p) {
    if (command[p] == ',') {
      ++separators;
      ++p;
    }
    if (separators == field && p < command.size()) result.push_back(command[p]);
    if (separators > field) break;
  }
  return result;
}

std::string TuringMashine::get_state(std::string_view command) { return get(command, 0); }

std::string TuringMashine::get_read_letter(std::string_view command) { return get(command, 1); }

std::string TuringMashine::get_write_letter(std::string_view command) { return get(command, 2); }

std::string TuringMashine::get_next_state(std::string_view command) { return get(command, 3); }
