// What the readers of the formats share: the lines of a file and the words of a line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foreign {

// The file's text, its lines joined by line feeds (line ends and a byte-order mark as turing
// reads them), or nothing where it cannot be read, and then why in `why`.
std::optional<std::string> file_text(const std::string& file, std::string& why);

// The file's lines, numbered from 1: the text is split at its line feeds.
struct TextLine {
  std::size_t number;
  std::string_view text;
};
std::vector<TextLine> lines_of(std::string_view text);

// The text without blanks (spaces and tabs) at its ends.
std::string_view without_blanks(std::string_view text);
// The words of the text between blanks.
std::vector<std::string_view> words_of(std::string_view text);
// The text split at each separator, each part without blanks at its ends.
std::vector<std::string_view> parts_of(std::string_view text, char separator);

// The one character of a symbol: throws FormatError at the line for a symbol of several.
char one_symbol(std::string_view symbol, std::string_view what, std::size_t line);

}  // namespace foreign
