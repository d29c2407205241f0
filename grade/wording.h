// How turing-grade words a run for people, in every format: how it ended, what its case expected,
// where the tapes differ, and which cases a reason is about.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "grade/cases.h"
#include "grade/causes.h"
#include "grade/prepared_machine.h"
#include "grade/verdicts.h"

namespace grade {

// Who reads the words of an outcome: a program or its log (TAP, the gradebook), in the words of
// the outcome column ("halt after 17 steps"); or a person (the table, the feedback, a trace), in a
// student's words: "halted after 17 steps", "got stuck after 4 steps", "never halts: proven at step
// 28", "still running at step 10,000,000".
enum class Reader { kProgram, kPerson };

// "halt after 17 steps, tape "Y"".
std::string ending(const RunResult& result, Reader reader = Reader::kProgram);
// "halt after 17 steps, tape "Y", head on cell 2": a run on the machine's own tape, or a trace.
std::string ending_and_head(const RunResult& result, Reader reader = Reader::kProgram);
// "case 3 " a": expected halt "Y", got stuck after 4 steps, tape """; where a tape is too long to
// show whole, both are shown around the first letter where they differ. For a person: "case 3
// " a": expected it to halt with "Y", but it got stuck after 4 steps, tape """.
std::string failure(std::size_t run, const Case& c, const RunResult& result,
                    Reader reader = Reader::kProgram);
// The same without the case: "expected halt "Y", got stuck after 4 steps, tape """.
std::string expected_and_got(const Case& c, const RunResult& result,
                             Reader reader = Reader::kProgram);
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

// A cause: "case 3: ...", "cases 1-13: ..."; where its runs' lines differ in their numbers or
// tapes, "cases 1-13, shown for case 1 " 0": ..."; a note before the run as it is.
std::string cause_line(const Cause& cause, const std::vector<Case>& cases);
// Runs that failed alike: one as failure words it; more as "cases 1-14 failed alike, for example
// case 1 ...".
std::string failed_alike_line(const std::vector<std::size_t>& runs, const std::vector<Case>& cases,
                              const GradedMachine& graded);

}  // namespace grade
