#include "grade/report.h"

#include <algorithm>

#include "diagnostics/notes.h"
#include "diagnostics/quoting.h"

namespace grade {

namespace {

// How a run ended, for people: "halt after 17 steps, tape "Y"".
std::string ending(const RunResult& result) {
  return std::string(word_of(result.outcome)) + " after " + notes::counted(result.steps, "step") +
         ", tape " + in_quotes(result_of(result.tape));
}

// What a case expects: "halt "Y"", "never".
std::string expected(const Case& c) {
  std::string text(word_of(c.outcome));
  if (c.result) text.append(" ").append(in_quotes(*c.result));
  return text;
}

std::string case_name(std::size_t run, const Case& c) {
  return "case " + std::to_string(run + 1) + " " + in_quotes(c.input);
}

// "malformed, not run: src.txt:3: ...".
std::string not_run(const PreparedMachine& machine) {
  return std::string(word_of(*machine.not_run())) + ", not run: " + machine.reason();
}

// A TAP description: '#' would begin a directive, and '\' escapes it.
std::string tap_escaped(std::string_view text) {
  std::string escaped;
  for (const char byte : text) {
    if (byte == '#' || byte == '\\') escaped.push_back('\\');
    escaped.push_back(byte);
  }
  return escaped;
}

}  // namespace

Report::Report(Format format, const std::vector<Case>& cases, std::size_t machines)
    : format_(format), cases_(cases), machines_(machines) {}

bool Report::passed(std::size_t run, const RunResult& result) const {
  if (cases_.empty()) return result.outcome == Outcome::kHalt || result.outcome == Outcome::kStuck;
  const Case& c = cases_[run];
  return result.outcome == c.outcome && (!c.result || result_of(result.tape) == *c.result);
}

std::string Report::start() const {
  if (format_ != Format::kTap) return {};
  return "TAP version 14\n1.." +
         std::to_string(machines_ * std::max<std::size_t>(cases_.size(), 1)) + "\n";
}

std::string Report::machine(const PreparedMachine& machine, const std::vector<RunResult>& results) {
  std::size_t passes = 0;
  for (std::size_t run = 0; run < results.size(); ++run)
    if (passed(run, results[run])) ++passes;
  ++machines_seen_;
  if (passes == results.size()) ++machines_passed_;
  switch (format_) {
    case Format::kTsv:
      return tsv(machine, results);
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

std::vector<std::string> Report::notes_apart(const PreparedMachine& machine) const {
  if (format_ != Format::kTsv || !machine.not_run()) return {};
  return {machine.name() + ": " + not_run(machine)};
}

std::string Report::table(const PreparedMachine& machine, const std::vector<RunResult>& results,
                          std::size_t passes) const {
  std::string text = machine.name() + ": ";
  if (machine.not_run()) {
    text += not_run(machine) + "\n";
  } else if (cases_.empty()) {
    text +=
        ending(results.front()) + ", head on cell " + std::to_string(results.front().head) + "\n";
  } else {
    text += std::to_string(passes) + " of " + notes::counted(cases_.size(), "case") + " passed\n";
    for (std::size_t run = 0; run < results.size(); ++run) {
      if (passed(run, results[run])) continue;
      text += "  " + case_name(run, cases_[run]) + ": expected " + expected(cases_[run]) +
              ", got " + ending(results[run]) + "\n";
    }
  }
  for (const std::string& note : machine.notes()) text += "  " + note + "\n";
  return text;
}

// machine, case, outcome, steps, head, tape, verdict: "-" where there is nothing to give.
std::string Report::tsv(const PreparedMachine& machine,
                        const std::vector<RunResult>& results) const {
  std::string text;
  for (std::size_t run = 0; run < results.size(); ++run) {
    const RunResult& result = results[run];
    text += machine.name() + "\t" + std::to_string(cases_.empty() ? 0 : run + 1) + "\t" +
            std::string(word_of(result.outcome)) + "\t";
    if (machine.not_run()) {
      text += "-\t-\t-\t";
    } else {
      text += std::to_string(result.steps) + "\t" + std::to_string(result.head) + "\t" +
              in_quotes(result.tape, kWhole) + "\t";
    }
    text += cases_.empty() ? "-" : passed(run, result) ? "pass" : "fail";
    text += "\n";
  }
  return text;
}

std::string Report::tap(const PreparedMachine& machine, const std::vector<RunResult>& results) {
  std::string text;
  for (std::size_t run = 0; run < results.size(); ++run) {
    const RunResult& result = results[run];
    const bool ok = passed(run, result);
    std::string description = machine.name();
    if (!cases_.empty()) description.append(" ").append(case_name(run, cases_[run]));
    text += (ok ? "ok " : "not ok ") + std::to_string(++test_points_) + " - " +
            tap_escaped(description) + "\n";
    if (machine.not_run()) {
      text += "# " + not_run(machine) + "\n";
    } else if (!ok && !cases_.empty()) {
      text += "# expected " + expected(cases_[run]) + ", got " + ending(result) + "\n";
    } else if (cases_.empty()) {
      text += "# " + ending(result) + ", head on cell " + std::to_string(result.head) + "\n";
    }
  }
  for (const std::string& note : machine.notes()) text += "# " + note + "\n";
  return text;
}

}  // namespace grade
