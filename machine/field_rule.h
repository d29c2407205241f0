// Where a field of a command ends: the one rule that the fields, the transition index and every
// report use.
#pragma once

#include <cstddef>
#include <string_view>

namespace field_rule {

// A field ends at a comma, or at the end of its command (in a command list, the line feed that
// closes it). Most bytes of a name lie above the comma, so one comparison settles them.
constexpr bool ends_field(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return value <= ',' && (value == ',' || value == '\n');
}

// The length of the field at the start of text. The byte right after a separator belongs to the
// field whatever it is, which is what lets a comma be a letter: so a field after a separator is
// searched from its second byte on. The state has no separator before it; a state name that
// commands spell does not begin with a comma, so its end is found either way.
constexpr std::size_t field_length(std::string_view text, bool after_separator) {
  std::size_t end = after_separator && !text.empty() ? 1 : 0;
  // Lines are short: a plain loop beats a call to memchr here.
  while (end < text.size() && !ends_field(text[end])) ++end;
  return end;
}

// Whether the name is one that commands can spell as a state or a next state: not empty, and
// whole, so that no field rule cuts it short.
constexpr bool is_whole_name(std::string_view name) {
  return !name.empty() && field_length(name, true) == name.size();
}

// The bytes that nobody sees at the ends of a field, and that still belong to it: a common cause of
// two names that look alike and are not.
constexpr std::string_view kBlanks = " \t\r";

constexpr bool is_blank(char byte) { return kBlanks.find(byte) != std::string_view::npos; }

constexpr bool is_padded(std::string_view field) {
  return !field.empty() && (is_blank(field.front()) || is_blank(field.back()));
}

}  // namespace field_rule
