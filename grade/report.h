// What turing-grade prints of each machine's runs: a table for people, values for scripts and
// spreadsheets (tab- or comma-separated, or a gradebook of one row a machine), or the Test
// Anything Protocol for CI systems and autograders.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "grade/cases.h"
#include "grade/options.h"
#include "grade/prepared_machine.h"

namespace grade {

class Report {
 public:
  // The cases, or none for runs on the machines' own tapes.
  Report(Format format, const std::vector<Case>& cases, std::size_t machines);

  // Whether a run wants its reasons, the notes on why it ended so: a failing case, or without
  // cases a run that did not halt. The same for every thread.
  bool wants_reasons(std::size_t run, const RunResult& result) const;

  // The text before the first machine's.
  std::string start() const;
  // The text for one machine and its runs, in the order of the cases.
  std::string machine(const PreparedMachine& machine, const std::vector<RunResult>& results);
  // The text after the last machine's.
  std::string finish() const;
  // The feedback for one machine, for a person: its verdict; each failing case, what it expected
  // and got, why it failed, and the file that pictures its run (named by pictured); what turing
  // says of the machine before its run.
  std::string feedback(const PreparedMachine& machine, const std::vector<RunResult>& results,
                       const std::function<std::string(std::size_t run)>& pictured) const;
  // Whether the run of that number passed.
  bool passed(std::size_t run, const RunResult& result) const;
  // What goes to standard error for the machine instead, one line each.
  std::vector<std::string> notes_apart(const PreparedMachine& machine) const;

  // Whether every run so far passed: its case's expectations met, or without cases, a halt or an
  // undefined transition.
  bool all_passed() const { return machines_passed_ == machines_seen_; }

 private:
  std::string table(const PreparedMachine& machine, const std::vector<RunResult>& results,
                    std::size_t passes) const;
  std::string values(const PreparedMachine& machine, const std::vector<RunResult>& results) const;
  std::string gradebook(const PreparedMachine& machine, const std::vector<RunResult>& results,
                        std::size_t passes) const;
  std::string tap(const PreparedMachine& machine, const std::vector<RunResult>& results);

  Format format_;
  const std::vector<Case>& cases_;
  std::size_t machines_;
  std::size_t machines_seen_ = 0;
  std::size_t machines_passed_ = 0;
  std::size_t test_points_ = 0;  // TAP's, numbered from 1
};

}  // namespace grade
