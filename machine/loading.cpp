// Loading the tape file and the command file, a piece at a time: what stays is the tape line and
// the kept commands with their line numbers, however large the files are. Both files are closed
// when loading ends.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "console/output.h"
#include "diagnostics/notes.h"
#include "machine/fields.h"
#include "machine/line_reader.h"
#include "machine/misplaced.h"
#include "machine/turing_mashine.h"

namespace {

// Tells why a file reads as empty: it could not be opened, or not read to its end; and where a
// file that is not there may be instead.
void report_unreadable(const std::string& path, const LineReader& reader) {
  notes::unreadable(path, reader.opened(), reader.error_reason());
  if (reader.opened()) return;
  if (const auto found = found_instead(path)) notes::found_instead(path, *found);
}

// Whether the file is a word processor's document: it is then not read, and said so.
bool is_a_document(const std::string& path, const LineReader& reader) {
  const auto kind = document_kind(reader.first_bytes());
  if (kind == kZipArchive) {
    notes::an_archive(path);
  } else if (kind) {
    notes::not_plain_text(path, *kind);
  }
  return kind.has_value();
}

}  // namespace

void TuringMashine::load() {
  const console::SignalsEndAtOnce before_any_output;
  load_commands();
  load_tape();
}

// Only the last line counts: each line read replaces the one before.
void TuringMashine::load_tape() {
  LineReader reader(input_file);
  if (is_a_document(input_file, reader)) return set_tape({});
  const bool letters_before = reader.read_to_the_last_line();
  std::string line = reader.take_line();
  if (reader.error() != 0) {
    report_unreadable(input_file, reader);
    line.clear();
  } else if (line.empty() && letters_before) {
    notes::empty_tape_line(input_file, reader.lines_read());
  } else if (letters_before) {
    notes::tape_after_other_lines(input_file, reader.lines_read());
  } else if (line.empty() && reader.opened()) {
    notes::empty_tape(input_file, reader.lines_read() == 0);
  }
  set_tape(std::move(line));
}

// A line is a command unless nothing is left of it once its comment is cut off.
void TuringMashine::load_commands() {
  LineReader reader(src_file, fields::kCommentStart);
  if (is_a_document(src_file, reader)) {
    unreadable = true;
    commands = CommandList();
    return;
  }
  CommandList kept;
  // A command too long for the list is found before it is held.
  const auto room = [&kept] { return CommandList::kLimit - kept.text().size(); };
  reader.keep_at_most(std::min(kLongestKeptLine, room()));
  while (const auto command = reader.next()) {
    if (reader.too_long() && room() > kLongestKeptLine)
      throw std::runtime_error(notes::line_too_large(src_file, reader.lines_read(), "a command"));
    if (reader.too_long() ||
        (!command->empty() && !kept.has_room_for(command->size(), reader.lines_read())))
      throw std::runtime_error(notes::too_large(src_file));
    if (command->empty()) continue;
    if (reader.gave_long_line()) {
      kept.add(reader.take_line(), reader.lines_read());
    } else {
      kept.add(*command, reader.lines_read());
    }
    reader.leave_room_before_long_lines(2 * kept.text().size());
    reader.keep_at_most(std::min(kLongestKeptLine, room()));
  }
  if (reader.error() != 0) {
    report_unreadable(src_file, reader);
    unreadable = true;
    kept = CommandList();
  } else if (kept.empty() && reader.opened()) {
    notes::no_commands(src_file, reader.lines_read() == 0);
  }
  commands = std::move(kept);
}

void TuringMashine::use_commands(CommandList made) {
  unreadable = false;
  commands = std::move(made);
}
