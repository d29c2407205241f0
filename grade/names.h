// Machines as a teacher names them, often by long paths that share their first folders: each is
// named by the part of its path below the folder that holds them all ("s014", not
// "/home/t/2026/a1/students/s014"), in its notes, its rows and its feedback file's place.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace grade {

struct CommonFolder {
  // The folder that holds every machine's folder; empty where they share none.
  std::filesystem::path folder;
  // Each machine's path below it, in order; the names as given where there is no such folder.
  std::vector<std::string> names;
};

// A machine's folder is its path, or for a command file the folder that holds it; the common
// folder is the longest that every machine's folder is below, never a root alone, and only for two
// machines or more.
CommonFolder common_folder(const std::vector<std::string>& machines);

}  // namespace grade
