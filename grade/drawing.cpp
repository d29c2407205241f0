// A picture's SVG document: from the top, the title, the legend, the cells' numbers, then the
// steps' numbers, the cells (each letter's cells of all rows one path, runs of a letter in a row
// one rectangle each), at their right the states as a band, named where they change, and below
// them what a ring or a dashed line marks.
#include "grade/drawing.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "diagnostics/notes.h"
#include "diagnostics/quoting.h"
#include "machine/step.h"

namespace grade {

namespace {

// The cells take about this many pixels each way, a cell at least kSmallest wide and at most
// kLargest (cells are square where they can be).
constexpr std::size_t kWidth = 800;
constexpr std::size_t kHeight = 3000;
constexpr std::size_t kSmallest = 2;
constexpr std::size_t kLargest = 24;
// A cell this large each way shows its letter; one this large has the head outlined, a smaller
// one a line down its middle, so that a head that stays in a column leaves its letters in view
// instead of a black bar.
constexpr std::size_t kLetteredCell = 10;
constexpr std::size_t kOutlinedCell = 6;

// The layout: text lines of kTextLine pixels (the title, the legend); the steps' numbers and the
// states' names in a smaller font, kLabelLine apart at least; each about kCharWidth pixels a byte
// at its size. The legend's swatches are kSwatch pixels, a name after each; the states' band is
// kBandWidth wide, their names at most kNamesWidth.
constexpr int kMargin = 12;
constexpr int kTextLine = 18;
constexpr int kCharWidth = 8;
constexpr int kLabelLine = 13;
constexpr int kLabelCharWidth = 7;
constexpr int kLeastWidth = 680;
constexpr int kLegendLeft = 70;
constexpr int kSwatch = 12;
constexpr int kSwatchGap = 16;
constexpr int kBandWidth = 8;
constexpr int kNamesWidth = 200;
constexpr std::size_t kShownStateName = 16;
// More states than this the legend counts instead of naming them.
constexpr std::size_t kMostStatesNamed = 1000;

// Colours that readers with any kind of colour blindness tell apart (Paul Tol's "light" scheme for
// the letters, whose cells hold dark text; dark ones for the states): every state darker than
// every letter, so that the two are never taken for each other. A letter's fill is one of the
// colours, plain or striped (16 fills), chosen by the byte alone, so the same in every picture;
// where cells are too small for their letters, the stripes tell the letters of a colour apart.
constexpr std::array<std::string_view, 8> kLetterColours = {
    "#77AADD", "#EE8866", "#EEDD88", "#FFAABB", "#99DDFF", "#44BB99", "#BBCC33", "#CCCCCC"};
constexpr std::size_t kLetterFills = 2 * kLetterColours.size();
// The fill of each letter from '!' to '~' ('a' the first): found by a search that gives different
// fills to the letters of about 120 alphabets that machines use ("01", "01xy", the digits, "abAB",
// "()X", "1+=", "YNab", "01|", ...), and different colours to all but 7 of them; "0" and "1" get
// the first two colours. Other bytes take their fill by their value.
constexpr std::string_view kFillOfLetter =
    "dlffgpabafgfedlabeknjhplonkfddamnpoadmgoalbappo"   // ! to O
    "llcmkfcfndimidknemklhnjoahdbceklgngnoniahgckknm";  // P to ~
constexpr std::array<std::string_view, 5> kStateColours = {"#332288", "#117733", "#882255",
                                                           "#996600", "#555555"};
// The colour of the ring around the cell where a run got stuck.
constexpr std::string_view kStuckColour = "#CC3311";

struct Fill {
  std::string_view colour;
  bool striped;
};

Fill letter_fill(char letter) {
  const auto byte = static_cast<unsigned char>(letter);
  const std::size_t fill = byte >= '!' && byte <= '~'
                               ? static_cast<std::size_t>(kFillOfLetter[byte - '!'] - 'a')
                               : byte % kLetterFills;
  return {kLetterColours[fill % kLetterColours.size()], fill >= kLetterColours.size()};
}

// The stripes over a striped letter's fill: dark, 6 pixels apart, across the cells (whose scale
// the pattern undoes) and in the legend.
std::string stripes(std::string_view id, const std::string& transform) {
  return R"(<defs><pattern id=")" + std::string(id) +
         R"(" patternUnits="userSpaceOnUse" width="6" height="6" patternTransform=")" + transform +
         R"x(rotate(45)"><rect width="2" height="6" fill="black" fill-opacity="0.3"/></pattern></defs>)x" +
         "\n";
}

