/*
 * Turns the text of a cases file into Case values, line by line. read_cases draws lines from a
 * LineReader and hands them to read_case, which works through a line from the left: quoted input,
 * arrow, outcome word or quoted result, then the extras. What is wrong with a line comes back as
 * text, and read_cases throws it with path and line number, so a caller gets the whole list or
 * none of it.
 */
#include "grade/cases.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "diagnostics/notes.h"
#include "diagnostics/quoting.h"
#include "machine/fields.h"
#include "machine/line_reader.h"
#include "machine/step.h"

namespace grade {

std::string_view without_leading_blanks(std::string_view text) {
  while (!text.empty() && fields::is_blank(text.front())) text.remove_prefix(1);
  return text;
}

bool ends_the_line(std::string_view rest) {
  return rest.empty() || rest.substr(0, fields::kCommentStart.size()) == fields::kCommentStart;
}

namespace {

// The outcome word at the front of the text, up to a blank, a quote or a comment.
std::string_view word_at(std::string_view text) {
  std::size_t length = 0;
  // The comment test runs at every position, so "halt//x" gives "halt". The word is empty where
  // the text starts with a quote or has ended.
  while (length < text.size() && !fields::is_blank(text[length]) && text[length] != '"' &&
         !ends_the_line(text.substr(length)))
    ++length;
  return text.substr(0, length);
}

CaseLine problem(std::string text) { return {std::nullopt, std::move(text)}; }

constexpr std::string_view kExtras = R"(name "NAME", points N or hidden)";

// The points of "points N": a whole number up to kMostPoints, all digits.
std::optional<std::size_t> points_of(std::string_view word) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars takes no sign or leading blank and stops at the first other character: "12a" parses
  // as 12 but ends before the "a", so the end test refuses it. A number too large for size_t sets
  // the error.
  if (word.empty() || error != std::errc() || end != word.data() + word.size() ||
      value > kMostPoints)
    return std::nullopt;
  return value;
}

// What follows the result: the case's name, points and visibility, each at most once. Gives what
// is wrong, or nothing.
std::string read_extras(std::string_view rest, Case& found) {
  std::vector<std::string_view> given;
  for (rest = without_leading_blanks(rest); !ends_the_line(rest);
       rest = without_leading_blanks(rest)) {
    // Past this test the text starts with neither blank, quote nor comment, so the word holds at
    // least one character and each round of the loop shortens the text.
    if (rest.front() == '"')
      return "unexpected text after the case: " + in_quotes(rest) +
             " (a comment starts with \"//\")";
    const std::string_view word = word_at(rest);
    if (word != "name" && word != "points" && word != "hidden")
      return "unknown word " + in_quotes(word) + " after the case: " + std::string(kExtras) +
             " may follow it (a comment starts with \"//\")";
    if (std::find(given.begin(), given.end(), word) != given.end())
      return std::string(word) + " is given twice";
    given.push_back(word);
    rest = without_leading_blanks(rest.substr(word.size()));
    if (word == "hidden") {
      found.hidden = true;
    } else if (word == "name") {
      // The test for the end comes first because front() must not be called on empty text.
      if (ends_the_line(rest) || rest.front() != '"')
        return R"(the name is missing after "name": it is in quotes, as name "carry into a new digit")";
      Unquoted name = from_quotes(rest);
      if (!name.problem.empty()) return "the name: " + name.problem;
      if (name.bytes.empty()) return "the name is empty";
      found.name = std::move(name.bytes);
      rest = name.rest;
    } else {
      // With nothing after "points" the word is empty, which points_of refuses. For "points 5
      // hidden" it is "5", and " hidden" is left for the next round.
      const std::string_view number = word_at(rest);
      const auto points = points_of(number);
      if (!points)
        return "points takes a whole number from 0 to " + std::to_string(kMostPoints) + ", not " +
               in_quotes(number);
      found.points = *points;
      rest = rest.substr(number.size());
    }
  }
  return {};
}

}  // namespace

// Blanks between letters stay, and a tape of blanks alone gives an empty view. The view points
// into the tape passed in, which must outlive it.
std::string_view result_of(std::string_view tape) {
  while (!tape.empty() && tape.front() == step::kBlank) tape.remove_prefix(1);
  while (!tape.empty() && tape.back() == step::kBlank) tape.remove_suffix(1);
  return tape;
}

