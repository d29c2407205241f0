// The feedback a teacher hands back: one plain-text file per machine, in a folder of its own.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "grade/report.h"

namespace grade {

// Where the machine of that name gets its feedback in the folder: its path below the folder, so
// that machines of the same name in different folders get files of their own ("students/ann" gets
// "students/ann.txt"; ".." is written "parent", and "." alone "this").
std::filesystem::path feedback_file(const std::filesystem::path& folder, const std::string& name);

// Beside it, the picture of the machine's run on a case (by its number from 1):
// "students/ann.case3.svg".
std::filesystem::path picture_file(const std::filesystem::path& folder, const std::string& name,
                                   std::size_t case_number);

// Writes the text into a new file at that path, its folders made as needed. A file that is there
// when it looks is not written over; one made between the look and the write would be. Gives what
// went wrong, or nothing.
std::string write_feedback(const std::filesystem::path& file, const std::string& text);

// The machine's feedback file in the folder, and beside it a picture of each failing case's run,
// up to the bounds. Gives what went wrong, a line each.
std::vector<std::string> give_feedback(const std::filesystem::path& folder, const Report& report,
                                       const GradedMachine& graded, const std::vector<Case>& cases,
                                       const Run::Bounds& bounds);

}  // namespace grade
