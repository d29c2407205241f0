#include "grade/report.h"

#include <algorithm>
#include <iterator>

#include "diagnostics/notes.h"
#include "diagnostics/quoting.h"
#include "grade/values.h"
#include "grade/verdicts.h"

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

// The text on one line whatever bytes a machine's name brings into it: a line feed or carriage
// return would end a row or make a TAP line of its own.
std::string one_line(std::string_view text) {
  std::string line;
  for (const char byte : text) {
    if (byte == '\n') {
      line += "\\n";
    } else if (byte == '\r') {
      line += "\\r";
    } else {
      line.push_back(byte);
    }
  }
  return line;
}

// Lines, each indented as given.
std::string indented(std::string_view indent, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(indent).append(one_line(line)).push_back('\n');
  return text;
}

}  // namespace

Report::Report(Format format, const std::vector<Case>& cases, std::size_t machines)
    : format_(format), cases_(cases), machines_(machines) {}

bool Report::passed(std::size_t run, const RunResult& result) const {
  if (cases_.empty()) return result.outcome == Outcome::kHalt || result.outcome == Outcome::kStuck;
  const Case& c = cases_[run];
  return result.outcome == c.outcome && (!c.result || result_of(result.tape) == *c.result);
}

// A halt has no reason but the left end: the run is not made again for nothing.
bool Report::wants_reasons(std::size_t run, const RunResult& result) const {
  if (result.outcome == Outcome::kHalt && !result.left_end) return false;
  return cases_.empty() ? result.outcome != Outcome::kHalt : !passed(run, result);
}

std::string Report::start() const {
  switch (format_) {
    case Format::kTap:
      return "TAP version 13\n1.." +
             std::to_string(machines_ * std::max<std::size_t>(cases_.size(), 1)) + "\n";
    case Format::kTable:
      return {};
    default:
      return header(format_);
  }
}

std::string Report::machine(const PreparedMachine& machine, const std::vector<RunResult>& results) {
  std::size_t passes = 0;
  for (std::size_t run = 0; run < results.size(); ++run)
    if (passed(run, results[run])) ++passes;
  ++machines_seen_;
  if (passes == results.size()) ++machines_passed_;
  switch (format_) {
    case Format::kTsv:
    case Format::kCsv:
      return values(machine, results);
    case Format::kGradebook:
      return gradebook(machine, results, passes);
    case Format::kTap:
      return tap(machine, results);
    case Format::kTable:
      break;
  }
  return table(machine, results, passes);
}

std::string Report::finish() const {
  if (format_ != Format::kTable || cases_.empty() || machines_seen_ < 2) return {};
  return std::to_string(machines_passed_) + " of " + notes::counted(machines_seen_, "machine") +
         " passed every case\n";
}

std::string Report::feedback(const PreparedMachine& machine, const std::vector<RunResult>& results,
                             const std::function<std::string(std::size_t run)>& pictured) const {
  std::string text = one_line(machine.name()) + ": ";
  if (machine.not_run()) {
    text += one_line(not_run(machine)) + "\n";
  } else if (cases_.empty()) {
    text += ending(results.front()) + ", head on cell " + std::to_string(results.front().head) +
            "\n" + indented("  why: ", results.front().reasons);
  } else {
    std::size_t passes = 0;
    for (std::size_t run = 0; run < results.size(); ++run)
      if (passed(run, results[run])) ++passes;
    text += std::to_string(passes) + " of " + notes::counted(cases_.size(), "case") + " passed\n";
    for (std::size_t run = 0; run < results.size(); ++run) {
      if (passed(run, results[run])) continue;
      text.append("\n").append(failure(run, cases_[run], results[run])).append("\n");
      text += indented("  why: ", results[run].reasons);
      text.append("  picture: ").append(pictured(run)).append("\n");
    }
  }
  if (!machine.notes().empty())
    text += "\nWhat turing says of the machine before its run:\n" + indented("  ", machine.notes());
  return text;
}

