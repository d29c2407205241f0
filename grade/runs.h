// Every machine on every case, on several threads at once, graded and handed over in order.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grade/cases.h"
#include "grade/prepared_machine.h"
#include "grade/verdicts.h"

namespace grade {

// What the runs are of: the machines, and the cases (none: each machine on its own tape), with the
// bounds of every run.
struct Grading {
  // Built in place: a prepared machine holds an index of its own commands, so it never moves.
  std::deque<PreparedMachine> machines;
  std::vector<Case> cases;
  Run::Bounds bounds;
};

using Delivery = std::function<void(const GradedMachine& graded)>;

// What the program that owns the runs tells them of the world outside: the termination signal
// that has come, or 0; how to start threads that leave such signals to the calling thread; and,
// where it wants to know, how many machines are handed over, told now and then while it waits.
struct Surroundings {
  std::function<int()> pending_signal;
  std::function<void(const std::function<void()>& start)> start_threads;
  std::function<void(std::size_t handed_over)> waiting = {};
};

// Runs each machine on each case with `jobs` threads, grades each run, and makes the runs that want
// them again for their reasons. As soon as every run of a machine
// and of the machines before it is done, hands the graded machine to deliver; so the machines come
// in their order whatever the number of threads. Fewer threads than asked for may start: that is
// said, and where none does, std::system_error is thrown. Gives 0; or, where a termination signal
// came before the last machine was handed over, the signal, at once. On a signal or an exception
// the runs in progress go on in the background, holding the grading, while the caller ends the
// program (with std::_Exit, which does not wait for them).
int run_all(const std::shared_ptr<const Grading>& grading, std::size_t jobs,
            const Surroundings& surroundings, const Delivery& deliver,
            const std::function<void(const std::string& line)>& say);

}  // namespace grade
