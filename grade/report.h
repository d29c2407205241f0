// What turing-grade prints of each machine's runs: a table for people, values for scripts and
// spreadsheets (tab- or comma-separated, or a gradebook of one row a machine), the Test Anything
// Protocol for CI systems and autograders, or the copies found; and the rows that a workbook lays
// out as cells. Each is a view of the graded machines: it words and lays out their verdicts, and
// decides none.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "grade/cases.h"
#include "grade/copies.h"
#include "grade/options.h"
#include "grade/roster.h"
#include "grade/values.h"
#include "grade/verdicts.h"

namespace grade {

class Report {
 public:
  // The cases, or none for runs on the machines' own tapes; the roster that names the students.
  Report(Format format, const std::vector<Case>& cases, std::size_t machines, const Roster& roster,
         HiddenAs hidden_as = HiddenAs::kAfterPublished);

  const std::vector<Case>& cases() const { return cases_; }

  // The text before the first machine's (none for a workbook, which is written apart).
  std::string start() const;
  // The text for one machine and its runs, in the order of the cases.
  std::string machine(const GradedMachine& graded) const;
  // The text after the last machine's: in the table, how many passed and the copies found; for
  // --format copies, a line a group of copies, its names as tab-separated fields.
  std::string finish(const Tally& tally, const CopyGroups& copies) const;
  // The feedback for one machine, for a person: its verdict and score; the causes of its failing
  // cases, each once; the cases, grouped where they failed alike, each group with the file that
  // pictures its first run (named by pictured), but a hidden case only as hidden_outcome() words
  // it; what turing says of the machine before its run that is not said yet; and first_steps, the
  // first lines of the trace of its first failing case shown whole.
  std::string feedback(const GradedMachine& graded,
                       const std::function<std::string(std::size_t run)>& pictured,
                       const std::vector<std::string>& first_steps) const;
  // What goes to standard error for the machine instead, one line each.
  std::vector<std::string> notes_apart(const PreparedMachine& machine) const;

  // The values of one machine, as the comma-separated rows hold them: a row a run, in the order of
  // the cases; and its row of the gradebook.
  std::vector<RunRow> run_rows(const GradedMachine& graded) const;
  GradebookRow gradebook_row(const GradedMachine& graded) const;

 private:
  std::string table(const GradedMachine& graded) const;
  std::string cases_feedback(const GradedMachine& graded,
                             const std::function<std::string(std::size_t run)>& pictured,
                             const std::vector<std::string>& first_steps) const;
  std::string tap(const GradedMachine& graded) const;

  Format format_;
  const std::vector<Case>& cases_;
  std::size_t machines_;
  const Roster& roster_;
  HiddenAs hidden_as_;
};

}  // namespace grade
