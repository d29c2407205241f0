// What a wrong result has in common with the expected one, found once by the worker that grades the
// run, for every view to word: a case that differs, letters left around it, letters too many or too
// few, and the step after which the expected result stood on the tape.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "grade/cases.h"
#include "grade/prepared_machine.h"

namespace grade {

// The facts of a run that ended as its case expects but with another result; all empty for any
// other run.
struct Hints {
  // The result is the expected one but for upper and lower case.
  bool only_case = false;
  // The result is the expected one with these many letters before and after it, one at least.
  std::size_t before = 0;
  std::size_t after = 0;
  // Letters the result has more than the expected one (fewer where negative), where its length
  // differs and it is not the expected one with letters around it.
  std::ptrdiff_t more_letters = 0;
  // The last step after which the tape held the expected result (0: at the start), and the line of
  // the command that the machine went on with from there.
  struct Stood {
    std::size_t step;
    std::size_t went_on_line;
  };
  std::optional<Stood> stood;

  bool any() const { return only_case || before + after > 0 || more_letters != 0 || stood; }
};

// The hints for the run of the machine on the case, within the bounds it was graded by: the
// result is compared with the case's, and the run is watched again to see whether the expected
// result stood on the tape. Empty unless the run ended as the case expects with another result.
Hints hints_of(const PreparedMachine& machine, const Case& expected, const Run::Bounds& bounds,
               const RunResult& result);

// The hints in words, a line each: "the result has 1 letter too many".
std::vector<std::string> hint_lines(const Hints& hints, const RunResult& result);

// Each hint as facts: its kind, what tells it apart from the same kind of hint at another run (the
// count of letters too many, whether letters stand before or after the result; not the letters or
// the step), and its line.
enum class HintKind { kOnlyCase, kAround, kLength, kStood };
struct HintSaid {
  HintKind kind;
  std::string apart;
  std::string line;
};
std::vector<HintSaid> hints_said(const Hints& hints, const RunResult& result);

}  // namespace grade
