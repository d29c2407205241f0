// The machine's field operations: thin, copying forms of the rule in fields.h.
#include "machine/fields.h"

#include "machine/turing_mashine.h"

std::string_view TuringMashine::uncomment(std::string_view line) { return fields::uncomment(line); }

std::string TuringMashine::get(std::string_view command, int field) {
  // A negative field turns into a huge index, so the search runs off the last field and gives an
  // empty string, as for any missing field.
  return std::string(fields::field(command, static_cast<std::size_t>(field)));
}

std::string TuringMashine::get_state(std::string_view command) { return get(command, 0); }

// A comma can be the letter: "00,,,1,01" gives ",".
std::string TuringMashine::get_read_letter(std::string_view command) { return get(command, 1); }

std::string TuringMashine::get_write_letter(std::string_view command) { return get(command, 2); }

// Stops at a further comma: "00,a,b,01,x" gives "01".
std::string TuringMashine::get_next_state(std::string_view command) { return get(command, 3); }
