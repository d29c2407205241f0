// The causes of failing runs, gathered from the facts of their notes and hints.
#include "grade/causes.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "grade/hidden.h"

namespace grade {

namespace {

using Key = std::pair<CauseKind, std::string>;

// The run is one more of the cause of that key, or the first of a new one.
void add(std::vector<Cause>& causes, std::vector<Key>& keys, Key key, std::string line,
         std::size_t run) {
  // The key is copied before its string may be moved into a new cause below. keys gathers what
  // this one run failed of, while causes is shared by the runs.
  keys.push_back(key);
  const auto same = std::find_if(causes.begin(), causes.end(), [&key](const Cause& cause) {
    return cause.kind == key.first && cause.apart == key.second;
  });
  if (same == causes.end()) {
    // The line of the first run is the one kept; a later run with the same key adds its number but
    // not its wording.
    causes.push_back({key.first, std::move(key.second), std::move(line), {run}});
  } else if (same->runs.back() != run) {
    same->runs.push_back(run);
  }
}

// What runs that failed alike share: how they ended, what their cases expected, their causes.
using Alike = std::tuple<Outcome, Outcome, bool, std::vector<Key>>;

}  // namespace

bool Cause::varies() const {
  switch (kind) {
    case CauseKind::kLeftEnd:
    case CauseKind::kAround:
    case CauseKind::kStood:
    case CauseKind::kNeverHalts:
    case CauseKind::kLongRun:
      // A cause of one run has just that run's details, so nothing can vary until a second run
      // joins it.
      return runs.size() > 1;
    default:
      return false;
  }
}

Causes causes_of(const GradedMachine& graded, const std::vector<Case>& cases, Audience audience) {
  Causes found;
  const PreparedMachine& machine = *graded.machine;
  // With nothing failed, no cases or a machine not run, the result stays empty. Below, run numbers
  // index both graded.runs and cases, so the two must match one for one.
  if (graded.all_passed() || cases.empty() || machine.not_run()) return found;
  const auto& facts = machine.note_facts();
  for (std::size_t note = 0; note < facts.size(); ++note) {
    const std::optional<CauseKind> kind = told_kind_of(facts[note].kind);
    if (!kind) continue;
    // These causes come from the machine and not from a run, so their list of runs starts empty.
    // Facts and notes share their index.
    found.causes.push_back({*kind, facts[note].apart, machine.notes()[note], {}});
    found.notes_told.push_back(note);
  }
  std::vector<std::pair<Alike, std::vector<std::size_t>>> alike;
  for (std::size_t run = 0; run < graded.runs.size(); ++run) {
    const GradedRun& each = graded.runs[run];
    if (each.passed) continue;
    // Tested before the facts are gathered, so a student gets the number of such a run but none of
    // its causes.
    if (audience == Audience::kStudent && !shown_whole(&cases[run])) {
      found.hidden_failed.push_back(run);
      continue;
    }
    std::vector<Key> keys;
    for (RunFact& fact : facts_of(machine, each.result, each.hints))
      add(found.causes, keys, {fact.kind, std::move(fact.apart)}, std::move(fact.line), run);
    // The keys are compared in order, so runs are alike only if their facts also came in the same
    // order. If runs 0 and 2 agree and 1 differs, the groups are {0, 2} and {1}.
    Alike shared{each.result.outcome, cases[run].outcome, cases[run].result.has_value(),
                 std::move(keys)};
    const auto same = std::find_if(alike.begin(), alike.end(),
                                   [&shared](const auto& group) { return group.first == shared; });
    if (same == alike.end())
      alike.emplace_back(std::move(shared), std::vector<std::size_t>{run});
    else
      same->second.push_back(run);
  }
  // A stable sort keeps causes of one kind in the order in which they were found.
  std::stable_sort(found.causes.begin(), found.causes.end(),
                   [](const Cause& a, const Cause& b) { return a.kind < b.kind; });
  for (auto& group : alike) found.failed_alike.push_back(std::move(group.second));
  return found;
}

}  // namespace grade