std::string_view state_colour(std::size_t index) {
  return kStateColours[index % kStateColours.size()];
}

// A text element at x, y; attributes, if any, begin with a blank.
std::string text_at(int x, int y, std::string_view text, std::string_view attributes = {}) {
  return R"(<text x=")" + std::to_string(x) + R"(" y=")" + std::to_string(y) + "\"" +
         std::string(attributes) + ">" + as_markup(text) + "</text>\n";
}

// The text in lines of at most width bytes, broken at a blank outside quotes where there is one
// (a blank inside quotes is a tape's), else at the width, never within a character.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  while (text.size() > width) {
    std::size_t cut = std::string_view::npos;
    bool quoted = false;
    for (std::size_t at = 0; at <= width; ++at) {
      if (text[at] == '\\') {
        ++at;
      } else if (text[at] == '"') {
        quoted = !quoted;
      } else if (text[at] == ' ' && !quoted && at > 0) {
        cut = at;
      }
    }
    if (cut == std::string_view::npos) {
      cut = width;
      while (cut > 1 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    }
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    if (text.front() == ' ') text.remove_prefix(1);
  }
  lines.emplace_back(text);
  return lines;
}

// A rectangle of cells as a path: "M3 7h2v1h-2z".
std::string cells_path(std::size_t column, std::size_t row, std::size_t width,
                       std::size_t height = 1) {
  std::string path("M");
  path.append(std::to_string(column)).append(" ").append(std::to_string(row));
  path.append("h").append(std::to_string(width)).append("v").append(std::to_string(height));
  path.append("h-").append(std::to_string(width));
  return path.append("z");
}

// Where the parts stand, in pixels: the cells are cell_width by cell_height each; the steps'
// numbers end at cells_left, the states' band begins at band_left and their names at names_left.
struct Layout {
  std::size_t columns;
  std::size_t cell_width;
  std::size_t cell_height;
  int cells_left;
  int band_left;
  int names_left;
  int width;
};

Layout layout_of(const Drawing& drawing) {
  Layout layout{};
  layout.columns = drawing.rows.front().cells.size();
  layout.cell_width = std::clamp(kWidth / layout.columns, kSmallest, kLargest);
  layout.cell_height = std::clamp(kHeight / drawing.rows.size(), std::size_t{1}, layout.cell_width);
  const int digits = static_cast<int>(std::to_string(drawing.rows.back().step).size());
  layout.cells_left = std::max(4, digits) * kLabelCharWidth + 8;
  layout.band_left =
      layout.cells_left + static_cast<int>(layout.columns * layout.cell_width) + kMargin / 2;
  layout.names_left = layout.band_left + kBandWidth + 4;
  layout.width = std::max(kLeastWidth, layout.names_left + kNamesWidth);
  return layout;
}

// A named swatch of the legend: a square for a letter, a circle for a state.
struct Swatch {
  std::string name;
  std::string_view colour;
  bool striped = false;
};

