// The formats of other simulators that turing-import reads, each into the same foreign machine.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "import/foreign_machine.h"

namespace foreign {

struct Format {
  std::string_view name;         // as --format takes it
  std::string_view description;  // as the header comment of src.txt says it
  // Reads the file's text (its lines joined by line feeds); throws FormatError.
  Machine (*read)(std::string_view text);
};

std::span<const Format> formats();
const Format* format_named(std::string_view name);
// The format that the file's name or, failing that, its text shows.
const Format& guessed_format(std::string_view file, std::string_view text);
// The format that the file's name or text shows by a sign that no file of this program's commands
// gives, or none: where a file may be either, it is taken for this program's own.
const Format* recognised_format(std::string_view file, std::string_view text);

// The readers.
Machine read_five_field(std::string_view text);
// Whether five-field lines read the line as a rule: five words, the fourth a direction, a
// breakpoint's "!" aside.
bool a_five_field_rule(std::string_view line);
Machine read_two_line(std::string_view text);
Machine read_busy_beaver(std::string_view text);
// Where turing-import is built without yaml-cpp or pugixml, as for Windows, these two throw
// FormatError for any text.
Machine read_yaml(std::string_view text);
Machine read_jff(std::string_view text);

}  // namespace foreign
