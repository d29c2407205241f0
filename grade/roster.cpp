// The roster: a folder and its student a line.
#include "grade/roster.h"

#include <filesystem>
#include <string_view>
#include <utility>

#include "diagnostics/notes.h"
#include "diagnostics/quoting.h"
#include "grade/cases.h"
#include "machine/line_reader.h"

namespace grade {

namespace {

// Both members are empty for a blank or comment line, which is skipped; a line at fault has only a
// problem.
struct RosterLine {
  std::optional<std::pair<std::string, std::string>> found;  // the folder and its student
  std::string problem;
};

// Works from left to right, with rest holding what is not read yet; the first fault ends the
// reading and is the one told.
RosterLine read_line(std::string_view line) {
  std::string_view rest = without_leading_blanks(line);
  if (ends_the_line(rest)) return {};
  const Unquoted folder = from_quotes(rest);
  if (!folder.problem.empty()) return {std::nullopt, "the folder: " + folder.problem};
  rest = without_leading_blanks(folder.rest);
  if (rest.substr(0, 2) != "=>")
    return {std::nullopt, R"("=>" was expected after the folder: "FOLDER" => "STUDENT")"};
  rest = without_leading_blanks(rest.substr(2));
  if (ends_the_line(rest))
    return {std::nullopt, R"(the student is missing after "=>": "FOLDER" => "STUDENT")"};
  const Unquoted student = from_quotes(rest);
  if (!student.problem.empty()) return {std::nullopt, "the student: " + student.problem};
  if (folder.bytes.empty() || student.bytes.empty())
    return {std::nullopt, "the folder and the student are not empty"};
  rest = without_leading_blanks(student.rest);
  if (!ends_the_line(rest))
    return {std::nullopt, "unexpected text after the student: " + in_quotes(rest) +
                              " (a comment starts with \"//\")"};
  return {std::make_pair(folder.bytes, student.bytes), {}};
}

}  // namespace

// The path is made absolute first, so that "." too yields a folder's name.
std::string folder_name(const std::string& machine) {
  std::error_code ignored;
  std::filesystem::path path = std::filesystem::absolute(machine, ignored);
  if (path.empty()) path = machine;
  path = path.lexically_normal();
  // A trailing slash survives normalizing and leaves an empty filename: "students/ann/" has to
  // become "students/ann" before its last part is taken.
  if (!path.has_filename()) path = path.parent_path();
  const bool folder = std::filesystem::is_directory(path, ignored);
  // Only a src.txt that is not a directory gives way to its parent; a directory of that name keeps
  // it.
  if (!folder && path.filename() == "src.txt") path = path.parent_path();
  return path.filename().string();
}

Roster Roster::read(const std::string& path) {
  LineReader reader(path);
  reader.keep_at_most(kLongestKeptLine);
  Roster roster;
  while (const auto line = reader.next()) {
    const std::string at = path + ":" + std::to_string(reader.lines_read()) + ": ";
    // Comes before the parsing, so that an overlong line is refused and never taken for a pair.
    if (reader.too_long())
      throw UsageError(notes::line_too_large(path, reader.lines_read(), "a student"));
    RosterLine given = read_line(*line);
    if (!given.problem.empty()) throw UsageError(at + given.problem);
    if (!given.found) continue;
    // insert() keeps the earlier entry and returns false for a folder already there. Two folders
    // may name the same student.
    if (!roster.students_.insert(*given.found).second)
      throw UsageError(at + "the folder " + in_quotes(given.found->first) + " is named twice");
  }
  // Looked at once the loop has ended, so that an error in reading throws instead of returning a
  // partial roster.
  if (reader.error() != 0)
    throw UsageError("option --roster: " +
                     notes::unreadable_text(path, reader.opened(), reader.error_reason()));
  return roster;
}

std::optional<std::string> Roster::named(const std::string& machine) const {
  // The key is the last part of the path alone, so a roster line for "students/ann" matches no
  // machine, while "ann" does.
  const auto found = students_.find(folder_name(machine));
  if (found == students_.end()) return std::nullopt;
  return found->second;
}

std::string Roster::student(const std::string& machine) const {
  return named(machine).value_or(folder_name(machine));
}

}  // namespace grade
