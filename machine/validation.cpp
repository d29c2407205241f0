// Checking the shape of every command before the machine may run, and saying what is wrong with
// each malformed one.
#include <algorithm>
#include <array>

#include "console/output.h"
#include "diagnostics/exeption.h"
#include "diagnostics/notes.h"
#include "machine/command_walk.h"
#include "machine/step.h"
#include "machine/turing_mashine.h"

namespace {

using notes::Malformation;

bool well_formed(const Command& command) {
  return !command.state().empty() && command.read_letter().size() == 1 &&
         command.write_letter().size() == 1 && !command.next_state().empty();
}

// How comments begin in other languages that beginners know.
constexpr std::array<std::string_view, 5> kCommentStarts = {"#", ";", "--", "%", "/*"};

bool looks_like_a_comment(std::string_view text) {
  return std::any_of(kCommentStarts.begin(), kCommentStarts.end(), [text](std::string_view start) {
    return text.substr(0, start.size()) == start;
  });
}

// A comment of another language after a name, behind a blank: "l   # borrow".
bool holds_a_comment(std::string_view name) {
  const bool blanks = std::any_of(name.begin(), name.end(), fields::is_blank);
  return blanks &&
         std::any_of(kCommentStarts.begin(), kCommentStarts.end(), [name](std::string_view start) {
           const std::size_t at = name.find(start);
           return at != std::string_view::npos && at > 0 && fields::is_blank(name[at - 1]);
         });
}

// A carriage return with more of the field after it, where a line that ends with carriage returns
// alone runs on into the next. A carriage return that is a letter of its own is no sign of that.
bool runs_past_a_carriage_return(std::string_view field) {
  const std::size_t at = field.find('\r');
  return at != std::string_view::npos &&
         field.find_first_not_of('\r', at) != std::string_view::npos;
}

bool runs_past_a_carriage_return(const Command& command) {
  if (command.text.find('\r') == std::string_view::npos) return false;
  const auto& fields = command.split.fields;
  return std::any_of(fields.begin(), fields.end(),
                     [](std::string_view field) {
                       return field.size() > 1 && runs_past_a_carriage_return(field);
                     }) ||
         runs_past_a_carriage_return(command.split.after);
}

// Arrows that other notations use for a move.
bool is_an_arrow(std::string_view letter) {
  constexpr std::array<std::string_view, 10> kArrows = {
      "\xE2\x86\x90", "\xE2\x86\x92", "<-",           "->",           "\xE2\x9F\xB5",
      "\xE2\x9F\xB6", "\xE2\x87\x90", "\xE2\x87\x92", "\xE2\xAC\x85", "\xE2\x9E\xA1"};
  return std::find(kArrows.begin(), kArrows.end(), letter) != kArrows.end();
}

// What separates the fields of a line without a comma, where that is tabs or semicolons.
std::string_view other_separator(std::string_view text) {
  if (text.find(',') != std::string_view::npos) return {};
  if (text.find('\t') != std::string_view::npos) return "tabs";
  if (text.find(';') != std::string_view::npos) return "semicolons";
  return {};
}

// Of a command of three fields, the one likely missing: the read letter where the second field is
// a move or a halt, or begins with a comma (",," taken for an empty letter); the write letter where
// the third is longer than a letter; else the next state.
std::string_view likely_missing(const Command& command) {
  if (command.split.count != 3) return {};
  const std::string_view second = command.split.fields[1];
  const std::string_view third = command.split.fields[2];
  const bool action = second.size() == 1 && (step::moves(second[0]) || second[0] == step::kHalt);
  if (action || (!second.empty() && second.front() == ',')) return "read letter";
  if (third.size() > 1) return "write letter";
  return "next state";
}

// Why a malformed command is malformed, in the order a beginner would look: the line as a whole,
// then its fields.
std::string why_malformed(const Command& command) {
  const std::string_view text = fields::trimmed(command.text);
  if (command.text.find('\0') != std::string_view::npos)
    return notes::malformed(Malformation::kZeroBytes);
  if (runs_past_a_carriage_return(command)) return notes::malformed(Malformation::kCarriageReturns);
  if (text.empty()) return notes::malformed(Malformation::kOnlyBlanks);
  if (looks_like_a_comment(text)) return notes::malformed(Malformation::kForeignComment);
  if (command.split.count < 4 && !other_separator(text).empty())
    return notes::malformed(Malformation::kOtherSeparator, other_separator(text));
  if (command.split.count < 4)
    return notes::malformed(Malformation::kTooFewFields, likely_missing(command),
                            command.split.count);
  if (command.state().empty()) return notes::malformed(Malformation::kEmptyState);
  if (command.read_letter().size() > 1)
    return notes::malformed(Malformation::kLongReadLetter, command.read_letter());
  if (is_an_arrow(command.write_letter()))
    return notes::malformed(Malformation::kArrow, command.write_letter());
  if (command.write_letter().size() > 1)
    return notes::malformed(Malformation::kLongWriteLetter, command.write_letter());
  return notes::malformed(Malformation::kEmptyNextState);
}

}  // namespace

void TuringMashine::errors_test() {
  constexpr bool kReportsPrinted = true;
  validate(kReportsPrinted);
}

void TuringMashine::check_commands() {
  constexpr bool kReportsPrinted = false;
  validate(kReportsPrinted);
}

void TuringMashine::validate(bool reports_printed) {
  notes::SameMistakes explained(src_file, notes::kMalformedCommands, NoteKind::kMalformed);
  notes::SameMistakes ignored(src_file, notes::kIgnoredText, NoteKind::kFile);
  std::size_t error_count = 0;
  // Most files hold none: one search of the whole text spares a search in every command.
  const bool carriage_returns = commands.text().find('\r') != std::string_view::npos;
  for_each_command(commands, [&](const Command& command) {
    const auto place = [&] {
      return notes::Place{src_file, commands.line_of(command.position), command.position};
    };
    if (!well_formed(command)) {
      explained.add(place(), why_malformed(command));
      ++error_count;
    } else if (carriage_returns && runs_past_a_carriage_return(command)) {
      ignored.add(place(), notes::carriage_returns_as_line_ends());
    } else if (holds_a_comment(command.next_state())) {
      ignored.add(place(), notes::comment_in_next_state(command.next_state()));
    } else if (!command.split.after.empty()) {
      ignored.add(place(), notes::text_after_next_state(command.next_state(), command.split.after));
    }
  });
  if (error_count > 0) {
    stopped = true;
    // The errors in order, each note right after the first command it is about.
    for_each_command(commands, [&](const Command& command) {
      if (well_formed(command)) return;
      if (reports_printed) Exeption::error(command.position);
      explained.say_at(command.position);
    });
  }
  explained.finish();
  ignored.finish();
  if (!reports_printed) return;
  auto& out = console::out();
  out.write(std::to_string(error_count));
  out.write(" errors");
  out.end_line();
}
