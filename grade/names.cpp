// The folder that every machine is below.
#include "grade/names.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <system_error>

namespace grade {

namespace {

// The path without "." parts, ".." folded where it can be, and no "/" at the end.
std::filesystem::path normal(const std::string& name) {
  std::filesystem::path path = std::filesystem::path(name).lexically_normal();
  if (!path.has_filename() && path.has_parent_path() && path != path.root_path())
    path = path.parent_path();
  return path;
}

// The folder the machine's folder is in: for "students/bob" and "students/bob/src.txt" alike,
// "students". A path that is not there names a folder.
std::filesystem::path holder_of(const std::filesystem::path& path) {
  std::error_code error;
  const bool a_file =
      std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error);
  return (a_file ? path.parent_path() : path).parent_path();
}

// The first parts that both paths have, none of them "..".
std::filesystem::path common(const std::filesystem::path& one, const std::filesystem::path& other) {
  std::filesystem::path shared;
  for (auto a = one.begin(), b = other.begin();
       a != one.end() && b != other.end() && *a == *b && *a != ".."; ++a, ++b)
    shared /= *a;
  return shared;
}

}  // namespace

CommonFolder common_folder(const std::vector<std::string>& machines) {
  CommonFolder found{{}, machines};
  // One machine is named as given.
  if (machines.size() < 2) return found;
  std::vector<std::filesystem::path> paths;
  std::transform(machines.begin(), machines.end(), std::back_inserter(paths), normal);
  const std::filesystem::path folder =
      std::accumulate(paths.begin(), paths.end(), holder_of(paths.front()),
                      [](const std::filesystem::path& shared, const std::filesystem::path& path) {
                        return common(shared, holder_of(path));
                      });
  // A root alone ("/" or "C:\") is no folder to work in: the names keep it.
  if (folder.empty() || folder == folder.root_path()) return found;
  found.folder = folder;
  for (std::size_t machine = 0; machine < paths.size(); ++machine)
    found.names[machine] = paths[machine].lexically_relative(folder).generic_string();
  return found;
}

}  // namespace grade
