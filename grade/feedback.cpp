// Feedback files: where each goes, and writing it without touching one that is there.
#include "grade/feedback.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "console/files.h"
#include "grade/causes.h"
#include "grade/picture.h"
#include "grade/trace.h"
#include "grade/wording.h"

namespace grade {

namespace {

// The words that stand for a part of a path that names no folder of its own.
constexpr std::array<std::string_view, 3> kStandIns = {"parent", "this", "root"};
constexpr std::string_view kDrive = "drive ";

// Whether a folder's or file's own name would read as a stand-in: it gets one more "_".
bool reads_as_a_stand_in(std::string_view name) {
  while (!name.empty() && name.back() == '_') name.remove_suffix(1);
  // Trailing "_" were dropped from the local view first, so a name that already ends in one still
  // gets another: "parent" becomes "parent_" and "parent_" becomes "parent__", and the two stay
  // apart. A name shorter than the prefix simply compares unequal.
  return name.substr(0, kDrive.size()) == kDrive ||
         std::find(kStandIns.begin(), kStandIns.end(), name) != kStandIns.end();
}

// Whether a folder's own name would read as a file of feedback, "ann.txt" or "ann.case3.svg": it
// gets one more "_", so that the folder of one machine is never the file of another.
bool reads_as_a_file(std::string_view name) {
  while (!name.empty() && name.back() == '_') name.remove_suffix(1);
  // As above, "_" at the end is ignored, so the folders "ann.txt" and "ann.txt_" become "ann.txt_"
  // and "ann.txt__".
  const auto ends_with = [name](std::string_view end) {
    return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
  };
  return ends_with(".txt") || ends_with(".svg");
}

// "C:" as "drive C": the letters and digits of a root name.
std::string drive_of(const std::filesystem::path& root_name) {
  std::string drive(kDrive);
  // The cast keeps bytes above 127 within the range that isalnum is defined for.
  for (const char byte : root_name.string())
    if (std::isalnum(static_cast<unsigned char>(byte)) != 0) drive.push_back(byte);
  return drive;
}

}  // namespace

// Built from the text of the name alone, part by part. For example "../parent/a.svg/ann" gives the
// parts "parent", "parent_", "a.svg" and "ann", and so the file "parent/parent_/a.svg_/ann.txt".
std::filesystem::path feedback_file(const std::string& name) {
  // Normalising first lets spellings of one path meet: "./b" and "a/../b" are both "b". It does
  // not look at the disk, so links are not resolved.
  const std::filesystem::path path = std::filesystem::path(name).lexically_normal();
  std::filesystem::path below;
  if (path.has_root_directory()) below /= "root";
  if (path.has_root_name()) below /= drive_of(path.root_name());
  std::vector<std::filesystem::path> parts;
  for (const auto& part : path.relative_path()) {
    if (part == "..") {
      parts.emplace_back("parent");
    } else if (!part.empty() && part != ".") {
      std::filesystem::path own = part;
      if (reads_as_a_stand_in(part.string())) own += "_";
      parts.push_back(own);
    }
  }
  // The last part is left out: it gets ".txt" below, so a machine called "ann.txt" has the file
  // "ann.txt.txt" and needs no "_".
  for (std::size_t folder = 0; folder + 1 < parts.size(); ++folder) {
    if (reads_as_a_file(parts[folder].string())) parts[folder] += "_";
    below /= parts[folder];
  }
  if (!parts.empty()) below /= parts.back();
  // Nothing is left for "." or an empty name. "/" does not come here, as it already has "root" and
  // becomes "root.txt".
  if (below.empty()) below = "this";
  // Appended, not put in place of an extension, so that "ann.v1" and "ann.v2" keep files of their
  // own.
  below += ".txt";
  return below;
}

std::filesystem::path picture_file(const std::string& name, std::size_t case_number) {
  std::filesystem::path file = feedback_file(name);
  // Only the ".txt" that feedback_file added is replaced: "ann.v2" and case 3 give
  // "ann.v2.case3.svg".
  file.replace_extension(".case" + std::to_string(case_number) + ".svg");
  return file;
}

namespace {

// A path below the folder, as the folder is shown.
std::string shown_path(const std::filesystem::path& at, const std::filesystem::path& folder,
                       const std::filesystem::path& shown) {
  // With the folder "/tmp/out" shown as "out", "/tmp/out/students/ann.txt" is told as
  // "out/students/ann.txt". The folder itself comes out as "." below and is told as "out".
  if (folder == shown) return at.generic_string();
  const std::filesystem::path below = at.lexically_relative(folder);
  return (below == "." ? shown : (shown / below).lexically_normal()).generic_string();
}

}  // namespace

std::string write_feedback(const std::filesystem::path& folder, const std::filesystem::path& shown,
                           const std::filesystem::path& file, const std::string& text,
                           bool replace) {
  const auto failed = console::platform::write_whole_file(folder, file, text, replace);
  if (!failed) return {};
  const std::string at = shown_path(failed->at, folder, shown);
  if (failed->there_already) return at + ": the file is there already, and is not written over";
  return "cannot write " + at + ": " + failed->reason;
}

std::vector<std::string> give_feedback(const std::filesystem::path& folder,
                                       const std::filesystem::path& shown, const Report& report,
                                       const std::vector<Case>& cases, const GradedMachine& graded,
                                       const Run::Bounds& bounds, bool replace) {
  const PreparedMachine& machine = *graded.machine;
  // The name without its folder is enough, since the pictures lie beside the feedback file. Runs
  // count from 0, cases from 1.
  const auto pictured = [&](std::size_t run) {
    return picture_file(machine.name(), run + 1).filename().string();
  };
  const Causes causes = causes_of(graded, cases, Audience::kStudent);
  std::vector<std::string> steps;
  if (!causes.failed_alike.empty()) {
    // The steps told are those of the first run in the first group that failed alike, and no more
    // than that run made. With no such group the list stays empty.
    const std::size_t first = causes.failed_alike.front().front();
    steps = first_steps(machine, cases[first].input, bounds,
                        std::min(kStepsInFeedback, graded.runs[first].result.steps));
  }
  const std::filesystem::path file = feedback_file(machine.name());
  const std::string problem =
      write_feedback(folder, shown, file, report.feedback(graded, pictured, steps), replace);
  // Without its text the machine gets no pictures, and none of its old ones is removed. A picture
  // that fails further down is only noted, and the others are still drawn.
  if (!problem.empty()) return {problem};
  std::vector<std::string> problems;
  std::set<std::string> drawn;
  for (const std::size_t run : pictured_runs(graded, cases)) {
    // Noted before the writing, so that a picture that could not be written over is not then
    // removed as a stale one.
    drawn.insert(pictured(run));
    const std::string failed = write_feedback(
        folder, shown, picture_file(machine.name(), run + 1),
        picture(machine, cases[run].input, run_title(machine.name(), run + 1, cases[run].input),
                bounds, &graded.runs[run].result),
        replace);
    if (!failed.empty()) problems.push_back(failed);
  }
  if (replace) {
    // The pictures of cases that failed in an earlier run and pass now, or are not drawn now.
    const std::string stem = file.stem().string() + ".case";
    // For the machine "ann" the stem is "ann.case", and only digits may stand between it and
    // ".svg". "ann.case12.svg" is stale unless just drawn; "ann.case.svg" has no number and is
    // kept, and so is "ann.case1.case2.svg", a picture of the machine "ann.case1".
    const auto stale = [&](std::string_view name) {
      if (name.size() <= stem.size() + 4 || name.substr(0, stem.size()) != stem ||
          name.substr(name.size() - 4) != ".svg" || drawn.contains(std::string(name)))
        return false;
      const std::string_view number = name.substr(stem.size(), name.size() - stem.size() - 4);
      return std::all_of(number.begin(), number.end(), [](char digit) {
        return std::isdigit(static_cast<unsigned char>(digit));
      });
    };
    if (const auto failed =
            console::platform::remove_files_below(folder, file.parent_path(), stale))
      problems.push_back("cannot remove " + shown_path(failed->at, folder, shown) + ": " +
                         failed->reason);
  }
  return problems;
}

std::vector<std::size_t> pictured_runs(const GradedMachine& graded,
                                       const std::vector<Case>& cases) {
  // Grouped for the same audience as in give_feedback, so the pictures match the groups there.
  // Each group must hold a run, as its front is taken.
  const std::vector<std::vector<std::size_t>> groups =
      causes_of(graded, cases, Audience::kStudent).failed_alike;
  std::vector<std::size_t> runs(groups.size());
  std::transform(groups.begin(), groups.end(), runs.begin(),
                 [](const std::vector<std::size_t>& group) { return group.front(); });
  return runs;
}

std::vector<std::string> FeedbackWriter::add(const GradedMachine& graded) {
  const Setting& setting = setting_;
  // The graded machine is copied, as the thread may outlast the caller's reference. The setting is
  // only referred to: writing_ is declared after setting_ and so destroyed first, and its futures
  // from std::async wait for their threads while the setting still stands. The report and the
  // cases are pointers, and must outlive the writing too.
  auto write = [&setting, graded] {
    return give_feedback(setting.folder, setting.shown, *setting.report, *setting.cases, graded,
                         setting.bounds, setting.replace);
  };
  // Waited for but not taken: the earlier machine's problems stay in its future, to be given in
  // their turn.
  const std::filesystem::path file = feedback_file(graded.machine->name());
  for (const Writing& earlier : writing_)
    if (earlier.file == file) earlier.problems.wait();
  std::future<std::vector<std::string>> future;
  try {
    // start_threads has to call the function before it returns, because the future is stored right
    // after. A std::system_error from std::async has to come through it to reach the catch below.
    setting.start_threads([&] { future = std::async(std::launch::async, write); });
  } catch (const std::system_error&) {
    // Under a limit on threads: written here, at once.
    std::promise<std::vector<std::string>> now;
    // A future that is ready from the start lets this machine queue like the others, so its
    // problems keep their place in the order.
    now.set_value(write());
    future = now.get_future();
  }
  writing_.push_back({file, std::move(future)});
  std::vector<std::string> problems = written(false);
  while (writing_.size() > setting.at_once) {
    std::vector<std::string> more = writing_.front().problems.get();
    writing_.pop_front();
    problems.insert(problems.end(), more.begin(), more.end());
  }
  return problems;
}

std::vector<std::string> FeedbackWriter::finish() { return written(true); }

// The problems of the machines written, in order, up to the first still being written; or all.
std::vector<std::string> FeedbackWriter::written(bool wait_for_all) {
  std::vector<std::string> problems;
  // A wait of zero seconds only asks whether the front machine is done. One that finished behind a
  // slower one stays queued, which keeps the problems in the order of the machines.
  while (!writing_.empty() &&
         (wait_for_all || writing_.front().problems.wait_for(std::chrono::seconds(0)) ==
                              std::future_status::ready)) {
    std::vector<std::string> more = writing_.front().problems.get();
    writing_.pop_front();
    problems.insert(problems.end(), more.begin(), more.end());
  }
  return problems;
}

}  // namespace grade
