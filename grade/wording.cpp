// The words for a run, shared by the formats for people.
#include "grade/wording.h"

#include <algorithm>

#include "diagnostics/notes.h"
#include "diagnostics/quoting.h"

namespace grade {

namespace {

// What a case expects: "halt "Y"", "never"; the result as given. For a person: "it to halt with
// "Y"", "it never to halt".
std::string expected(const Case& c, const std::string& result, Reader reader) {
  // The result comes in already quoted and perhaps cut to a window, so it is appended as it is.
  // Whether it appears at all depends on the case giving one, not on the text passed in.
  if (reader == Reader::kProgram) {
    std::string text(word_of(c.outcome));
    if (c.result) text.append(" ").append(result);
    return text;
  }
  std::string text = "it ";
  switch (c.outcome) {
    case Outcome::kHalt:
      text += "to halt";
      break;
    case Outcome::kStuck:
      text += "to get stuck";
      break;
    case Outcome::kNever:
      text += "never to halt";
      break;
    case Outcome::kLimit:
    case Outcome::kMalformed:
    case Outcome::kUnreadable:
      text += "to be still running at the step bound";
      break;
  }
  if (c.result) text.append(" with ").append(result);
  return text;
}

// 10000000 as "10,000,000".
std::string grouped(std::size_t number) {
  const std::string digits = std::to_string(number);
  std::string text;
  for (std::size_t at = 0; at < digits.size(); ++at) {
    // A comma goes in where the digits still to come are a multiple of three: for 12345 that is at
    // place 2, with three left, giving "12,345". The test on place 0 keeps 123456 from starting
    // with a comma.
    if (at > 0 && (digits.size() - at) % 3 == 0) text.push_back(',');
    text.push_back(digits[at]);
  }
  return text;
}

// Around the letter where a tape first differs from another, a window of it: ..."aabY"...
// (letters 31-40 of 120).
std::string near(std::string_view tape, std::size_t at) {
  constexpr std::size_t kBefore = 10;
  constexpr std::size_t kShown = 40;
  // The window starts ten letters before the difference, or at the tape's start. For a difference
  // at 40 in a tape of 120 it covers 30 up to 70, worded as letters 31-70. Where this tape is the
  // beginning of the other, the difference lies at its very end and the window holds its last ten
  // letters.
  const std::size_t from =
      std::min(at, tape.size()) > kBefore ? std::min(at, tape.size()) - kBefore : 0;
  const std::size_t to = std::min(tape.size(), from + kShown);
  std::string text(from > 0 ? "..." : "");
  text.append(in_quotes(tape.substr(from, to - from), kWhole));
  if (to < tape.size()) text.append("...");
  // A tape that fits the window whole needs no letter numbers; an empty one comes out as a bare
  // pair of quotes.
  if (from == 0 && to == tape.size()) return text;
  return text.append(" (letters ")
      .append(std::to_string(from + 1))
      .append("-")
      .append(std::to_string(to))
      .append(" of ")
      .append(std::to_string(tape.size()))
      .append(")");
}

// "halt after 17 steps"; for a person "halted after 17 steps".
std::string ending(Outcome outcome, std::size_t steps, Reader reader) {
  if (reader == Reader::kProgram)
    return std::string(word_of(outcome)) + " after " + notes::counted(steps, "step");
  const std::string after = " after " + grouped(steps) + (steps == 1 ? " step" : " steps");
  switch (outcome) {
    case Outcome::kHalt:
      return "halted" + after;
    case Outcome::kStuck:
      return steps == 0 ? "got stuck at the start" : "got stuck" + after;
    case Outcome::kNever:
      return "never halts: proven at step " + grouped(steps);
    case Outcome::kLimit:
    case Outcome::kMalformed:
    case Outcome::kUnreadable:
      break;
  }
  // Outcomes that break out of the switch end here, worded like a run that reached its bound.
  return "still running at step " + grouped(steps);
}

// What a person is told the run did after what its case expected: "but it halted after 5 steps",
// "but it is still running at step 10,000,000".
std::string but_it(Outcome outcome, std::size_t steps) {
  // The ending for kLimit begins with "still running" and has no verb of its own, so "is" is
  // supplied here; "halted", "got stuck" and "never halts" bring theirs.
  return std::string(outcome == Outcome::kLimit ? "but it is " : "but it ") +
         ending(outcome, steps, Reader::kPerson);
}

}  // namespace

std::string ending(const RunResult& result, Reader reader) {
  return ending(result.outcome, result.steps, reader) + ", tape " +
         in_quotes(result_of(result.tape));
}

std::string ending_and_head(const RunResult& result, Reader reader) {
  return ending(result, reader) + ", head on cell " + std::to_string(result.head);
}

std::string expected_and_got(const Case& c, const RunResult& result, Reader reader) {
  const std::string_view got = result_of(result.tape);
  // A case that gives no result takes the run's own as wanted, so no difference is looked for
  // below. Both views point into the arguments and copy nothing.
  const std::string_view wanted = c.result ? std::string_view(*c.result) : got;
  std::string shown_wanted = in_quotes(wanted);
  std::string shown_got = in_quotes(got);
  std::string where;
  if (wanted != got && std::max(wanted.size(), got.size()) > kShownBytes) {
    // Given both ends, mismatch stops at the end of the shorter tape, so a missing tail counts as
    // the difference: "ab" against "abc" gives 2, told as letter 3.
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(wanted.begin(), wanted.end(), got.begin(), got.end()).first - wanted.begin());
    shown_wanted = near(wanted, at);
    shown_got = near(got, at);
    where = "; the tapes differ from letter " + std::to_string(at + 1);
  }
  const std::string did = reader == Reader::kProgram
                              ? "got " + ending(result.outcome, result.steps, reader)
                              : but_it(result.outcome, result.steps);
  return "expected " + expected(c, shown_wanted, reader) + ", " + did + ", tape " + shown_got +
         where;
}

