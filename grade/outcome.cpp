/*
 * Translates outcomes between the run's endings, the enumeration and the words users read and
 * write, with one table of words serving both directions.
 */
#include "grade/outcome.h"

#include <algorithm>
#include <array>

namespace grade {

namespace {

// In the order of the enumeration.
constexpr std::array<std::string_view, 6> kWords = {"halt",  "stuck",     "never",
                                                    "limit", "malformed", "unreadable"};

}  // namespace

// The enumerator's value is the index, so both orders must agree; at() throws for an outcome
// beyond the table.
std::string_view word_of(Outcome outcome) { return kWords.at(static_cast<std::size_t>(outcome)); }

std::optional<Outcome> expected_outcome(std::string_view word) {
  // "malformed" and "unreadable" are left out, so they give nullopt and read_case rejects them as
  // unknown.
  constexpr std::array<Outcome, 4> kExpected = {Outcome::kHalt, Outcome::kStuck, Outcome::kNever,
                                                Outcome::kLimit};
  const auto* found = std::find_if(kExpected.begin(), kExpected.end(),
                                   [word](Outcome outcome) { return word_of(outcome) == word; });
  if (found == kExpected.end()) return std::nullopt;
  return *found;
}

Outcome outcome_of(Run::Ending ending) {
  switch (ending) {
    case Run::Ending::kHalt:
      return Outcome::kHalt;
    case Run::Ending::kStuck:
      return Outcome::kStuck;
    case Run::Ending::kNeverHalts:
      return Outcome::kNever;
    case Run::Ending::kLimit:
      // Leaves the switch for the final return, which gives every path a value.
      break;
  }
  return Outcome::kLimit;
}

}  // namespace grade