// One group of the legend at line y and below: its heading, then its swatches, as many a line as
// the widest name lets fit in the width, then a line of what more there is, if any.
std::string legend(int& y, std::string_view heading, const std::vector<Swatch>& items, int width,
                   bool circles, std::string_view more = {}) {
  std::size_t widest = 0;
  for (const Swatch& item : items) widest = std::max(widest, item.name.size());
  const int spacing = kSwatchGap + static_cast<int>(widest) * kCharWidth + kSwatch;
  const std::size_t per_line =
      static_cast<std::size_t>(std::max(1, (width - kLegendLeft - kMargin) / spacing));
  std::string text =
      R"(<g class=")" + std::string(heading) + "-legend\">\n" + text_at(4, y, heading);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0 && i % per_line == 0) y += kTextLine;
    const int x = kLegendLeft + static_cast<int>(i % per_line) * spacing;
    const std::string fill = R"(" fill=")" + std::string(items[i].colour) + R"(" stroke="#888"/>)";
    if (circles) {
      text += R"(<circle cx=")" + std::to_string(x + kSwatch / 2) + R"(" cy=")" +
              std::to_string(y - kSwatch / 2 + 1) + R"(" r=")" + std::to_string(kSwatch / 2) + fill;
    } else {
      text += R"(<rect x=")" + std::to_string(x) + R"(" y=")" + std::to_string(y - kSwatch + 1) +
              R"(" width=")" + std::to_string(kSwatch) + R"(" height=")" + std::to_string(kSwatch) +
              fill;
    }
    text += text_at(x + kSwatch + 4, y, items[i].name);
    if (items[i].striped)
      text += R"(<rect x=")" + std::to_string(x) + R"(" y=")" + std::to_string(y - kSwatch + 1) +
              R"(" width=")" + std::to_string(kSwatch) + R"(" height=")" + std::to_string(kSwatch) +
              R"x(" fill="url(#legend-stripes)"/>)x" + "\n";
  }
  y += kTextLine;
  if (!more.empty()) {
    text += text_at(kLegendLeft, y, more);
    y += kTextLine;
  }
  return text + "</g>\n";
}

std::string legends(int& y, const Drawing& drawing, int width) {
  std::vector<Swatch> letters = {{in_quotes(" "), "#FFFFFF"}};
  for (const char letter : drawing.letters) {
    const Fill fill = letter_fill(letter);
    letters.push_back({in_quotes(std::string_view(&letter, 1)), fill.colour, fill.striped});
  }
  std::vector<Swatch> states;
  const std::size_t named = std::min(drawing.states.size(), kMostStatesNamed);
  for (std::size_t i = 0; i < named; ++i)
    states.push_back({in_quotes(drawing.states[i], kShownStateName), state_colour(i)});
  std::string text = stripes("legend-stripes", "");
  text += legend(y, "letters", letters, width, false);
  const std::size_t more = drawing.states.size() - named;
  return text + legend(y, "states", states, width, true,
                       more == 0 ? "" : "and " + notes::counted(more, "more state"));
}

