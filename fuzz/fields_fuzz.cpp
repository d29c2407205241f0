// Fuzzes the comma rule: every field of an arbitrary line is checked against a small model that
// reads the line byte by byte, and validation's verdict against the field lengths.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "machine/fields.h"

namespace {

// The rule, byte by byte: a comma is a separator unless the byte before it is one.
std::string model_field(std::string_view line, int field) {
  std::string result;
  int separators = 0;
  bool after_separator = false;
  for (const char byte : line) {
    if (byte == ',' && !after_separator) {
      ++separators;
      after_separator = true;
      continue;
    }
    after_separator = false;
    if (separators == field) result.push_back(byte);
  }
  return result;
}

// The number of separators: the byte after one is data, whatever it is.
std::size_t count_separators(std::string_view line) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] != ',') continue;
    ++count;
    ++at;
  }
  return count;
}

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A command never holds a line feed: lines end there.
  std::string_view line(reinterpret_cast<const char*>(data), size);
  line = line.substr(0, line.find('\n'));
  const fields::Split split = fields::split(line);
  for (int field = 0; field < 6; ++field) {
    const std::string expected = model_field(line, field);
    check(fields::field(line, static_cast<std::size_t>(field)) == expected);
    if (field < 4) check(split.fields[static_cast<std::size_t>(field)] == expected);
  }
  check(split.count == std::min<std::size_t>(4, count_separators(line) + 1));
  return 0;
}