// The formats for programs hold no notes: they go to standard error, for a person to see (such as
// a tape file that could not be read, so that the run is on the blank tape).
std::vector<std::string> Report::notes_apart(const PreparedMachine& machine) const {
  if (format_ == Format::kTable || format_ == Format::kTap) return {};
  std::vector<std::string> lines;
  if (machine.not_run()) lines.push_back(one_line(machine.name() + ": " + not_run(machine)));
  std::transform(
      machine.notes().begin(), machine.notes().end(), std::back_inserter(lines),
      [&machine](const std::string& note) { return one_line(machine.name() + ": " + note); });
  return lines;
}

// The machine's line; each failing case's; the reasons, each once, with the cases they are about;
// and what turing says of the machine before its run.
std::string Report::table(const PreparedMachine& machine, const std::vector<RunResult>& results,
                          std::size_t passes) const {
  std::string text = one_line(machine.name()) + ": ";
  if (machine.not_run())
    return text + one_line(not_run(machine)) + "\n" + indented("  ", machine.notes());
  if (cases_.empty()) {
    text +=
        ending(results.front()) + ", head on cell " + std::to_string(results.front().head) + "\n";
    text += indented("  ", results.front().reasons);
  } else {
    text += std::to_string(passes) + " of " + notes::counted(cases_.size(), "case") + " passed\n";
    for (std::size_t run = 0; run < results.size(); ++run)
      if (!passed(run, results[run])) text += "  " + failure(run, cases_[run], results[run]) + "\n";
    for (const SharedReasons& shared : shared_reasons(results))
      text += indented("  " + cases_named(shared.runs) + ": ", shared.reasons);
  }
  return text + indented("  ", machine.notes());
}

std::string Report::values(const PreparedMachine& machine,
                           const std::vector<RunResult>& results) const {
  std::string text;
  for (std::size_t run = 0; run < results.size(); ++run) {
    const RunResult& result = results[run];
    RunRow each{machine.name(),
                cases_.empty() ? 0 : run + 1,
                result.outcome,
                machine.not_run() ? nullptr : &result,
                cases_.empty()        ? ""
                : passed(run, result) ? "pass"
                                      : "fail",
                result.reasons};
    if (machine.not_run()) each.reasons = {machine.reason()};
    text += row(format_, each);
  }
  return text;
}

std::string Report::gradebook(const PreparedMachine& machine, const std::vector<RunResult>& results,
                              std::size_t passes) const {
  GradebookRow each{machine.name(), passes, results.size(), {}, {}};
  if (machine.not_run()) {
    each.first_failing = not_run(machine);
  } else {
    for (std::size_t run = 0; run < results.size() && each.first_failing.empty(); ++run) {
      if (passed(run, results[run])) continue;
      each.first_failing =
          cases_.empty() ? ending(results[run]) : failure(run, cases_[run], results[run]);
      each.reasons = results[run].reasons;
    }
  }
  return row(each);
}

// A test point a run; under a failing one what was expected and why it failed; the notes that
// turing writes of the machine before its run once, under its first test point.
std::string Report::tap(const PreparedMachine& machine, const std::vector<RunResult>& results) {
  std::string text;
  for (std::size_t run = 0; run < results.size(); ++run) {
    const RunResult& result = results[run];
    const bool ok = passed(run, result);
    std::string description = machine.name();
    if (!cases_.empty())
      description.append(" case ")
          .append(std::to_string(run + 1))
          .append(" ")
          .append(in_quotes(cases_[run].input));
    text += (ok ? "ok " : "not ok ") + std::to_string(++test_points_) + " - " +
            tap_escaped(one_line(description)) + "\n";
    if (machine.not_run()) {
      if (run == 0) text += "# " + one_line(not_run(machine)) + "\n";
      continue;
    }
    if (cases_.empty()) {
      text += "# " + ending(result) + ", head on cell " + std::to_string(result.head) + "\n";
    } else if (!ok) {
      const std::string line = failure(run, cases_[run], result);
      text += "# " + line.substr(line.find(": ") + 2) + "\n";
    }
    text += indented("# ", result.reasons);
    if (run == 0) text += indented("# ", machine.notes());
  }
  return text;
}

}  // namespace grade