std::string failure(std::size_t run, const Case& c, const RunResult& result, Reader reader) {
  return "case " + std::to_string(run + 1) + " " + in_quotes(c.input) + ": " +
         expected_and_got(c, result, reader);
}

std::string cases_named(const std::vector<std::size_t>& runs) {
  std::vector<std::string> ranges;
  // Each pass takes the longest stretch of consecutive numbers and goes on after it. Runs 0, 2, 4,
  // 5, 6 become "1", "3" and "5-7". The runs must be in ascending order, or neighbours are not
  // joined.
  for (std::size_t first = 0; first < runs.size();) {
    std::size_t last = first;
    while (last + 1 < runs.size() && runs[last + 1] == runs[last] + 1) ++last;
    std::string range = std::to_string(runs[first] + 1);
    if (last > first) range.append("-").append(std::to_string(runs[last] + 1));
    ranges.push_back(std::move(range));
    first = last + 1;
  }
  // The plural follows the number of runs, not of ranges: 0 to 13 make one range but read "cases
  // 1-14".
  std::string text = runs.size() == 1 ? "case " : "cases ";
  for (std::size_t i = 0; i < ranges.size(); ++i)
    text += (i == 0 ? "" : i + 1 == ranges.size() ? " and " : ", ") + ranges[i];
  return text;
}

std::string run_title(const std::string& name, std::size_t case_number, const std::string& input) {
  std::string title = as_field(name);
  // With number 0 the input is ignored and the title is the name alone.
  if (case_number > 0) title += " case " + std::to_string(case_number) + " " + in_quotes(input);
  return title;
}

std::string run_title(const std::string& name, const ShownCase& shown) {
  return run_title(name, shown.number, shown.input.value_or(""));
}

std::string not_run(const PreparedMachine& machine) {
  // The outcome is dereferenced unchecked, so this is only for a machine whose not_run() holds
  // one, as trace makes sure before it calls.
  return std::string(word_of(*machine.not_run())) + ", not run: " + machine.reason();
}

std::vector<std::string> why(const GradedRun& run) {
  std::vector<std::string> lines = hint_lines(run.hints, run.result);
  // The reasons are copied, so the graded run keeps its own and can be worded again.
  lines.insert(lines.end(), run.result.reasons.begin(), run.result.reasons.end());
  return lines;
}

std::string cause_line(const Cause& cause, const std::vector<Case>& cases) {
  // This return must come first, as the front of an empty list is undefined below.
  if (cause.runs.empty()) return cause.line;
  std::string named = cases_named(cause.runs);
  if (cause.varies()) {
    const std::size_t first = cause.runs.front();
    // The quoted line belongs to one run only, so that run is named along with its tape; the
    // number indexes the cases from 0 and is shown from 1.
    named += ", shown for case " + std::to_string(first + 1) + " " + in_quotes(cases[first].input);
  }
  return named + ": " + cause.line;
}

std::string failed_alike_line(const std::vector<std::size_t>& runs, const std::vector<Case>& cases,
                              const GradedMachine& graded) {
  // The list must not be empty. Its first run stands for the others, and the same number picks
  // both the case and the graded run, so the two must be in the same order.
  const std::size_t first = runs.front();
  std::string line = failure(first, cases[first], graded.runs[first].result, Reader::kPerson);
  if (runs.size() == 1) return line;
  return cases_named(runs) + " failed alike, for example " + line;
}

}  // namespace grade