// The cells from the top at top: each letter's runs in every row as one path (named by the byte,
// drawn again with the stripes where they are striped); where cells are large, each one's letter
// (a byte that shows as itself) written in it.
std::string cells(const Drawing& drawing, const Layout& layout, int top) {
  const auto inverse = [](std::size_t size) {
    return std::to_string(1.0 / static_cast<double>(size));
  };
  std::string text = stripes(
      "stripes", "scale(" + inverse(layout.cell_width) + " " + inverse(layout.cell_height) + ") ");
  text += R"(<g class="cells" transform="translate()" + std::to_string(layout.cells_left) + " " +
          std::to_string(top) + ") scale(" + std::to_string(layout.cell_width) + " " +
          std::to_string(layout.cell_height) + ")\">\n";
  std::map<char, std::string> paths;
  for (std::size_t r = 0; r < drawing.rows.size(); ++r) {
    const std::string& row = drawing.rows[r].cells;
    for (std::size_t c = 0; c < row.size();) {
      std::size_t end = c + 1;
      while (end < row.size() && row[end] == row[c]) ++end;
      if (row[c] != step::kBlank) paths[row[c]] += cells_path(c, r, end - c);
      c = end;
    }
  }
  for (const auto& [letter, path] : paths) {
    const Fill fill = letter_fill(letter);
    const std::string id = "cells-" + std::to_string(static_cast<unsigned char>(letter));
    text.append("<g fill=\"").append(fill.colour).append("\">");
    text.append(R"(<path id=")").append(id).append(R"(" d=")").append(path).append("\"/>");
    if (fill.striped)
      text.append(R"(<use href="#)").append(id).append(R"x(" fill="url(#stripes)"/>)x");
    text.append("</g>\n");
  }
  text += "</g>\n";
  const std::size_t size = std::min(layout.cell_width, layout.cell_height);
  if (size < kLetteredCell) return text;
  const int font = static_cast<int>(size) * 2 / 3;
  text += R"(<g class="letters" font-family="monospace" font-size=")" + std::to_string(font) +
          R"(" text-anchor="middle">)" + "\n";
  for (std::size_t r = 0; r < drawing.rows.size(); ++r) {
    std::string xs;
    std::string letters;
    const std::string& row = drawing.rows[r].cells;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (row[c] <= step::kBlank || row[c] > '~')
        continue;  // a blank, or a byte that does not show
      if (!xs.empty()) xs.push_back(' ');
      xs += std::to_string(layout.cells_left +
                           static_cast<int>(c * layout.cell_width + layout.cell_width / 2));
      letters.push_back(row[c]);
    }
    if (letters.empty()) continue;
    const int y =
        top + static_cast<int>(r * layout.cell_height + layout.cell_height / 2) + font * 7 / 20;
    text += R"(<text x=")" + xs + R"(" y=")" + std::to_string(y) + "\">" + as_markup(letters) +
            "</text>\n";
  }
  return text + "</g>\n";
}

// The head in every row: its cell outlined, or where cells are small a line down its cell's middle.
std::string heads(const Drawing& drawing, const Layout& layout, int top) {
  std::string path;
  const bool outlined = layout.cell_width >= kOutlinedCell && layout.cell_height >= kOutlinedCell;
  for (std::size_t r = 0; r < drawing.rows.size(); ++r) {
    const std::size_t head = drawing.rows[r].head;
    if (outlined) {
      path += cells_path(head, r, 1);
    } else {
      path.append("M").append(std::to_string(head)).append(".5 ").append(std::to_string(r));
      path.append("v1");
    }
  }
  return R"(<g class="head" transform="translate()" + std::to_string(layout.cells_left) + " " +
         std::to_string(top) + ") scale(" + std::to_string(layout.cell_width) + " " +
         std::to_string(layout.cell_height) + R"lit()"><path fill="none" stroke="black" )lit" +
         R"(stroke-width=")" + (outlined ? "1.5" : "1") +
         R"(" vector-effect="non-scaling-stroke" d=")" + path + "\"/></g>\n";
}

// The place of each label in the column at the right of the band or at the left of the cells: the
// rows where one stands, so that no two are closer than a label's line.
class Labels {
 public:
  Labels(int top, std::size_t cell_height) : top_(top), cell_height_(cell_height) {}
  // The baseline of a label for the row, or none where another stands too close to it.
  std::optional<int> place(std::size_t row) {
    // In the middle of a row tall enough, else from the row's top down.
    const int y = top_ + static_cast<int>(row * cell_height_) +
                  std::max(static_cast<int>(cell_height_) / 2 + 4, 9);
    if (std::any_of(taken_.begin(), taken_.end(),
                    [y](int taken) { return std::abs(taken - y) < kLabelLine; }))
      return std::nullopt;
    taken_.push_back(y);
    return y;
  }

 private:
  int top_;
  std::size_t cell_height_;
  std::vector<int> taken_;
};

// The least m of 1, 2, 5, 10, 20, 50... for which m rows or columns of that size take room enough.
std::size_t every_so_many(std::size_t size, std::size_t room) {
  const auto too_close = [&](std::size_t each) { return each * size < room; };
  std::size_t each = 1;
  for (std::size_t scale = 1; too_close(each); scale *= 10)
    for (const std::size_t factor : {1, 2, 5})
      if (too_close(each)) each = scale * factor;
  return each;
}

