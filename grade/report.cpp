// The formats of turing-grade's results, each laid out from the graded machines.
#include "grade/report.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "diagnostics/notes.h"
#include "diagnostics/quoting.h"
#include "grade/causes.h"
#include "grade/gradescope.h"
#include "grade/hidden.h"
#include "grade/trace.h"
#include "grade/values.h"
#include "grade/wording.h"

namespace grade {

namespace {

// A TAP description: '#' would begin a directive, and '\' escapes it.
std::string tap_escaped(std::string_view text) {
  std::string escaped;
  for (const char byte : text) {
    if (byte == '#' || byte == '\\') escaped.push_back('\\');
    escaped.push_back(byte);
  }
  return escaped;
}

// Lines, each indented as given, each on one line whatever bytes a machine's name brings into it:
// a line feed or carriage return would end a row or make a TAP line of its own, and ESC would act
// on a terminal.
std::string indented(std::string_view indent, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text.append(indent).append(on_one_line(line)).push_back('\n');
  return text;
}

constexpr std::string_view kNotesBefore = "What turing says of the machine before its run";

// "3 of 4 cases passed", and where the cases are worth other than a point each ", 5 of 7 points".
std::string passes_of(const GradedMachine& graded, const std::vector<Case>& cases) {
  std::string text =
      std::to_string(graded.passes()) + " of " + notes::counted(cases.size(), "case") + " passed";
  if (!weighted(cases)) return text;
  const Score score = score_of(graded, cases);
  return text + ", " + std::to_string(score.earned) + " of " +
         notes::counted(score.possible, "point");
}

}  // namespace

Report::Report(Format format, const std::vector<Case>& cases, std::size_t machines,
               const Roster& roster, HiddenAs hidden_as)
    : format_(format), cases_(cases), machines_(machines), roster_(roster), hidden_as_(hidden_as) {}

std::string Report::start() const {
  switch (format_) {
    case Format::kTap:
      return "TAP version 13\n1.." +
             std::to_string(machines_ * std::max<std::size_t>(cases_.size(), 1)) + "\n";
    case Format::kTable:
    case Format::kXlsx:
    case Format::kGradescope:
    case Format::kJunit:
    case Format::kCopies:
      return {};
    default:
      return header(format_);
  }
}

std::string Report::machine(const GradedMachine& graded) const {
  switch (format_) {
    case Format::kTsv:
    case Format::kCsv: {
      std::string text;
      for (const RunRow& each : run_rows(graded)) text += row(format_, each);
      return text;
    }
    case Format::kGradebook:
      return row(gradebook_row(graded));
    case Format::kTap:
      return tap(graded);
    case Format::kGradescope:
      return gradescope_results(graded, cases_, hidden_as_);
    case Format::kXlsx:
    case Format::kJunit:
    case Format::kCopies:
      return {};
    case Format::kTable:
      break;
  }
  return table(graded);
}

std::string Report::finish(const Tally& tally, const CopyGroups& copies) const {
  std::string text;
  if (format_ == Format::kCopies) {
    for (const std::vector<std::string>& group : copies) {
      std::string line;
      for (const std::string& name : group) line.append(line.empty() ? "" : "\t") += as_field(name);
      text += line + "\n";
    }
    return text;
  }
  if (format_ != Format::kTable) return {};
  if (!cases_.empty() && tally.machines >= 2)
    text = std::to_string(tally.passed) + " of " + notes::counted(tally.machines, "machine") +
           " passed every case\n";
  for (const std::vector<std::string>& group : copies) text += copies_line(group) + "\n";
  return text;
}

std::string Report::feedback(const GradedMachine& graded,
                             const std::function<std::string(std::size_t run)>& pictured,
                             const std::vector<std::string>& first_steps) const {
  const PreparedMachine& prepared = *graded.machine;
  std::string text = on_one_line(prepared.name()) + ": ";
  if (!prepared.not_run() && !cases_.empty())
    return text + cases_feedback(graded, pictured, first_steps);
  if (prepared.not_run()) {
    text += on_one_line(not_run(prepared)) + "\n";
  } else {
    const RunResult& result = graded.runs.front().result;
    text += ending_and_head(result, Reader::kPerson) + "\n" + indented("  why: ", result.reasons);
  }
  if (!prepared.notes().empty())
    text += "\n" + std::string(kNotesBefore) + ":\n" + indented("  ", prepared.notes());
  return text;
}

// What to fix; the cases that failed; the notes not told yet; the first steps.
std::string Report::cases_feedback(const GradedMachine& graded,
                                   const std::function<std::string(std::size_t run)>& pictured,
                                   const std::vector<std::string>& first_steps) const {
  const PreparedMachine& prepared = *graded.machine;
  std::string text = passes_of(graded, cases_) + "\n";
  const Causes causes = causes_of(graded, cases_, Audience::kStudent);
  if (!causes.causes.empty()) {
    text += "\nWhat to fix:\n";
    for (const Cause& cause : causes.causes) text += indented("  ", {cause_line(cause, cases_)});
  }
  if (!causes.failed_alike.empty() || !causes.hidden_failed.empty())
    text += "\nThe cases that failed:\n";
  for (const std::vector<std::size_t>& runs : causes.failed_alike) {
    text += indented("  ", {failed_alike_line(runs, cases_, graded)});
    if (!cases_[runs.front()].name.empty())
      text += indented("  name: ", {cases_[runs.front()].name});
    text.append("  picture: ").append(on_one_line(pictured(runs.front()))).append("\n");
  }
  for (const std::size_t run : causes.hidden_failed)
    text += indented("  ", {hidden_outcome(run, cases_[run], graded.runs[run])});
  std::vector<std::string> notes;
  for (std::size_t note = 0; note < prepared.notes().size(); ++note)
    if (std::find(causes.notes_told.begin(), causes.notes_told.end(), note) ==
        causes.notes_told.end())
      notes.push_back(prepared.notes()[note]);
  if (!notes.empty())
    text += "\n" + std::string(kNotesBefore) + (causes.notes_told.empty() ? "" : ", besides") +
            ":\n" + indented("  ", notes);
  if (!causes.failed_alike.empty() && !first_steps.empty()) {
    const std::size_t first = causes.failed_alike.front().front();
    const std::size_t steps = graded.runs[first].result.steps;
    text += "\nThe first steps of case " + std::to_string(first + 1) + " " +
            in_quotes(cases_[first].input) +
            (steps > kStepsInFeedback ? " (" + std::to_string(kStepsInFeedback) + " of its " +
                                            std::to_string(steps) + " steps)"
                                      : "") +
            ":\n" + indented("  ", first_steps);
  }
  return text;
}

// The formats for programs hold no notes: they go to standard error, for a person to see (such as
// a tape file that could not be read, so that the run is on the blank tape).
std::vector<std::string> Report::notes_apart(const PreparedMachine& machine) const {
  if (format_ == Format::kTable || format_ == Format::kTap) return {};
  std::vector<std::string> lines;
  if (machine.not_run()) lines.push_back(on_one_line(machine.name() + ": " + not_run(machine)));
  std::transform(
      machine.notes().begin(), machine.notes().end(), std::back_inserter(lines),
      [&machine](const std::string& note) { return on_one_line(machine.name() + ": " + note); });
  return lines;
}

// The machine's line; its failing cases, grouped where they failed alike; their causes, each once,
// with the cases they are about; and what turing says of the machine before its run.
std::string Report::table(const GradedMachine& graded) const {
  const PreparedMachine& prepared = *graded.machine;
  std::string text = on_one_line(prepared.name()) + ": ";
  if (prepared.not_run())
    return text + on_one_line(not_run(prepared)) + "\n" + indented("  ", prepared.notes());
  if (cases_.empty()) {
    const RunResult& result = graded.runs.front().result;
    text += ending_and_head(result, Reader::kPerson) + "\n" + indented("  ", result.reasons);
  } else {
    text += passes_of(graded, cases_) + "\n";
    const Causes causes = causes_of(graded, cases_);
    for (const std::vector<std::size_t>& runs : causes.failed_alike)
      text += indented("  ", {failed_alike_line(runs, cases_, graded)});
    for (const Cause& cause : causes.causes)
      if (!cause.runs.empty()) text += indented("  ", {cause_line(cause, cases_)});
  }
  return text + indented("  ", prepared.notes());
}

std::vector<RunRow> Report::run_rows(const GradedMachine& graded) const {
  const PreparedMachine& prepared = *graded.machine;
  const Score score = score_of(graded, cases_);
  std::vector<RunRow> rows;
  for (std::size_t run = 0; run < graded.runs.size(); ++run) {
    const GradedRun& each = graded.runs[run];
    RunRow row_of_run{prepared.name(),
                      cases_.empty() ? 0 : run + 1,
                      each.result.outcome,
                      prepared.not_run() ? nullptr : &each.result,
                      cases_.empty() ? ""
                      : each.passed  ? "pass"
                                     : "fail",
                      why(each),
                      case_of(cases_, run),
                      score};
    if (prepared.not_run()) row_of_run.reasons = {prepared.reason()};
    rows.push_back(std::move(row_of_run));
  }
  return rows;
}

GradebookRow Report::gradebook_row(const GradedMachine& graded) const {
  const PreparedMachine& prepared = *graded.machine;
  GradebookRow each{roster_.student(prepared.name()),
                    prepared.name(),
                    score_of(graded, cases_),
                    graded.passes(),
                    graded.runs.size(),
                    {},
                    {}};
  if (prepared.not_run()) {
    each.first_failing = not_run(prepared);
  } else {
    const auto failing = std::find_if(graded.runs.begin(), graded.runs.end(),
                                      [](const GradedRun& run) { return !run.passed; });
    if (failing != graded.runs.end()) {
      const auto run = static_cast<std::size_t>(failing - graded.runs.begin());
      // A gradebook's columns are imported as feedback that the student reads.
      const Case* expected = case_of(cases_, run);
      if (expected != nullptr && !shown_whole(expected)) {
        each.first_failing = hidden_outcome(run, *expected, *failing);
        return each;
      }
      each.first_failing =
          cases_.empty() ? ending(failing->result) : failure(run, cases_[run], failing->result);
      each.reasons = why(*failing);
    }
  }
  return each;
}

// A test point a run, numbered on from the machines before; under a failing one what was expected
// and why it failed; the notes that turing writes of the machine before its run once, under its
// first test point.
std::string Report::tap(const GradedMachine& graded) const {
  const PreparedMachine& prepared = *graded.machine;
  std::string text;
  const std::size_t first_point = graded.number * graded.runs.size() + 1;
  for (std::size_t run = 0; run < graded.runs.size(); ++run) {
    const GradedRun& each = graded.runs[run];
    std::string description = prepared.name();
    if (!cases_.empty())
      description.append(" case ")
          .append(std::to_string(run + 1))
          .append(" ")
          .append(in_quotes(cases_[run].input));
    text += (each.passed ? "ok " : "not ok ") + std::to_string(first_point + run) + " - " +
            tap_escaped(on_one_line(description)) + "\n";
    if (prepared.not_run()) {
      if (run == 0) text += "# " + on_one_line(not_run(prepared)) + "\n";
      continue;
    }
    if (cases_.empty()) {
      text += "# " + ending_and_head(each.result) + "\n";
    } else if (!each.passed) {
      text += "# " + expected_and_got(cases_[run], each.result) + "\n";
    }
    text += indented("# ", why(each));
    if (run == 0) text += indented("# ", prepared.notes());
  }
  return text;
}

}  // namespace grade
