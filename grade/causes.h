// Why a machine's runs failed, as facts gathered once for every view for people: each cause once,
// with the runs it is about, the most telling first; and the failing runs grouped where they failed
// alike. Causes of one kind that differ only in a run's numbers or its tape are one cause.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "grade/cases.h"
#include "grade/cause_kinds.h"
#include "grade/verdicts.h"

namespace grade {

struct Cause {
  CauseKind kind;
  std::string apart;  // what tells it from another cause of its kind
  std::string line;   // the note or hint that says it, for its first run
  // The runs it is about, by their numbers from 0; none for a note on the machine before its run.
  std::vector<std::size_t> runs;

  // Whether the line holds numbers or a tape of its first run that its other runs differ in.
  bool varies() const;
};

struct Causes {
  std::vector<Cause> causes;
  // The machine's notes before its run that are told among the causes, by their place in notes().
  std::vector<std::size_t> notes_told;
  // The failing runs, grouped where they ended alike, as their cases expected alike, and for the
  // same causes; in the order of their first runs.
  std::vector<std::vector<std::size_t>> failed_alike;
  // For a student, the failing runs on hidden cases, told apart from the causes and the groups.
  std::vector<std::size_t> hidden_failed;
};

// Who the causes are for: a teacher sees why every case failed; a student never sees a hidden
// case's tape, its result or why it failed.
enum class Audience { kTeacher, kStudent };

// The causes of the machine's failing runs on the cases; none where every run passed. Where no
// command halts, that note stands for the proofs that runs never halt and for runs that go on.
Causes causes_of(const GradedMachine& graded, const std::vector<Case>& cases,
                 Audience audience = Audience::kTeacher);

}  // namespace grade
