// Every machine on every tape, on several threads at once, the results handed over in order.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "grade/prepared_machine.h"

namespace grade {

// A tape line, or none for the machine's own tape.
using Tape = std::optional<std::string>;

// Whether the run on that tape (by its number) wants its reasons: the notes on why it ended so.
using WantsReasons = std::function<bool(std::size_t tape, const RunResult& result)>;

// Runs each machine on each tape with `jobs` threads, with the reasons of the runs that want them.
// As soon as every run of a machine and of the machines before it is done, hands the machine's
// results, in the order of the tapes, to deliver; so the results come in the order of the
// machines whatever the number of threads. Fewer threads than asked for may start: that is said,
// and where none does, std::system_error is thrown. Gives 0; or, where a termination signal came
// before the last machine was handed over, the signal, at once: the runs then go on in the
// background, so the caller ends the program without letting go of the machines and the tapes.
int run_all(
    const std::vector<const PreparedMachine*>& machines, const std::vector<Tape>& tapes,
    const Run::Bounds& bounds, std::size_t jobs, const WantsReasons& wants_reasons,
    const std::function<void(std::size_t machine, const std::vector<RunResult>& results)>& deliver,
    const std::function<void(const std::string& line)>& say);

}  // namespace grade