// Above the cells, the cells' numbers from the left end (as the notes count them, from 0): every
// m-th column, so that the widest number fits between them.
std::string cell_numbers(const Drawing& drawing, const Layout& layout, int y) {
  const std::size_t widest = std::to_string((layout.columns - 1) * drawing.every_cell).size();
  const std::size_t each =
      every_so_many(layout.cell_width, widest * static_cast<std::size_t>(kLabelCharWidth) + 4);
  std::string text = R"(<g class="cell-numbers" font-size="11" text-anchor="middle" fill="#444">)"
                     "\n";
  for (std::size_t column = 0; column < layout.columns; column += each) {
    const int x =
        layout.cells_left + static_cast<int>(column * layout.cell_width + layout.cell_width / 2);
    text += text_at(x, y, std::to_string(column * drawing.every_cell));
  }
  return text + "</g>\n";
}

// At the left, the steps' numbers: every m-th row that leaves a label's line between them, and the
// last row where there is room.
std::string step_numbers(const Drawing& drawing, const Layout& layout, int top) {
  const std::size_t each = every_so_many(layout.cell_height, static_cast<std::size_t>(kLabelLine));
  Labels labels(top, layout.cell_height);
  std::string text = R"(<g class="steps" font-size="11" text-anchor="end" fill="#444">)"
                     "\n";
  const auto label = [&](std::size_t row) {
    if (const auto y = labels.place(row))
      text += text_at(layout.cells_left - 4, *y, std::to_string(drawing.rows[row].step));
  };
  for (std::size_t row = 0; row < drawing.rows.size(); row += each) label(row);
  label(drawing.rows.size() - 1);
  return text + "</g>\n";
}

// At the right, a band in each row's state's colour, and its name where it changes: first where
// each state first comes, then at the other changes, where there is room.
std::string state_band(const Drawing& drawing, const Layout& layout, int top) {
  std::map<std::string_view, std::size_t> order;
  for (std::size_t i = 0; i < drawing.states.size(); ++i) order.emplace(drawing.states[i], i);
  const auto colour_of = [&](std::string_view state) { return state_colour(order.at(state)); };
  std::map<std::string_view, std::string> bands;
  std::vector<std::size_t> changes;
  for (std::size_t r = 0; r < drawing.rows.size();) {
    const std::string_view state = drawing.rows[r].state;
    std::size_t end = r + 1;
    while (end < drawing.rows.size() && drawing.rows[end].state == state) ++end;
    bands[state] += cells_path(0, r, 1, end - r);
    changes.push_back(r);
    r = end;
  }
  Labels labels(top, layout.cell_height);
  std::string names = R"(<g class="states" font-size="11">)"
                      "\n";
  const auto name = [&](std::size_t row) {
    const std::string_view state = drawing.rows[row].state;
    if (const auto y = labels.place(row))
      names += text_at(layout.names_left, *y, in_quotes(state, kShownStateName),
                       R"( fill=")" + std::string(colour_of(state)) + "\"");
  };
  std::set<std::string_view> named;
  for (const std::size_t row : changes)
    if (named.insert(drawing.rows[row].state).second) name(row);
  for (const std::size_t row : changes) name(row);
  std::string text = R"(<g class="band" transform="translate()" + std::to_string(layout.band_left) +
                     " " + std::to_string(top) + ") scale(" + std::to_string(kBandWidth) + " " +
                     std::to_string(layout.cell_height) + ")\">\n";
  for (const auto& [state, band] : bands)
    text += R"(<path fill=")" + std::string(colour_of(state)) + R"(" d=")" + band + "\"/>\n";
  return text + "</g>\n" + names + "</g>\n";
}

// Lines of text at the left from y on, wrapped to the picture's width.
std::string text_lines(std::string_view kind, std::string_view said, const Layout& layout, int& y) {
  std::string text = R"(<g class=")" + std::string(kind) + "\">\n";
  for (const std::string& line :
       wrapped(said, static_cast<std::size_t>((layout.width - 8) / kCharWidth))) {
    text += text_at(4, y, line);
    y += kTextLine;
  }
  return text + "</g>\n";
}

