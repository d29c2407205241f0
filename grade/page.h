// The page for the class: one self-contained HTML file with a grid of machines by cases, the most
// common causes of failing counted over the class, and the copies found. Laid out from the graded
// machines as they come, written whole once the last is graded.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "grade/cases.h"
#include "grade/causes.h"
#include "grade/copies.h"
#include "grade/verdicts.h"

namespace grade {

class Page {
 public:
  // The cases (none: each machine on its own tape); the page's file, and the folder of feedback
  // files where there is one, for the links from the page to them.
  Page(const std::vector<Case>& cases, const std::string& file,
       const std::optional<std::string>& feedback);

  // One machine's row, with links to the pictures that its feedback draws.
  void add(const GradedMachine& graded);
  // The whole page.
  std::string finish(const Tally& tally, const CopyGroups& copies) const;

 private:
  // The link from the page to that file below the feedback folder; none without one.
  std::optional<std::string> link_to(const std::string& below) const;
  std::string cell(const GradedMachine& graded, std::size_t run, bool pictured) const;
  void count_causes(const GradedMachine& graded);
  std::string causes_section() const;
  std::string grid_section() const;

  const std::vector<Case>& cases_;
  std::string folder_;                   // the page's, absolute
  std::optional<std::string> feedback_;  // absolute
  std::string rows_;
  std::size_t machines_ = 0;
  // By cause: how many machines have a run that failed by it, and how many runs did.
  std::array<std::size_t, kCauseKinds> machines_with_{};
  std::array<std::size_t, kCauseKinds> runs_with_{};
};

}  // namespace grade
