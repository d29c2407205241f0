// Checking the shape of every command before the machine may run, and saying what is wrong with
// each malformed one.
#include <algorithm>

#include "console/output.h"
#include "diagnostics/exeption.h"
#include "machine/field_rule.h"
#include "machine/source_lines.h"
#include "machine/turing_mashine.h"

namespace {

using Fields = std::array<std::string_view, 4>;

constexpr std::string_view kShape =
    "a command is four fields, state,read letter,write letter,next state";

bool well_formed(const Fields& fields) {
  const auto& [state, read_letter, write_letter, next_state] = fields;
  return !state.empty() && read_letter.size() == 1 && write_letter.size() == 1 &&
         !next_state.empty();
}

// How many of the four fields the command has: one more than its separators.
std::size_t field_count(std::string_view command) {
  std::size_t count = 1;
  std::size_t at = field_rule::field_length(command, false);
  while (count < 4 && at < command.size()) {
    ++count;
    ++at;
    at += field_rule::field_length(command.substr(at), true);
  }
  return count;
}

// What is wrong with a letter that is not one byte long.
std::string letter_problem(std::string_view which, std::string_view letter) {
  std::string problem = std::string("the ") + std::string(which) + " letter " +
                        Exeption::quoted(letter) + " is " + std::to_string(letter.size()) +
                        " bytes; a letter is exactly one byte";
  const auto outside_ascii = [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; };
  if (std::any_of(letter.begin(), letter.end(), outside_ascii))
    problem += ", and a character outside ASCII takes several";
  if (letter.front() == ',')
    problem += " (a comma right after a separating comma is data: \",,\" is the letter comma)";
  return problem;
}

// Why a malformed command is malformed, in words for a beginner.
std::string what_is_wrong(std::string_view command, const Fields& fields) {
  const auto& [state, read_letter, write_letter, next_state] = fields;
  if (command.find_first_not_of(field_rule::kBlanks) == std::string_view::npos)
    return "only blanks on the line, and a line that is not empty is a command; delete them "
           "(also any before a \"//\" comment)";
  if (state.empty())
    return "the state is empty: the line begins with a comma; " + std::string(kShape);
  if (read_letter.size() > 1) return letter_problem("read", read_letter);
  if (write_letter.size() > 1) return letter_problem("write", write_letter);
  if (const std::size_t count = field_count(command); count < 4)
    return "too few fields, " + std::to_string(count) + " of 4; " + std::string(kShape);
  return "the next state is empty: the line ends with the comma after the write letter";
}

// The bytes after the next state, which no step reads.
std::string_view ignored_text(std::string_view command, const Fields& fields) {
  const std::string_view next_state = fields[3];
  return command.substr(static_cast<std::size_t>(next_state.data() - command.data()) +
                        next_state.size());
}

}  // namespace

void TuringMashine::errors_test() {
  SourceLines lines(src_file);
  NoteQuota explained(src_file, "malformed commands");
  NoteQuota ignored(src_file, "commands with text after the next state");
  std::size_t error_count = 0;
  std::size_t position = 0;
  for (const std::string_view command : commands) {
    if (position % console::kItemsBetweenSignalChecks == 0) console::stop_if_signalled();
    const Fields fields = fields_of(command);
    if (!well_formed(fields)) {
      Exeption::error(position);
      if (explained.take())
        Exeption::note(lines.where(position) + ": " + what_is_wrong(command, fields));
      stopped = true;
      ++error_count;
    } else if (const std::string_view text = ignored_text(command, fields); !text.empty()) {
      if (ignored.take())
        Exeption::note(lines.where(position) + ": the text after the next state " +
                       Exeption::quoted(fields[3]) + " is ignored: " + Exeption::quoted(text) +
                       "; a step either writes or moves, so writing and moving take two commands");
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
