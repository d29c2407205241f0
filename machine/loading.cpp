// Loading the tape file and the command file, a piece at a time: what stays is the tape line and
// the kept commands, however large the files are.
#include <cstring>
#include <string>

#include "console/output.h"
#include "diagnostics/exeption.h"
#include "machine/line_reader.h"
#include "machine/turing_mashine.h"

namespace {

// Tells why a file reads as empty: it could not be opened, or not read to its end.
void report_unreadable(const std::string& path, const LineReader& reader) {
  const int error = reader.error();
  const std::string reason = error > 0 ? std::strerror(error) : "it could not be read";
  Exeption::note((reader.opened() ? "cannot read " : "cannot open ") + path + ": " + reason);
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
  bool letters_before = false;  // whether a line before the one just read had any
  bool letters = false;
  while (const auto line = reader.next()) {
    letters_before = letters_before || letters;
    letters = !line->empty();
  }
  tape = reader.take_line();
  if (reader.error() != 0) {
    report_unreadable(input_file, reader);
    tape.clear();
  } else if (tape.empty() && letters_before) {
    // Most likely an empty line added at the end by hand or by an editor.
    Exeption::note(input_file + ":" + std::to_string(reader.lines_read()) +
                   ": the tape is the last line of the file, and that line is empty; the lines "
                   "before it are not read, so the tape holds only the blank");
  }
  head = tape.size();
  tape.push_back(' ');
}

// The kept commands go end to end into one buffer, each closed by a line feed.
void TuringMashine::load_commands() {
  LineReader reader(src_file);
  std::string text;
  std::size_t count = 0;
  while (const auto line = reader.next()) {
    const std::string_view command = uncomment(*line);
    if (command.empty()) continue;
    text.append(command);
    text.push_back('\n');
    ++count;
  }
  if (reader.error() != 0) {
    report_unreadable(src_file, reader);
    text.clear();
    count = 0;
  } else if (count == 0 && reader.opened()) {
    Exeption::note(src_file + (reader.lines_read() == 0
                                   ? ": the file is empty, so the machine has no commands"
                                   : ": no commands: every line is empty or a comment"));
  }
  commands = CommandList(std::move(text), count);
}

std::string_view TuringMashine::uncomment(std::string_view line) {
  return line.substr(0, line.find("//"));
}
