// The facts of a wrong result, and their words.
#include "grade/hints.h"

#include <algorithm>
#include <cctype>

#include "diagnostics/notes.h"
#include "diagnostics/quoting.h"
#include "machine/step.h"

namespace grade {

namespace {

bool same_but_case(std::string_view one, std::string_view other) {
  return one.size() == other.size() &&
         std::equal(one.begin(), one.end(), other.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

bool is_letter(char cell) { return cell != step::kBlank; }

// The last step after which the tape held the expected result, of those the graded run made (a
// watched run that proves a loop goes one more round of it). Only a write changes the result, and
// the letters that are not blanks are counted as the run goes: the tapes are compared only where
// they hold as many, so that a long tape is not read again at every step.
std::optional<Hints::Stood> stood(const PreparedMachine& machine, const Case& expected,
                                  const Run::Bounds& bounds, std::size_t steps) {
  const std::string_view wanted = *expected.result;
  const auto letters_in = [](std::string_view tape) {
    return static_cast<std::size_t>(std::count_if(tape.begin(), tape.end(), is_letter));
  };
  const std::size_t wanted_letters = letters_in(wanted);
  const TuringMashine at_start = machine.on(expected.input);
  std::size_t held = letters_in(at_start.tape_cells());
  bool standing = result_of(at_start.tape_cells()) == wanted;
  std::optional<Hints::Stood> last;
  // The graded run's steps and no more: a watched run would go a round past a proof.
  Run::Bounds graded = bounds;
  graded.steps = steps;
  machine.watch(expected.input, graded, [&](const Run::Seen& seen) {
    if (standing) last = Hints::Stood{seen.step - 1, machine.commands().line_of(seen.command)};
    const bool moved_or_halted =
        seen.action == step::kLeft || seen.action == step::kRight || seen.action == step::kHalt;
    if (moved_or_halted) return;
    held = held + (is_letter(seen.action) ? 1 : 0) - (is_letter(seen.letter) ? 1 : 0);
    standing = held == wanted_letters && result_of(seen.tape) == wanted;
  });
  return last;
}

// "the letter "a"", "the letters "ab"".
std::string letters(std::string_view text) {
  return (text.size() == 1 ? "the letter " : "the letters ") + in_quotes(text);
}

}  // namespace

Hints hints_of(const PreparedMachine& machine, const Case& expected, const Run::Bounds& bounds,
               const RunResult& result) {
  Hints hints;
  if (machine.not_run() || !expected.result || result.outcome != expected.outcome) return hints;
  const std::string_view wanted = *expected.result;
  const std::string_view got = result_of(result.tape);
  if (got == wanted) return hints;
  hints.only_case = same_but_case(got, wanted);
  const std::size_t at = got.find(wanted);
  if (!wanted.empty() && got.size() > wanted.size() && at != std::string_view::npos) {
    hints.before = at;
    hints.after = got.size() - at - wanted.size();
  } else if (got.size() != wanted.size()) {
    hints.more_letters =
        static_cast<std::ptrdiff_t>(got.size()) - static_cast<std::ptrdiff_t>(wanted.size());
  }
  hints.stood = stood(machine, expected, bounds, result.steps);
  return hints;
}

std::vector<std::string> hint_lines(const Hints& hints, const RunResult& result) {
  std::vector<HintSaid> said = hints_said(hints, result);
  std::vector<std::string> lines(said.size());
  std::transform(said.begin(), said.end(), lines.begin(),
                 [](HintSaid& hint) { return std::move(hint.line); });
  return lines;
}

std::vector<HintSaid> hints_said(const Hints& hints, const RunResult& result) {
  std::vector<HintSaid> lines;
  if (hints.only_case)
    lines.push_back({HintKind::kOnlyCase,
                     {},
                     "the result differs from the expected one only in upper and lower case"});
  if (hints.before + hints.after > 0) {
    const std::string_view got = result_of(result.tape);
    std::string line = "the result is the expected one with ";
    if (hints.before > 0) line += letters(got.substr(0, hints.before)) + " left before it";
    if (hints.before > 0 && hints.after > 0) line += " and ";
    if (hints.after > 0)
      line += letters(got.substr(got.size() - hints.after)) +
              (hints.before > 0 ? " after it" : " left after it");
    // Letters before it and letters after it are told apart; which letters they are is not.
    lines.push_back(
        {HintKind::kAround,
         std::string(hints.before > 0 ? "before" : "") + (hints.after > 0 ? "after" : ""),
         std::move(line)});
  }
  if (hints.more_letters != 0) {
    const auto count =
        static_cast<std::size_t>(hints.more_letters > 0 ? hints.more_letters : -hints.more_letters);
    lines.push_back({HintKind::kLength, std::to_string(hints.more_letters),
                     "the result has " + notes::counted(count, "letter") +
                         (hints.more_letters > 0 ? " too many" : " too few")});
  }
  if (hints.stood)
    lines.push_back(
        {HintKind::kStood,
         {},
         "the expected result was on the tape " +
             (hints.stood->step == 0 ? std::string("at the start")
                                     : "after step " + std::to_string(hints.stood->step)) +
             ", but the machine went on, with the command on line " +
             std::to_string(hints.stood->went_on_line)});
  return lines;
}

}  // namespace grade
