// Taking a command line apart into its four comma-separated fields.
#include <algorithm>

#include "machine/turing_mashine.h"

namespace {

// Reads the fields of a command one after another; each is a stretch of the line. The byte right
// after a separator is the first byte of the next field whatever it is, so the search for the
// separator that ends a field starts behind it: that is what lets a comma be a letter.
class FieldReader {
 public:
  explicit FieldReader(std::string_view command) : command_(command) {}

  std::string_view next() {
    if (begin_ > command_.size()) return {};  // no separator opened this field
    // Lines are short: a plain loop beats a call to memchr here.
    std::size_t end = std::min(begin_ + skip_, command_.size());
    while (end < command_.size() && command_[end] != ',') ++end;
    const std::string_view field = command_.substr(begin_, end - begin_);
    begin_ = end + 1;
    skip_ = 1;
    return field;
  }

 private:
  std::string_view command_;
  std::size_t begin_ = 0;
  std::size_t skip_ = 0;  // the state, field 0, has no separator before it
};

}  // namespace

std::string_view TuringMashine::field_of(std::string_view command, int field) {
  FieldReader reader(command);
  std::string_view value = reader.next();
  for (int k = 0; k < field; ++k) value = reader.next();
  return value;
}

std::array<std::string_view, 4> TuringMashine::fields_of(std::string_view command) {
  FieldReader reader(command);
  return {reader.next(), reader.next(), reader.next(), reader.next()};
}

std::string TuringMashine::get(std::string_view command, int field) {
  return std::string(field_of(command, field));
}

std::string TuringMashine::get_state(std::string_view command) { return get(command, 0); }

std::string TuringMashine::get_read_letter(std::string_view command) { return get(command, 1); }

std::string TuringMashine::get_write_letter(std::string_view command) { return get(command, 2); }

std::string TuringMashine::get_next_state(std::string_view command) { return get(command, 3); }
