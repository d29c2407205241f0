// Who each machine is in a gradebook: the name of its folder ("students/ann" is "ann", as is
// "students/ann/src.txt"), or the student a roster names for that name, one a line:
//
//     "ann" => "ann.smith@school.edu"
//
// both quoted as the cases are; empty lines and "//" comments are skipped.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace grade {

// The name that stands for the machine's student: its folder's, the folder's that holds its
// src.txt, or else its command file's own ("rewrite.txt").
std::string folder_name(const std::string& machine);

class Roster {
 public:
  // None: every student is named by the folder.
  Roster() = default;
  // Throws UsageError for a file that cannot be read or a line that is not a folder and a student,
  // as FILE:LINE: what is wrong, and for a folder named twice.
  static Roster read(const std::string& path);

  // The student the roster names for the machine's folder; none where it names none.
  std::optional<std::string> named(const std::string& machine) const;
  // That student, or the folder's name where the roster names none (or there is no roster).
  std::string student(const std::string& machine) const;

 private:
  std::map<std::string, std::string> students_;
};

}  // namespace grade
