// One run shown step by step, for a student who wants to see where it goes wrong: a line a step.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grade/prepared_machine.h"

namespace grade {

// The steps a trace shows when no bound on steps is given: a screen or two.
inline constexpr std::size_t kTracedSteps = 200;
// The steps of its first failing case that a feedback file shows.
inline constexpr std::size_t kStepsInFeedback = 20;

// The run of the machine on that tape (none: its own), titled as given: a line a step, with the
// step's number, the line of its command, the state, the letter read, what it wrote or how it
// moved, the state it goes to, and the tape with the head's cell in brackets; then how the run
// ended and why, as the grade says it within those bounds. Up to `window` steps are shown; the
// run is made quietly first, so that a trace cut short still ends with the grade's outcome. The
// lines are handed to write as the run goes, some at a time, so that a long trace is never held
// whole.
void trace(const PreparedMachine& machine, const std::optional<std::string>& input,
           const std::string& title, const Run::Bounds& bounds, std::size_t window,
           const std::function<void(std::string_view lines)>& write);

// The lines of the first `count` steps of the run on the tape, as the trace shows them; count is at
// most the graded run's steps, as a watched run that proves a loop goes one more round of it.
std::vector<std::string> first_steps(const PreparedMachine& machine, const std::string& input,
                                     const Run::Bounds& bounds, std::size_t count);

}  // namespace grade
