// A picture of a run, the space-time diagram: a row a step from the top, a column a cell from the
// left end, a colour a letter (the blank white), the head's cell outlined, the states in a band at
// the right (drawing.h says the rest). One self-contained SVG file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "grade/prepared_machine.h"

namespace grade {

// Beyond these, rows (steps) and columns (cells) are sampled evenly, and the picture says so. A
// file then stays under 7 MB whatever the run: at most 400,000 rectangles of up to 16 bytes, plus
// the legend of at most 256 letters and 1,000 states named, a line for the head in each row, the
// states' band and labels (6.2 MB with no two cells side by side alike); letters are written in
// cells only where those are at least 10 pixels each way, so in at most 24,000.
inline constexpr std::size_t kMostRows = 1000;
inline constexpr std::size_t kMostColumns = 400;

// The run of the machine on that tape (none: its own), titled as given, up to the bounds. Where
// how the run ends is known already (a graded run's result), it is not found again.
std::string picture(const PreparedMachine& machine, const std::optional<std::string>& input,
                    const std::string& title, const Run::Bounds& bounds,
                    const RunResult* ended = nullptr);

}  // namespace grade
