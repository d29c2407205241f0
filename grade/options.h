// turing-grade's command line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "machine/run.h"

namespace grade {

enum class Format { kTable, kTsv, kCsv, kGradebook, kTap, kXlsx, kGradescope, kJunit, kCopies };

// How an autograder's results show a hidden case's test to the student: only once the grades are
// published, or never.
enum class HiddenAs { kAfterPublished, kHidden };

// The bounds that keep a machine that never halts from holding a grading run for long.
inline constexpr std::size_t kDefaultSteps = 100'000'000;
inline constexpr std::size_t kDefaultCells = 10'000'000;

// Far more threads than any machine has processors, and few enough that their stacks and the
// results they may hold stay small.
inline constexpr std::size_t kMostJobs = 1024;

struct Options {
  std::vector<std::string> machines;
  std::vector<std::string> machine_lists;  // files that name more machines, one a line; "-": stdin
  std::optional<std::string> cases;
  std::optional<std::string> feedback;  // the folder for the feedback files
  std::optional<std::string> roster;    // the file that names each folder's student
  std::optional<std::size_t> trace;     // the case to show step by step; 0: the machine's own tape
  std::optional<std::string> picture;   // the file to draw that run into instead
  std::optional<std::string> html;      // the file of the page for the class
  bool steps_given = false;
  bool force = false;  // feedback files and pictures written over, stale pictures removed
  Format format = Format::kTable;
  HiddenAs hidden_as = HiddenAs::kAfterPublished;
  Run::Bounds bounds{kDefaultSteps, kDefaultCells};
  std::size_t jobs = 0;  // 0: as many as there are processors
  bool help = false;
  bool version = false;
};

// The options and machines of the arguments (without the program's name); throws UsageError for
// arguments that cannot be used.
Options parse_options(const std::vector<std::string>& arguments);

// The machines named on the command line, then those of each list; throws UsageError for a list
// that cannot be read, and where none is named at all.
std::vector<std::string> machines_named(const Options& options);

// What --help prints.
std::string help_text();

}  // namespace grade
