// Feedback files: where each goes, and writing it without touching one that is there.
#include "grade/feedback.h"

#include <fstream>
#include <system_error>

#include "grade/picture.h"
#include "grade/wording.h"

namespace grade {

std::filesystem::path feedback_file(const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::path below;
  for (const auto& part : std::filesystem::path(name).lexically_normal().relative_path()) {
    if (part == ".." || part.empty() || part == ".") {
      if (part == "..") below /= "parent";
      continue;
    }
    below /= part;
  }
  if (below.empty()) below = "this";
  below += ".txt";
  return folder / below;
}

std::filesystem::path picture_file(const std::filesystem::path& folder, const std::string& name,
                                   std::size_t case_number) {
  std::filesystem::path file = feedback_file(folder, name);
  file.replace_extension(".case" + std::to_string(case_number) + ".svg");
  return file;
}

std::string write_feedback(const std::filesystem::path& file, const std::string& text) {
  std::error_code error;
  if (std::filesystem::exists(file, error))
    return file.generic_string() + ": the file is there already, and is not written over";
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return "cannot make " + file.parent_path().generic_string() + ": " + error.message();
  std::ofstream out(file, std::ios::binary);
  out << text;
  out.close();
  if (!out) return "cannot write " + file.generic_string();
  return {};
}

std::vector<std::string> give_feedback(const std::filesystem::path& folder, const Report& report,
                                       const GradedMachine& graded, const std::vector<Case>& cases,
                                       const Run::Bounds& bounds) {
  const PreparedMachine& machine = *graded.machine;
  const auto pictured = [&](std::size_t run) {
    return picture_file(folder, machine.name(), run + 1).filename().string();
  };
  const std::string problem =
      write_feedback(feedback_file(folder, machine.name()), report.feedback(graded, pictured));
  if (!problem.empty()) return {problem};
  std::vector<std::string> problems;
  if (machine.not_run() || cases.empty()) return problems;
  for (std::size_t run = 0; run < graded.runs.size(); ++run) {
    if (graded.runs[run].passed) continue;
    const std::string title = run_title(machine.name(), run + 1, cases[run].input);
    const std::string drawn = write_feedback(picture_file(folder, machine.name(), run + 1),
                                             picture(machine, cases[run].input, title, bounds));
    if (!drawn.empty()) problems.push_back(drawn);
  }
  return problems;
}

}  // namespace grade
