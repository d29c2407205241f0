// The formats for other programs, each with a header line: one row a run, as tab-separated or
// comma-separated values, or one row a machine for a gradebook. Tab-separated, for scripts, every
// field reads back to the very bytes: tabs, line ends, backslashes and bytes that do not show are
// escaped as the notes escape them (\t, \n, \r, \\, \xNN). Comma-separated, for spreadsheets,
// names and tapes have the same escapes, the words for people (a case, the reasons) stand as the
// table words them, fields are quoted as RFC 4180 says, and a field that a spreadsheet would take
// for a formula (=, +, - or @ first) gets a "'" in front, so it is shown, not read back exactly.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grade/cases.h"
#include "grade/options.h"
#include "grade/prepared_machine.h"
#include "grade/verdicts.h"

namespace grade {

// The columns of a row a run, and of the gradebook's row a machine, as every format names them.
// A run's columns only grow at the end, for scripts that take them by their place; the gradebook,
// imported by the names of its header, begins with the student as gradebooks look for it.
inline constexpr std::array<std::string_view, 13> kRunColumns = {
    "machine", "case", "outcome",    "steps",  "head",  "tape",    "verdict",
    "reason",  "name", "visibility", "points", "score", "possible"};
inline constexpr std::array<std::string_view, 8> kMachineColumns = {
    "student", "machine", "score", "possible", "passed", "cases", "first failing case", "reason"};

std::string header(Format format);

// One run: its case's number (0 for the machine's own tape), the result where the machine ran,
// the verdict (pass, fail, or empty without cases) and the reasons, one a line; its case (none
// without cases) and the machine's score.
struct RunRow {
  std::string_view machine;
  std::size_t case_number;
  Outcome outcome;
  const RunResult* result;
  std::string_view verdict;
  std::vector<std::string> reasons;
  const Case* expected;
  Score score;
};
std::string row(Format format, const RunRow& run);
// A case's visibility as its column gives it: visible or hidden.
std::string_view visibility_of(const Case& expected);

// One machine: its student, its score, how many cases it passed of how many, and its first failing
// case with its reasons.
struct GradebookRow {
  std::string student;
  std::string_view machine;
  Score score;
  std::size_t passed;
  std::size_t cases;
  std::string first_failing;
  std::vector<std::string> reasons;
};
std::string row(const GradebookRow& machine);

}  // namespace grade
