// Taking a command line apart into its four comma-separated fields.
#include "machine/field_rule.h"
#include "machine/turing_mashine.h"

namespace {

// Reads the fields of a command one after another; each is a stretch of the line.
class FieldReader {
 public:
  explicit FieldReader(std::string_view command) : command_(command) {}

  // Whether a separator opened another field, or this is the first.
  bool has_next() const { return begin_ <= command_.size(); }

  std::string_view next() {
    if (!has_next()) return {};
    const std::string_view rest = command_.substr(begin_);
    const std::string_view field = rest.substr(0, field_rule::field_length(rest, begin_ > 0));
    begin_ += field.size() + 1;
    return field;
  }

 private:
  std::string_view command_;
  std::size_t begin_ = 0;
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

std::size_t TuringMashine::field_count(std::string_view command) {
  FieldReader reader(command);
  std::size_t count = 0;
  for (; count < 4 && reader.has_next(); ++count) reader.next();
  return count;
}

std::string TuringMashine::get(std::string_view command, int field) {
  return std::string(field_of(command, field));
}

std::string TuringMashine::get_state(std::string_view command) { return get(command, 0); }

std::string TuringMashine::get_read_letter(std::string_view command) { return get(command, 1); }

std::string TuringMashine::get_write_letter(std::string_view command) { return get(command, 2); }

std::string TuringMashine::get_next_state(std::string_view command) { return get(command, 3); }