// Where a loop was proven: a dashed line under the row of the step of the proof, across the cells
// and the band, and below the cells what it means.
std::string proof_line(const Drawing& drawing, const Layout& layout, int top, int& y) {
  if (!drawing.proof) return {};
  std::size_t row = 0;
  while (row + 1 < drawing.rows.size() && drawing.rows[row + 1].step <= *drawing.proof) ++row;
  const int at = top + static_cast<int>((row + 1) * layout.cell_height);
  return R"(<path class="proof" stroke="black" stroke-width="1.5" stroke-dasharray="6 3" d="M)" +
         std::to_string(layout.cells_left - 4) + " " + std::to_string(at) + "H" +
         std::to_string(layout.names_left) + "\"/>\n" +
         text_lines("below",
                    "the dashed line: after step " + std::to_string(*drawing.proof) +
                        " it is proven never to halt; the rows below it show its loop going on",
                    layout, y);
}

// Where a run got stuck: a ring around the head's cell in the last row, and below the cells, in
// words, the state and the letter for which no command is there.
std::string stuck_mark(const Drawing& drawing, const Layout& layout, int top, int& y) {
  if (!drawing.stuck) return {};
  const Row& last = drawing.rows.back();
  const int cx =
      layout.cells_left + static_cast<int>(last.head * layout.cell_width + layout.cell_width / 2);
  const int cy = top + static_cast<int>((drawing.rows.size() - 1) * layout.cell_height +
                                        layout.cell_height / 2);
  const int radius =
      std::max(7, static_cast<int>(std::max(layout.cell_width, layout.cell_height)) / 2 + 3);
  return R"(<circle class="stuck" cx=")" + std::to_string(cx) + R"(" cy=")" + std::to_string(cy) +
         R"(" r=")" + std::to_string(radius) + R"(" fill="none" stroke=")" +
         std::string(kStuckColour) + R"(" stroke-width="2.5"/>)" + "\n" +
         text_lines("below",
                    "the ring: after step " + std::to_string(last.step) +
                        " it got stuck, in the state " + in_quotes(last.state) +
                        ", which has no command for the letter " +
                        notes::shown_letter(drawing.stuck->letter),
                    layout, y);
}

}  // namespace

std::string svg(const Drawing& drawing, std::string_view title) {
  const Layout layout = layout_of(drawing);
  std::string body = "<title>" + as_markup(title) + "</title>\n";
  body += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  int y = kTextLine;
  body += text_lines("title", title, layout, y);
  body += legends(y, drawing, layout.width);
  // Above the cells their numbers, after the heading "cell"; below it "step", over the steps'.
  const std::string_view small = R"( font-size="11" text-anchor="end")";
  body += text_at(layout.cells_left - 4, y, "cell", small);
  body += cell_numbers(drawing, layout, y);
  body += text_at(layout.names_left, y, "state", R"( font-size="11")");
  y += kLabelLine;
  body += text_at(layout.cells_left - 4, y, "step", small);
  const int top = y + kLabelLine / 2 + 2;
  body += cells(drawing, layout, top);
  body += heads(drawing, layout, top);
  body += step_numbers(drawing, layout, top);
  body += state_band(drawing, layout, top);
  y = top + static_cast<int>(drawing.rows.size() * layout.cell_height) + kTextLine;
  body += proof_line(drawing, layout, top, y);
  body += stuck_mark(drawing, layout, top, y);
  const int height = y + kMargin;

  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  text += R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + std::to_string(layout.width) +
          R"(" height=")" + std::to_string(height) + R"(" viewBox="0 0 )" +
          std::to_string(layout.width) + " " + std::to_string(height) +
          R"(" font-family="sans-serif" font-size="14" xml:space="preserve">)" + "\n";
  return text + body + "</svg>\n";
}

}  // namespace grade
