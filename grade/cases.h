// The cases file: one case a line, the tape to run on and what the run should end with.
//
//     "INPUT" => "RESULT"          halts with RESULT on the tape
//     "INPUT" => OUTCOME "RESULT"  ends by OUTCOME with RESULT on the tape
//     "INPUT" => OUTCOME           ends by OUTCOME, whatever the tape
//
// INPUT is the tape as a tape file's last line would give it, RESULT the final tape without the
// blanks at its two ends, both quoted as the notes quote. After it, in any order, each at most
// once: name "NAME" (what the case checks, in words), points N (what it is worth, a whole number,
// 1 unless given) and hidden (a student is told only its name and how its run ended). Empty lines
// and "//" comments are skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "grade/outcome.h"

namespace grade {

// The most points a case is worth: a score of many cases stays a whole number that every
// gradebook takes.
inline constexpr std::size_t kMostPoints = 1'000'000;

struct Case {
  std::string input;
  Outcome outcome = Outcome::kHalt;
  std::optional<std::string> result;
  std::string name;  // empty: none given
  std::size_t points = 1;
  bool hidden = false;
};

// A command line or a cases file that cannot be used: the message says why.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a line of the grader's own files (the cases, the roster) goes on: its blanks passed over,
// and whether it ends there, at its end or at a "//" comment.
std::string_view without_leading_blanks(std::string_view text);
bool ends_the_line(std::string_view rest);

// One line of a cases file: the case, none for an empty or comment line, or what is wrong.
struct CaseLine {
  std::optional<Case> found;
  std::string problem;
};
CaseLine read_case(std::string_view line);

// Every case of the file, in order; a file that cannot be read, or a line that is not a case,
// throws UsageError as FILE:LINE: what is wrong.
std::vector<Case> read_cases(const std::string& path);

// The final tape as a case's result gives it: without the blanks at its two ends.
std::string_view result_of(std::string_view tape);

// The run that --trace or --picture shows: the case of that number from 1, or 0 for the
// machine's own tape.
struct ShownCase {
  std::size_t number;
  std::optional<std::string> input;  // none: the machine's own tape
};
// Throws UsageError for a number past the cases.
ShownCase shown_case(const std::vector<Case>& cases, std::size_t number);

}  // namespace grade
