// The kinds of fact that a failing run ends with, from its notes and hints.
#include "grade/cause_kinds.h"

#include <algorithm>
#include <array>
#include <utility>

namespace grade {

namespace {

// In the order of the enumeration.
constexpr std::array<std::string_view, kCauseKinds> kWords = {
    "the command file cannot be read",
    "the file is not plain text",
    "a command is malformed, and the machine is not run",
    "a note on the file",
    "no command writes \"#\", so the machine never halts",
    "a move left from the left end, which keeps the head there",
    "no command has the start state 00",
    "a command goes to a state that has no commands",
    "a command writes a letter that no command reads",
    "no command for the blank in the state the run was in",
    "no command for the letter read in the state the run was in",
    "the result differs only in upper and lower case",
    "the expected result with letters left around it",
    "the result has letters too many or too few",
    "the expected result was on the tape, and the machine went on",
    "proven never to halt",
    "ran into the bound on steps or on the tape",
    "ended otherwise than the case expects",
    "another result",
};

// There is no default label, so a compiler that checks switches over enumerations can point out a
// new NoteKind that has no cause yet.
CauseKind kind_of(NoteKind kind) {
  switch (kind) {
    case NoteKind::kUnreadable:
      return CauseKind::kUnreadable;
    case NoteKind::kNotPlainText:
      return CauseKind::kNotPlainText;
    case NoteKind::kMalformed:
      return CauseKind::kMalformed;
    case NoteKind::kFile:
      return CauseKind::kFile;
    case NoteKind::kNoHalt:
      return CauseKind::kNoHalt;
    case NoteKind::kNoStartState:
      return CauseKind::kNoStartState;
    case NoteKind::kStateWithoutCommands:
      return CauseKind::kStateWithoutCommands;
    case NoteKind::kNoCommandForBlank:
      return CauseKind::kNoCommandForBlank;
    case NoteKind::kNoCommandForLetter:
      return CauseKind::kNoCommandForLetter;
    case NoteKind::kUnreadLetter:
      return CauseKind::kUnreadLetter;
    case NoteKind::kLeftEnd:
      return CauseKind::kLeftEnd;
    case NoteKind::kNeverHalts:
      return CauseKind::kNeverHalts;
    case NoteKind::kLongRun:
      return CauseKind::kLongRun;
    case NoteKind::kOther:
      break;
  }
  return CauseKind::kOther;
}

CauseKind kind_of(HintKind kind) {
  switch (kind) {
    case HintKind::kOnlyCase:
      return CauseKind::kOnlyCase;
    case HintKind::kAround:
      return CauseKind::kAround;
    case HintKind::kLength:
      return CauseKind::kLength;
    // The last kind leaves the switch for the return below it, which gives every path a value.
    case HintKind::kStood:
      break;
  }
  return CauseKind::kStood;
}

// How a run ends where a fact of that kind is about its ending; none for another fact.
std::optional<Outcome> ending_of(CauseKind kind) {
  switch (kind) {
    case CauseKind::kNoStartState:
    case CauseKind::kStateWithoutCommands:
    case CauseKind::kNoCommandForBlank:
    case CauseKind::kNoCommandForLetter:
    // An unread letter counts as a stuck ending too, so cause_of does not blame it where the case
    // expects the run to get stuck.
    case CauseKind::kUnreadLetter:
      return Outcome::kStuck;
    case CauseKind::kNeverHalts:
      return Outcome::kNever;
    case CauseKind::kLongRun:
      return Outcome::kLimit;
    // Kinds about the file, the left end or the result have no ending, so cause_of keeps them
    // whatever the case expects.
    default:
      return std::nullopt;
  }
}

bool has_no_halt(const PreparedMachine& machine) {
  const auto& facts = machine.note_facts();
  return std::any_of(facts.begin(), facts.end(),
                     [](const NoteFacts& fact) { return fact.kind == NoteKind::kNoHalt; });
}

}  // namespace

// The value of the kind is the index into kWords, so a kind added or moved in the enumeration
// needs its words at the same place. at() throws for a value outside the table.
std::string_view words_of(CauseKind kind) { return kWords.at(static_cast<std::size_t>(kind)); }

std::optional<CauseKind> told_kind_of(NoteKind kind) {
  const CauseKind cause = kind_of(kind);
  // Relies on the order of the enumeration: kFile comes before kNoHalt and is told, kLeftEnd comes
  // after it and is not. A new kind placed before kNoHalt becomes one that is told.
  if (cause > CauseKind::kNoHalt) return std::nullopt;
  return cause;
}

std::vector<RunFact> facts_of(const PreparedMachine& machine, const RunResult& result,
                              const Hints& hints) {
  // Not const, because the transform below moves the strings out of it.
  std::vector<HintSaid> said = hints_said(hints, result);
  std::vector<RunFact> facts(said.size());
  std::transform(said.begin(), said.end(), facts.begin(), [](HintSaid& hint) {
    return RunFact{kind_of(hint.kind), std::move(hint.apart), std::move(hint.line)};
  });
  const bool no_halt = has_no_halt(machine);
  for (std::size_t reason = 0; reason < result.reasons.size(); ++reason) {
    // reasons and reason_facts run in parallel: the same index gives a note's text and its kind,
    // so they must be equally long.
    const NoteFacts& fact = result.reason_facts[reason];
    const CauseKind kind = kind_of(fact.kind);
    // The machine's own note already explains such a run. Nothing is put in its place here;
    // cause_of adds kNoHalt itself.
    if (no_halt && (kind == CauseKind::kNeverHalts || kind == CauseKind::kLongRun)) continue;
    facts.push_back({kind, fact.apart, result.reasons[reason]});
  }
  return facts;
}

CauseKind cause_of(const PreparedMachine& machine, const Case* expected, const RunResult& result,
                   const Hints& hints) {
  // A machine that was not run has no result to explain, so the reason it was not run decides. If
  // that reason is not of a told kind, the outcome chooses between malformed and unreadable.
  if (const std::optional<Outcome> not_run = machine.not_run()) {
    if (const auto told = told_kind_of(machine.reason_facts().kind)) return *told;
    return *not_run == Outcome::kMalformed ? CauseKind::kMalformed : CauseKind::kUnreadable;
  }
  // Without a case the run is expected to halt.
  const Outcome wanted = expected == nullptr ? Outcome::kHalt : expected->outcome;
  std::vector<CauseKind> kinds;
  for (const RunFact& fact : facts_of(machine, result, hints)) {
    // An ending that is what the case expects is no cause of its failing.
    const std::optional<Outcome> ending = ending_of(fact.kind);
    // For a case that expects stuck, a run stuck on a blank with letters around its result has
    // kNoCommandForBlank and kAround: the first is left out, and kAround is the cause.
    if (!ending || *ending != wanted) kinds.push_back(fact.kind);
  }
  // Where no command halts, that is why a run never halts or goes on.
  if (has_no_halt(machine) &&
      (result.outcome == Outcome::kNever || result.outcome == Outcome::kLimit))
    kinds.push_back(CauseKind::kNoHalt);
  // The smallest value is the cause told first: of kLeftEnd and kNeverHalts it is kLeftEnd.
  if (!kinds.empty()) return *std::min_element(kinds.begin(), kinds.end());
  // No fact is left here. If the ending is the wanted one, what failed is something else, as when
  // a run gets stuck as expected and its only fact is that ending.
  if (result.outcome == wanted) return CauseKind::kOther;
  // A run cut short of the note that it goes on.
  return result.outcome == Outcome::kLimit ? CauseKind::kLongRun : CauseKind::kOtherOutcome;
}

}  // namespace grade
