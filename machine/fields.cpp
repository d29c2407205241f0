// Taking a command line apart into its four comma-separated fields.
#include <algorithm>

#include "machine/turing_mashine.h"

// Every field is a stretch of the line. The byte right after a separator is the first byte of the
// next field whatever it is, so the search for the separator that ends a field starts behind it:
// that is what lets a comma directly after a separator be a letter.
std::string_view TuringMashine::field_of(std::string_view command, int field) {
  std::size_t begin = 0;
  std::size_t search = 0;
  for (int k = 0; k < field; ++k) {
    const std::size_t separator = command.find(',', search);
    if (separator == std::string_view::npos) return {};
    begin = separator + 1;
    search = separator + 2;
  }
  if (begin >= command.size()) return {};
  const std::size_t end = command.find(',', std::min(search, command.size()));
  return command.substr(begin, end == std::string_view::npos ? end : end - begin);
}

std::string TuringMashine::get(std::string_view command, int field) {
  return std::string(field_of(command, field));
}

std::string TuringMashine::get_state(std::string_view command) { return get(command, 0); }

std::string TuringMashine::get_read_letter(std::string_view command) { return get(command, 1); }

std::string TuringMashine::get_write_letter(std::string_view command) { return get(command, 2); }

std::string TuringMashine::get_next_state(std::string_view command) { return get(command, 3); }
