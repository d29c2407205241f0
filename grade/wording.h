// How turing-grade words a run for people, in every format: how it ended, what its case expected,
// where the tapes differ, and which cases a reason is about.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "grade/cases.h"
#include "grade/prepared_machine.h"
#include "grade/verdicts.h"

namespace grade {

// "halt after 17 steps, tape "Y"".
std::string ending(const RunResult& result);
// "halt after 17 steps, tape "Y", head on cell 2": a run on the machine's own tape, or a trace.
std::string ending_and_head(const RunResult& result);
// "case 3 " a": expected halt "Y", got stuck after 4 steps, tape """; where a tape is too long to
// show whole, both are shown around the first letter where they differ.
std::string failure(std::size_t run, const Case& c, const RunResult& result);
// The same without the case: "expected halt "Y", got stuck after 4 steps, tape """.
std::string expected_and_got(const Case& c, const RunResult& result);
// "case 3", "cases 1-14", "cases 1, 3 and 5-7": the runs by their numbers from 0, in order.
std::string cases_named(const std::vector<std::size_t>& runs);
// The title of one run: the machine's name, its bytes shown as a field's are, and the case by its
// number from 1 and its tape ("students/ann case 3 " a""); 0 for the machine's own tape.
std::string run_title(const std::string& name, std::size_t case_number, const std::string& input);
std::string run_title(const std::string& name, const ShownCase& shown);
// "malformed, not run: src.txt:3: ...".
std::string not_run(const PreparedMachine& machine);

// Why a run failed, a line each: the hints at a wrong result, then the reasons.
std::vector<std::string> why(const GradedRun& run);

// The runs' reasons, each list once, with the runs it is about, in the order of their first run.
struct SharedReasons {
  std::vector<std::string> reasons;
  std::vector<std::size_t> runs;
};
std::vector<SharedReasons> shared_reasons(const std::vector<GradedRun>& runs);
// The runs' hints, each line once, with the runs it is about, in the order of their first run.
std::vector<SharedReasons> shared_hints(const std::vector<GradedRun>& runs);

}  // namespace grade
