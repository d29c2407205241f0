// Checking the shape of every command before the machine may run, and saying what is wrong with
// each malformed one.
#include <algorithm>
#include <array>

#include "console/output.h"
#include "diagnostics/exeption.h"
#include "diagnostics/notes.h"
#include "machine/command_walk.h"
#include "machine/turing_mashine.h"

namespace {

using notes::Malformation;

bool well_formed(const Command& command) {
  return !command.state().empty() && command.read_letter().size() == 1 &&
         command.write_letter().size() == 1 && !command.next_state().empty();
}

// How comments begin in other languages that beginners know.
bool looks_like_a_comment(std::string_view text) {
  constexpr std::array<std::string_view, 4> kStarts = {"#", ";", "--", "%"};
  return std::any_of(kStarts.begin(), kStarts.end(), [text](std::string_view start) {
    return text.substr(0, start.size()) == start;
  });
}

// Why a malformed command is malformed, in the order a beginner would look: the line as a whole,
// then its fields.
void explain(const notes::Place& place, const Command& command) {
  const std::string_view text = fields::trimmed(command.text);
  if (text.empty()) {
    notes::malformed(place, Malformation::kOnlyBlanks);
  } else if (looks_like_a_comment(text)) {
    notes::malformed(place, Malformation::kForeignComment);
  } else if (command.split.count < 4) {
    notes::malformed(place, Malformation::kTooFewFields, {}, command.split.count);
  } else if (command.state().empty()) {
    notes::malformed(place, Malformation::kEmptyState);
  } else if (command.read_letter().size() > 1) {
    notes::malformed(place, Malformation::kLongReadLetter, command.read_letter());
  } else if (command.write_letter().size() > 1) {
    notes::malformed(place, Malformation::kLongWriteLetter, command.write_letter());
  } else {
    notes::malformed(place, Malformation::kEmptyNextState);
  }
}

}  // namespace

void TuringMashine::explain_first_malformed() const {
  for_each_command(commands, [&](const Command& command) {
    if (well_formed(command)) return true;
    explain({src_file, commands.line_of(command.position), command.position}, command);
    return false;
  });
}

void TuringMashine::errors_test() {
  NoteQuota explained(src_file, notes::kMalformedCommands);
  NoteQuota ignored(src_file, notes::kIgnoredText);
  std::size_t error_count = 0;
  for_each_command(commands, [&](const Command& command) {
    const auto place = [&] {
      return notes::Place{src_file, commands.line_of(command.position), command.position};
    };
    if (!well_formed(command)) {
      Exeption::error(command.position);
      if (explained.take()) explain(place(), command);
      stopped = true;
      ++error_count;
    } else if (!command.split.after.empty() && ignored.take()) {
      notes::text_after_next_state(place(), command.next_state(), command.split.after);
    }
  });
  explained.finish();
  ignored.finish();
  auto& out = console::out();
  out.write(std::to_string(error_count));
  out.write(" errors");
  out.end_line();
}
