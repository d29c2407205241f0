// What a picture of a run holds, the rows that the run recorded and what the machine names, and its
// one SVG document: the cells with their letters, the steps numbered, the states named, the end
// marked.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grade {

// One row: the tape's cells as sampled, where the head is among them, the state, as the machine's
// commands spell it (a name is never copied, however long), and the step after which it stands
// (0: before the first).
struct Row {
  std::string cells;
  std::size_t head;
  std::string_view state;
  std::size_t step;
};

// Where a stuck run ended: the letter under the head (the state is the last row's).
struct Stuck {
  char letter;
};

struct Drawing {
  std::vector<Row> rows;
  std::size_t every_step;
  std::size_t every_cell;
  std::string letters;                   // every letter the commands or the rows name, no blank
  std::vector<std::string_view> states;  // every state of the machine, in the commands' order
  std::optional<Stuck> stuck;
  std::optional<std::size_t> proof;  // the step at which a loop was proven, where drawn past it
};

// The picture as one SVG document, with that title.
std::string svg(const Drawing& drawing, std::string_view title);

}  // namespace grade
