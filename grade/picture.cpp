// Drawing a run: the rows are recorded while it runs again (every k-th step where it is long), then
// each letter's cells of all rows become one path, runs of a letter in a row one rectangle each.
#include "grade/picture.h"

#include <algorithm>
#include <map>
#include <vector>

#include "diagnostics/notes.h"
#include "diagnostics/quoting.h"
#include "grade/wording.h"
#include "machine/fields.h"
#include "machine/step.h"

namespace grade {

namespace {

// One row: the tape's cells as sampled, where the head is among them, and the state, as the
// machine's commands spell it (a name is never copied, however long).
struct Row {
  std::string cells;
  std::size_t head;
  std::string_view state;
};

// What the picture holds: its rows, and every how many steps and cells they are.
struct Drawing {
  std::vector<Row> rows;
  std::size_t every_step;
  std::size_t every_cell;
};

// The cells take about this many pixels each way, a cell at least kSmallest wide and at most
// kLargest (cells are square where they can be); the state marks stand in the margin.
constexpr std::size_t kWidth = 800;
constexpr std::size_t kHeight = 3000;
constexpr std::size_t kSmallest = 2;
constexpr std::size_t kLargest = 24;
// A loop proven early is drawn for at least this many steps past its proof.
constexpr std::size_t kShortestLoopShown = 16;
constexpr int kMargin = 12;
constexpr int kTextLine = 18;

std::size_t every(std::size_t count, std::size_t most) { return (count + most - 1) / most; }

Row row_of(std::string_view tape, std::size_t head, std::string_view state, std::size_t columns,
           std::size_t every_cell) {
  Row row{std::string(columns, step::kBlank), head / every_cell, state};
  for (std::size_t column = 0; column < columns && column * every_cell < tape.size(); ++column)
    row.cells[column] = tape[column * every_cell];
  return row;
}

// The letters in the order the commands name them, then any other that the picture holds.
std::string letters_of(const CommandList& commands, const std::vector<Row>& rows) {
  std::string letters;
  const auto add = [&letters](char letter) {
    if (letter != step::kBlank && letters.find(letter) == std::string::npos)
      letters.push_back(letter);
  };
  for (const std::string_view command : commands) {
    const fields::Fields split = fields::split(command).fields;
    add(split[fields::kReadLetter].front());
    const char action = split[fields::kWriteLetter].front();
    if (!step::moves(action) && action != step::kHalt) add(action);
  }
  for (const Row& row : rows) std::for_each(row.cells.begin(), row.cells.end(), add);
  return letters;
}

// A colour for each of a list, as far apart in hue as can be.
std::string colour(std::size_t index) {
  const std::size_t hue = (index * 137 + 200) % 360;  // the golden angle, in degrees
  const std::size_t light = 40 + (index / 7 % 3) * 12;
  return "hsl(" + std::to_string(hue) + ",65%," + std::to_string(light) + "%)";
}

// Text for an SVG document: &, < and > escaped. The text holds only bytes that show (a machine's
// name comes as a field, a tape in quotes), so no byte that XML forbids.
std::string xml_text(std::string_view text) {
  std::string escaped;
  for (const char byte : text) {
    if (byte == '&') {
      escaped += "&amp;";
    } else if (byte == '<') {
      escaped += "&lt;";
    } else if (byte == '>') {
      escaped += "&gt;";
    } else {
      escaped.push_back(byte);
    }
  }
  return escaped;
}

// "every 50th step", or nothing for every step.
std::string sampled(std::size_t each, std::string_view what) {
  if (each == 1) return {};
  const std::size_t last = each % 100 / 10 == 1 ? 0 : each % 10;
  const std::string_view suffix = last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
  return ", every " + std::to_string(each) + std::string(suffix) + " " + std::string(what);
}

// A rectangle of cells as a path: "M3 7h2v1h-2z".
std::string cells_path(std::size_t column, std::size_t row, std::size_t width) {
  std::string path("M");
  path.append(std::to_string(column)).append(" ").append(std::to_string(row));
  path.append("h").append(std::to_string(width)).append("v1h-").append(std::to_string(width));
  return path.append("z");
}

// The layout: the picture is at least kLeastWidth wide; the legend stands above the cells, a
// heading at the left of each of its lines and kLettersALine letters or kStatesALine states on
// each, a swatch of kSwatch pixels before each name; the state marks are kMarkWidth wide.
constexpr int kLeastWidth = 680;
constexpr int kLegendLeft = 70;
constexpr std::size_t kLettersALine = 10;
constexpr int kLetterSpacing = 56;
constexpr std::size_t kStatesALine = 4;
constexpr int kStateSpacing = 160;
constexpr int kSwatch = 12;
constexpr int kMarkWidth = 8;
// A colour for a state: after those of the first letters, so that few are alike.
constexpr std::size_t kFirstStateColour = 3;
constexpr std::size_t kShownStateName = 16;

// A named swatch of the legend.
struct Swatch {
  std::string name;
  std::string colour;
};

// The states in the order the rows first show them.
std::vector<std::string_view> states_of(const std::vector<Row>& rows) {
  std::vector<std::string_view> states;
  for (const Row& row : rows)
    if (std::find(states.begin(), states.end(), row.state) == states.end())
      states.push_back(row.state);
  return states;
}

// One group of the legend at line y and below: its heading, then its swatches, per_line a line.
std::string legend(int& y, std::string_view heading, const std::vector<Swatch>& items,
                   std::size_t per_line, int spacing) {
  std::string text =
      R"(<text x="4" y=")" + std::to_string(y) + R"(">)" + std::string(heading) + "</text>\n";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0 && i % per_line == 0) y += kTextLine;
    const int x = kLegendLeft + static_cast<int>(i % per_line) * spacing;
    text += R"(<rect x=")" + std::to_string(x) + R"(" y=")" + std::to_string(y - kSwatch + 1) +
            R"(" width=")" + std::to_string(kSwatch) + R"(" height=")" + std::to_string(kSwatch) +
            R"(" fill=")" + items[i].colour + R"(" stroke="#888"/><text x=")" +
            std::to_string(x + kSwatch + 4) + R"(" y=")" + std::to_string(y) + R"(">)" +
            xml_text(items[i].name) + "</text>\n";
  }
  y += kTextLine;
  return text;
}

