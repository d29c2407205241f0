// How one run of a machine on one tape ended, as turing-grade names it.
#pragma once

#include <optional>
#include <string_view>

#include "machine/run.h"

namespace grade {

enum class Outcome {
  kHalt,        // a command with the write letter '#' ran
  kStuck,       // no command applies
  kNever,       // proven never to halt
  kLimit,       // the bound on steps or on the tape was reached, with no proof
  kMalformed,   // the machine has malformed commands and is not run
  kUnreadable,  // its command file cannot be read
};

std::string_view word_of(Outcome outcome);
// The outcome that a cases file may expect of a run: halt, stuck, never or limit.
std::optional<Outcome> expected_outcome(std::string_view word);
Outcome outcome_of(Run::Ending ending);

}  // namespace grade