// An empty or comment line gives neither a case nor a problem. The parts found so far are dropped
// when a later one is wrong, since problem() returns no case.
CaseLine read_case(std::string_view line) {
  std::string_view rest = without_leading_blanks(line);
  if (ends_the_line(rest)) return {};
  Case found;
  Unquoted input = from_quotes(rest);
  if (!input.problem.empty()) return problem("the input: " + input.problem);
  // The line itself was cut at its line feed, but an escape within the quotes can still produce
  // one.
  if (input.bytes.find('\n') != std::string::npos)
    return problem(R"(the input holds a line feed (\x0a), but a tape is one line)");
  found.input = std::move(input.bytes);
  rest = without_leading_blanks(input.rest);
  if (rest.substr(0, 2) != "=>")
    return problem(R"("=>" was expected after the input: "INPUT" => "RESULT")");
  rest = without_leading_blanks(rest.substr(2));
  if (ends_the_line(rest))
    return problem("the expected result is missing after \"=>\": a quote, an outcome or both");
  // Without an outcome word the default kHalt stands: "1" => "11" expects a halt, while "1" =>
  // stuck sets the outcome and leaves the result unset.
  if (rest.front() != '"') {
    const std::string_view word = word_at(rest);
    const auto outcome = expected_outcome(word);
    if (!outcome)
      return problem("unknown outcome " + in_quotes(word) +
                     ": one of halt, stuck, never or limit, or the result in quotes");
    found.outcome = *outcome;
    rest = without_leading_blanks(rest.substr(word.size()));
  }
  if (!ends_the_line(rest) && rest.front() == '"') {
    Unquoted result = from_quotes(rest);
    if (!result.problem.empty()) return problem("the result: " + result.problem);
    // An empty quoted result passes this test and is set, so it differs from giving no result: it
    // stands for a tape of blanks alone.
    if (result_of(result.bytes) != result.bytes)
      return problem("the result " + in_quotes(result.bytes) +
                     " begins or ends with a blank, but results are compared without the blanks "
                     "at the tape's ends");
    found.result = std::move(result.bytes);
    rest = result.rest;
  }
  if (std::string wrong = read_extras(rest, found); !wrong.empty())
    return problem(std::move(wrong));
  return {std::move(found), {}};
}

std::vector<Case> read_cases(const std::string& path) {
  LineReader reader(path);
  reader.keep_at_most(kLongestKeptLine);
  std::vector<Case> cases;
  while (const auto line = reader.next()) {
    // Tested before the text is parsed, so that a line over the limit is refused and not read as a
    // case.
    if (reader.too_long())
      throw UsageError(notes::line_too_large(path, reader.lines_read(), "a case"));
    // As a command file's note says: zero bytes between the letters are UTF-16's.
    if (line->find('\0') != std::string_view::npos)
      throw UsageError(path + ":" + std::to_string(reader.lines_read()) + ": " +
                       notes::malformed(notes::Malformation::kZeroBytes));
    CaseLine read = read_case(*line);
    if (!read.problem.empty())
      throw UsageError(path + ":" + std::to_string(reader.lines_read()) + ": " + read.problem);
    if (!read.found) continue;
    cases.push_back(std::move(*read.found));
  }
  // The loop ends alike at the end of the file and on a read error. Asking for the error before
  // the test for no cases keeps an unreadable file from being reported as one without cases.
  if (reader.error() != 0)
    throw UsageError(notes::unreadable_text(path, reader.opened(), reader.error_reason()));
  if (cases.empty()) throw UsageError(path + ": no cases: every line is empty or a comment");
  return cases;
}

ShownCase shown_case(const std::vector<Case>& cases, std::size_t number) {
  if (number > cases.size())
    throw UsageError("option --trace: there is no case " + std::to_string(number) + ", " +
                     (cases.empty() ? std::string("as --cases gives none")
                                    : "of " + std::to_string(cases.size())));
  // Zero is settled before the index is computed, since number - 1 would wrap round. With three
  // cases, 3 gives cases[2] and 4 has already thrown.
  if (number == 0) return {0, std::nullopt};
  return {number, cases[number - 1].input};
}

}  // namespace grade