// The cells, cell_width by cell_height pixels each from the top at top: each letter's runs in every
// row as one path, and the head's cells outlined.
std::string cells(const Drawing& drawing, const std::string& letters, int top,
                  std::size_t cell_width, std::size_t cell_height) {
  std::string text = R"(<g transform="translate()" + std::to_string(kMargin) + " " +
                     std::to_string(top) + ") scale(" + std::to_string(cell_width) + " " +
                     std::to_string(cell_height) + ")\">\n";
  std::map<char, std::string> paths;
  std::string heads;
  for (std::size_t r = 0; r < drawing.rows.size(); ++r) {
    const std::string& row = drawing.rows[r].cells;
    for (std::size_t c = 0; c < row.size();) {
      std::size_t end = c + 1;
      while (end < row.size() && row[end] == row[c]) ++end;
      if (row[c] != step::kBlank) paths[row[c]] += cells_path(c, r, end - c);
      c = end;
    }
    heads += cells_path(drawing.rows[r].head, r, 1);
  }
  for (const auto& [letter, path] : paths)
    text += R"(<path fill=")" + colour(letters.find(letter)) + R"(" d=")" + path + "\"/>\n";
  text += R"(<path fill="none" stroke="black" stroke-width="1.5" )"
          R"(vector-effect="non-scaling-stroke" d=")" +
          heads + "\"/>\n";
  return text + "</g>\n";
}

// In the margin, a mark in the state's colour where the state changes.
std::string state_marks(const Drawing& drawing, const std::vector<std::string_view>& states,
                        int top, std::size_t cell_height) {
  std::map<std::string_view, std::string> marks;
  for (std::size_t r = 0; r < drawing.rows.size(); ++r) {
    const std::string_view state = drawing.rows[r].state;
    if (r == 0 || state != drawing.rows[r - 1].state) marks[state] += cells_path(0, r, 1);
  }
  std::string text = R"(<g transform="translate(2 )" + std::to_string(top) + ") scale(" +
                     std::to_string(kMarkWidth) + " " + std::to_string(cell_height) + ")\">\n";
  for (std::size_t i = 0; i < states.size(); ++i) {
    const auto mark = marks.find(states[i]);
    if (mark != marks.end())
      text +=
          R"(<path fill=")" + colour(i + kFirstStateColour) + R"(" d=")" + mark->second + "\"/>\n";
  }
  return text + "</g>\n";
}

