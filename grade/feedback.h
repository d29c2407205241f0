// The feedback a teacher hands back: one plain-text file per machine, in a folder of its own.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "grade/report.h"
#include "grade/runs.h"

namespace grade {

// Where the machine of that name gets its feedback, below the folder: its path, so that machines
// of the same name in different folders get files of their own ("students/ann" gets
// "students/ann.txt"). No two paths share a file, and none leads out of the folder: ".." is
// written "parent", "." alone "this", an absolute path begins with "root" (and on Windows its
// drive "drive C"), and a folder or file whose own name would read as one of those gets a "_"
// after it ("parent" is written "parent_"), as does a folder whose name would read as a file of
// feedback ("ann.txt/bob" gets "ann.txt_/bob.txt", apart from the file of "ann").
std::filesystem::path feedback_file(const std::string& name);

// Beside it, the picture of the machine's run on a case (by its number from 1):
// "students/ann.case3.svg".
std::filesystem::path picture_file(const std::string& name, std::size_t case_number);

// Writes the text as the file at that path below the folder, whole or not at all, its folders made
// as needed and no link below the folder followed. A file already there is written over only where
// replace is set. Gives what went wrong, or nothing.
// The folder is named as shown in what is said.
std::string write_feedback(const std::filesystem::path& folder, const std::filesystem::path& shown,
                           const std::filesystem::path& file, const std::string& text,
                           bool replace);

// The machine's feedback file in the folder, and beside it a picture of the first run of each
// group of cases that failed alike, drawn up to the bounds. Where replace is set, files there are
// written over and the machine's other pictures of cases are removed. Gives what went wrong, a
// line each.
// The folder is named as shown in what is said.
std::vector<std::string> give_feedback(const std::filesystem::path& folder,
                                       const std::filesystem::path& shown, const Report& report,
                                       const std::vector<Case>& cases, const GradedMachine& graded,
                                       const Run::Bounds& bounds, bool replace);

// The runs whose pictures give_feedback draws, by their numbers from 0: the first of each group of
// cases that failed alike, never a hidden case.
std::vector<std::size_t> pictured_runs(const GradedMachine& graded, const std::vector<Case>& cases);

// The machines' feedback, written beside the grading on threads of its own: drawing a machine's
// pictures takes about as long as its runs, and the next machines run meanwhile. At most
// `at_once` machines are written at once; each machine's problems come back in the order of the
// machines, once it is written; a machine whose file is another's (the same machine named twice)
// is written only after it, as one after the other. The threads are started by start_threads, which
// keeps the termination signals from them; where no thread starts, the machine is written at once.
class FeedbackWriter {
 public:
  struct Setting {
    std::filesystem::path folder;
    std::filesystem::path shown;  // the folder as named on the command line
    const Report* report;
    const std::vector<Case>* cases;
    Run::Bounds bounds;
    bool replace;
    std::size_t at_once;
    std::function<void(const std::function<void()>& start)> start_threads;
  };
  explicit FeedbackWriter(Setting setting) : setting_(std::move(setting)) {}
  FeedbackWriter(const FeedbackWriter&) = delete;
  FeedbackWriter& operator=(const FeedbackWriter&) = delete;
  // Waits for the machines still being written, their problems left unsaid.
  ~FeedbackWriter() = default;

  // Starts on the machine's feedback, once fewer than at_once are being written; gives the
  // problems of the machines written by then.
  std::vector<std::string> add(const GradedMachine& graded);
  // Waits for every machine's feedback; gives the problems not given yet.
  std::vector<std::string> finish();

 private:
  std::vector<std::string> written(bool wait_for_all);

  struct Writing {
    std::filesystem::path file;
    std::future<std::vector<std::string>> problems;
  };
  Setting setting_;
  std::deque<Writing> writing_;
};

}  // namespace grade
