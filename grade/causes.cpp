// The causes of failing runs, gathered from the facts of their notes and hints.
#include "grade/causes.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "grade/hidden.h"

namespace grade {

namespace {

CauseKind kind_of(NoteKind kind) {
  switch (kind) {
    case NoteKind::kFile:
      return CauseKind::kFile;
    case NoteKind::kNoHalt:
      return CauseKind::kNoHalt;
    case NoteKind::kStuck:
      return CauseKind::kStuck;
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
    case HintKind::kStood:
      break;
  }
  return CauseKind::kStood;
}

using Key = std::pair<CauseKind, std::string>;

// The run is one more of the cause of that key, or the first of a new one.
void add(std::vector<Cause>& causes, std::vector<Key>& keys, Key key, std::string line,
         std::size_t run) {
  keys.push_back(key);
  const auto same = std::find_if(causes.begin(), causes.end(), [&key](const Cause& cause) {
    return cause.kind == key.first && cause.apart == key.second;
  });
  if (same == causes.end()) {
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
      return runs.size() > 1;
    default:
      return false;
  }
}

Causes causes_of(const GradedMachine& graded, const std::vector<Case>& cases, Audience audience) {
  Causes found;
  const PreparedMachine& machine = *graded.machine;
  if (graded.all_passed() || cases.empty() || machine.not_run()) return found;
  const auto& facts = machine.note_facts();
  bool no_halt = false;
  for (std::size_t note = 0; note < facts.size(); ++note) {
    const CauseKind kind = kind_of(facts[note].kind);
    if (kind != CauseKind::kFile && kind != CauseKind::kNoHalt) continue;
    no_halt = no_halt || kind == CauseKind::kNoHalt;
    found.causes.push_back({kind, facts[note].apart, machine.notes()[note], {}});
    found.notes_told.push_back(note);
  }
  std::vector<std::pair<Alike, std::vector<std::size_t>>> alike;
  for (std::size_t run = 0; run < graded.runs.size(); ++run) {
    const GradedRun& each = graded.runs[run];
    if (each.passed) continue;
    if (audience == Audience::kStudent && !shown_whole(&cases[run])) {
      found.hidden_failed.push_back(run);
      continue;
    }
    std::vector<Key> keys;
    for (HintSaid& hint : hints_said(each.hints, each.result))
      add(found.causes, keys, {kind_of(hint.kind), std::move(hint.apart)}, std::move(hint.line),
          run);
    for (std::size_t reason = 0; reason < each.result.reasons.size(); ++reason) {
      const NoteFacts& fact = each.result.reason_facts[reason];
      const CauseKind kind = kind_of(fact.kind);
      if (no_halt && (kind == CauseKind::kNeverHalts || kind == CauseKind::kLongRun)) continue;
      add(found.causes, keys, {kind, fact.apart}, each.result.reasons[reason], run);
    }
    Alike shared{each.result.outcome, cases[run].outcome, cases[run].result.has_value(),
                 std::move(keys)};
    const auto same = std::find_if(alike.begin(), alike.end(),
                                   [&shared](const auto& group) { return group.first == shared; });
    if (same == alike.end())
      alike.emplace_back(std::move(shared), std::vector<std::size_t>{run});
    else
      same->second.push_back(run);
  }
  std::stable_sort(found.causes.begin(), found.causes.end(),
                   [](const Cause& a, const Cause& b) { return a.kind < b.kind; });
  for (auto& group : alike) found.failed_alike.push_back(std::move(group.second));
  return found;
}

}  // namespace grade
