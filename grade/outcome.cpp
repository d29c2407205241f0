#include "grade/outcome.h"

#include <array>

namespace grade {

namespace {

// In the order of the enumeration.
constexpr std::array<std::string_view, 6> kWords = {"halt",  "stuck",     "never",
                                                    "limit", "malformed", "unreadable"};

}  // namespace

std::string_view word_of(Outcome outcome) { return kWords.at(static_cast<std::size_t>(outcome)); }

std::optional<Outcome> expected_outcome(std::string_view word) {
  for (const Outcome outcome : {Outcome::kHalt, Outcome::kStuck, Outcome::kNever, Outcome::kLimit})
    if (word_of(outcome) == word) return outcome;
  return std::nullopt;
}

Outcome outcome_of(TuringMashine::Ending ending) {
  switch (ending) {
    case TuringMashine::Ending::kHalt:
      return Outcome::kHalt;
    case TuringMashine::Ending::kStuck:
      return Outcome::kStuck;
    case TuringMashine::Ending::kNeverHalts:
      return Outcome::kNever;
    case TuringMashine::Ending::kLimit:
      break;
  }
  return Outcome::kLimit;
}

}  // namespace grade
