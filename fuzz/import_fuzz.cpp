// turing-import's readers against any bytes, the first byte choosing the format: a file is a
// machine or a FormatError, and a machine's translation is commands that turing reads as meant
// (every line a comment, empty, or four fields with letters of one byte and names without blanks
// at their ends), with a tape of one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "import/foreign_machine.h"
#include "import/formats.h"
#include "import/reading.h"
#include "machine/fields.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

void check_command(std::string_view line) {
  if (line.empty() || line.starts_with(fields::kCommentStart)) return;
  check(line.find(fields::kCommentStart) == std::string_view::npos);
  const fields::Split split = fields::split(line);
  check(split.count == 4 && split.after.empty());
  check(split.fields[fields::kReadLetter].size() == 1);
  check(split.fields[fields::kWriteLetter].size() == 1);
  for (const std::size_t name : {fields::kState, fields::kNextState}) {
    check(fields::is_whole_name(split.fields[name]));
    check(fields::trimmed(split.fields[name]) == split.fields[name]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto formats = foreign::formats();
  const foreign::Format& format = formats[data[0] % formats.size()];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    foreign::Machine machine = format.read(text);
    machine.input = std::string(text.substr(0, 8));
    const foreign::Translation translation = foreign::translate(machine);
    for (const foreign::TextLine& line : foreign::lines_of(translation.src)) {
      check_command(line.text);
    }
    check(translation.input.find('\n') == translation.input.size() - 1);
  } catch (const foreign::FormatError&) {
  }
  return 0;
}