std::string svg(const Drawing& drawing, const std::string& title, const CommandList& commands) {
  const std::string letters = letters_of(commands, drawing.rows);
  const std::vector<std::string_view> states = states_of(drawing.rows);
  const std::size_t columns = drawing.rows.front().cells.size();
  const std::size_t rows = drawing.rows.size();
  const std::size_t cell_width = std::clamp(kWidth / columns, kSmallest, kLargest);
  const std::size_t cell_height = std::clamp(kHeight / rows, std::size_t{1}, cell_width);
  // The title, the letters' and the states' lines, and half a line below them.
  const std::size_t legend_lines = 2 + (letters.size() + kLettersALine - 1) / kLettersALine +
                                   (states.size() + kStatesALine - 1) / kStatesALine;
  const int top = static_cast<int>(legend_lines) * kTextLine + kTextLine / 2;
  const int width =
      std::max(kLeastWidth, kMargin + static_cast<int>(columns * cell_width) + kMargin);
  const int height = top + static_cast<int>(rows * cell_height) + kMargin;

  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  text += R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + std::to_string(width) +
          R"(" height=")" + std::to_string(height) + R"(" viewBox="0 0 )" + std::to_string(width) +
          " " + std::to_string(height) + "\" font-family=\"sans-serif\" font-size=\"14\">\n";
  text += "<title>" + xml_text(title) + "</title>\n";
  text += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  text +=
      R"(<text x="4" y=")" + std::to_string(kTextLine) + R"(">)" + xml_text(title) + "</text>\n";
  std::vector<Swatch> letter_swatches = {{in_quotes(" "), "white"}};
  for (std::size_t i = 0; i < letters.size(); ++i)
    letter_swatches.push_back({in_quotes(std::string_view(&letters[i], 1)), colour(i)});
  std::vector<Swatch> state_swatches;
  for (std::size_t i = 0; i < states.size(); ++i)
    state_swatches.push_back(
        {in_quotes(states[i], kShownStateName), colour(i + kFirstStateColour)});
  int y = 2 * kTextLine;
  text += legend(y, "letters", letter_swatches, kLettersALine, kLetterSpacing);
  text += legend(y, "states", state_swatches, kStatesALine, kStateSpacing);
  text += cells(drawing, letters, top, cell_width, cell_height);
  text += state_marks(drawing, states, top, cell_height);
  return text + "</svg>\n";
}

}  // namespace

std::string picture(const PreparedMachine& machine, const std::optional<std::string>& input,
                    const std::string& title, const Run::Bounds& bounds) {
  // The run once without the picture, for how it ends; and where a proof ends it, once more past
  // the proof, for its length and its widest tape (a tape never shrinks). A loop proven after step
  // N takes at most N steps a round, so drawn to step 2N it shows a round past its proof, and not
  // the thousands of like rows that drawing it to the bound on steps would sample.
  const RunResult plain = machine.run(input, bounds);
  Run::Bounds drawn = bounds;
  drawn.past_proofs = true;
  if (plain.outcome == Outcome::kNever)
    drawn.steps =
        std::min(bounds.steps, std::max(2 * plain.steps, plain.steps + kShortestLoopShown));
  const RunResult whole = plain.outcome == Outcome::kNever ? machine.run(input, drawn) : plain;
  const std::size_t rows = whole.steps + 1;  // the tape before the first step, then after each
  Drawing drawing{{}, every(rows, kMostRows), every(whole.tape.size(), kMostColumns)};
  const std::size_t columns = every(whole.tape.size(), drawing.every_cell);
  const TuringMashine first = machine.on(input);
  drawing.rows.push_back(row_of(first.tape_cells(), first.head_cell(), fields::kStartState, columns,
                                drawing.every_cell));
  drawn.seen_every = drawing.every_step;
  drawn.seen_last = whole.steps;
  machine.watch(input, drawn, [&](const Run::Seen& seen) {
    if (seen.step % drawing.every_step == 0 || seen.step == whole.steps)
      drawing.rows.push_back(
          row_of(seen.tape, seen.head, seen.next_state, columns, drawing.every_cell));
  });
  std::string said = title + ": " + ending(plain);
  if (whole.steps != plain.steps) said += "; drawn to step " + std::to_string(whole.steps);
  return svg(drawing,
             said + sampled(drawing.every_step, "step") + sampled(drawing.every_cell, "cell"),
             machine.commands());
}

}  // namespace grade
