// Feedback files: where each goes, and writing it without touching one that is there.
#include "grade/feedback.h"

#include <fstream>
#include <system_error>

namespace grade {

// Normalizing first folds "a/../b" into "b", so ".." is left only at the front, and dropping the
// root keeps an absolute name below the folder: "/x/ann/" gives x/ann.txt.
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
  // Appended rather than replacing an extension, so "ann.v2" becomes "ann.v2.txt" and stays apart
  // from "ann".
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
  // Closing flushes what is still buffered, so a write that fails only then, as on a full disk, is
  // seen by the test below.
  out.close();
  if (!out) return "cannot write " + file.generic_string();
  return {};
}

}  // namespace grade
