#include "grade/cases.h"

#include <cstdint>

#include "diagnostics/notes.h"
#include "diagnostics/quoting.h"
#include "machine/fields.h"
#include "machine/line_reader.h"
#include "machine/step.h"

namespace grade {

namespace {

std::string_view without_leading_blanks(std::string_view text) {
  while (!text.empty() && fields::is_blank(text.front())) text.remove_prefix(1);
  return text;
}

bool ends_the_line(std::string_view rest) {
  return rest.empty() || rest.substr(0, fields::kCommentStart.size()) == fields::kCommentStart;
}

// The outcome word at the front of the text, up to a blank, a quote or a comment.
std::string_view word_at(std::string_view text) {
  std::size_t length = 0;
  while (length < text.size() && !fields::is_blank(text[length]) && text[length] != '"' &&
         !ends_the_line(text.substr(length)))
    ++length;
  return text.substr(0, length);
}

CaseLine problem(std::string text) { return {std::nullopt, std::move(text)}; }

}  // namespace

std::string_view result_of(std::string_view tape) {
  while (!tape.empty() && tape.front() == step::kBlank) tape.remove_prefix(1);
  while (!tape.empty() && tape.back() == step::kBlank) tape.remove_suffix(1);
  return tape;
}

CaseLine read_case(std::string_view line) {
  std::string_view rest = without_leading_blanks(line);
  if (ends_the_line(rest)) return {};
  Case found;
  Unquoted input = from_quotes(rest);
  if (!input.problem.empty()) return problem("the input: " + input.problem);
  if (input.bytes.find('\n') != std::string::npos)
    return problem(R"(the input holds a line feed (\x0a), but a tape is one line)");
  found.input = std::move(input.bytes);
  rest = without_leading_blanks(input.rest);
  if (rest.substr(0, 2) != "=>")
    return problem(R"("=>" was expected after the input: "INPUT" => "RESULT")");
  rest = without_leading_blanks(rest.substr(2));
  if (ends_the_line(rest))
    return problem("the expected result is missing after \"=>\": a quote, an outcome or both");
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
    if (result_of(result.bytes) != result.bytes)
      return problem("the result " + in_quotes(result.bytes) +
                     " begins or ends with a blank, but results are compared without the blanks "
                     "at the tape's ends");
    found.result = std::move(result.bytes);
    rest = without_leading_blanks(result.rest);
  }
  if (!ends_the_line(rest))
    return problem("unexpected text after the case: " + in_quotes(rest) +
                   " (a comment starts with \"//\")");
  return {std::move(found), {}};
}

std::vector<Case> read_cases(const std::string& path) {
  LineReader reader(path);
  reader.keep_at_most(kLongestKeptLine);
  std::vector<Case> cases;
  while (const auto line = reader.next()) {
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
  if (number == 0) return {0, std::nullopt};
  return {number, cases[number - 1].input};
}

}  // namespace grade
