// The lines and words that the readers of the formats share.
#include "import/reading.h"

#include <algorithm>

#include "diagnostics/quoting.h"
#include "import/foreign_machine.h"
#include "machine/line_reader.h"

namespace foreign {

// Loads a file as one string and cuts text into lines, words and parts for the format readers. The
// splitting functions copy nothing: their results are views into the text passed in, which must
// outlive them. An unreadable file is reported by an empty result and a reason, a bad symbol by an
// exception with its line.
std::optional<std::string> file_text(const std::string& file, std::string& why) {
  LineReader reader(file);
  std::string text;
  while (const auto line = reader.next()) text.append(*line).append(1, '\n');
  if (reader.error() != 0) {
    why = reader.error_reason();
    return std::nullopt;
  }
  return text;
}

std::vector<TextLine> lines_of(std::string_view text) {
  std::vector<TextLine> lines;
  std::size_t number = 1;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back({number++, text.substr(0, end)});
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

namespace {
constexpr std::string_view kBlanks = " \t";
}

std::string_view without_blanks(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kBlanks) + 1 - begin);
}

std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t at = text.find_first_not_of(kBlanks); at != std::string_view::npos;
       at = text.find_first_not_of(kBlanks, at)) {
    // The last word may have no blank after it; min then turns npos into the end of the text.
    const std::size_t end = std::min(text.find_first_of(kBlanks, at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

std::vector<std::string_view> parts_of(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t end = text.find(separator);
    // Empty parts are kept, so positions still count: "a,,b" gives three parts, and an empty text
    // gives one empty part.
    parts.push_back(without_blanks(text.substr(0, end)));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

char one_symbol(std::string_view symbol, std::string_view what, std::size_t line) {
  // Size counts bytes, so a letter that UTF-8 encodes in two bytes is refused.
  if (symbol.size() == 1) return symbol.front();
  if (symbol.empty()) throw FormatError(line, "the " + std::string(what) + " is missing");
  throw FormatError(line, "the " + std::string(what) + " " + in_quotes(symbol) + " is " +
                              std::to_string(symbol.size()) +
                              " characters; a symbol is exactly one character (one byte)");
}

}  // namespace foreign
