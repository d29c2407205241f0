// Checking the shape of every command before the machine may run, and saying what is wrong with
// each malformed one.
#include <algorithm>
#include <array>

#include "console/output.h"
#include "diagnostics/exeption.h"
#include "diagnostics/notes.h"
#include "machine/field_rule.h"
#include "machine/turing_mashine.h"

namespace {

using Fields = std::array<std::string_view, 4>;
using notes::Malformation;

bool well_formed(const Fields& fields) {
  const auto& [state, read_letter, write_letter, next_state] = fields;
  return !state.empty() && read_letter.size() == 1 && write_letter.size() == 1 &&
         !next_state.empty();
}

// How comments begin in other languages that beginners know.
bool looks_like_a_comment(std::string_view command) {
  const std::string_view text =
      command.substr(std::min(command.size(), command.find_first_not_of(field_rule::kBlanks)));
  constexpr std::array<std::string_view, 4> kStarts = {"#", ";", "--", "%"};
  return std::any_of(kStarts.begin(), kStarts.end(), [text](std::string_view start) {
    return text.substr(0, start.size()) == start;
  });
}

// Why a malformed command is malformed, in the order a beginner would look: the line as a whole,
// then its fields.
void explain(const notes::Place& place, std::string_view command, const Fields& fields) {
  const auto& [state, read_letter, write_letter, next_state] = fields;
  const std::size_t count = TuringMashine::field_count(command);
  if (command.find_first_not_of(field_rule::kBlanks) == std::string_view::npos) {
    notes::malformed(place, Malformation::kOnlyBlanks);
  } else if (looks_like_a_comment(command)) {
    notes::malformed(place, Malformation::kForeignComment);
  } else if (count < 4) {
    notes::malformed(place, Malformation::kTooFewFields, {}, count);
  } else if (state.empty()) {
    notes::malformed(place, Malformation::kEmptyState);
  } else if (read_letter.size() > 1) {
    notes::malformed(place, Malformation::kLongReadLetter, read_letter);
  } else if (write_letter.size() > 1) {
    notes::malformed(place, Malformation::kLongWriteLetter, write_letter);
  } else {
    notes::malformed(place, Malformation::kEmptyNextState);
  }
}

// The bytes after the next state, which no step reads.
std::string_view ignored_text(std::string_view command, const Fields& fields) {
  const std::string_view next_state = fields[3];
  return command.substr(static_cast<std::size_t>(next_state.data() - command.data()) +
                        next_state.size());
}

}  // namespace

void TuringMashine::errors_test() {
  NoteQuota explained(src_file, notes::kMalformedCommands);
  NoteQuota ignored(src_file, notes::kIgnoredText);
  std::size_t error_count = 0;
  std::size_t position = 0;
  for (const std::string_view command : commands) {
    console::stop_if_signalled_at(position);
    const Fields fields = fields_of(command);
    const notes::Place place{src_file, commands.line_of(position), position};
    if (!well_formed(fields)) {
      Exeption::error(position);
      if (explained.take()) explain(place, command, fields);
      stopped = true;
      ++error_count;
    } else if (const std::string_view text = ignored_text(command, fields); !text.empty()) {
      if (ignored.take()) notes::text_after_next_state(place, fields[3], text);
    }
    ++position;
  }
  explained.finish();
  ignored.finish();
  auto& out = console::out();
  out.write(std::to_string(error_count));
  out.write(" errors");
  out.end_line();
}
