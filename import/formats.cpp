// The formats that turing-import reads, and how it tells them apart.
#include "import/formats.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "import/reading.h"

namespace foreign {
namespace {

constexpr std::array kFormats{
    Format{"five-field", "five-field lines", read_five_field},
    Format{"two-line", "two-line rules", read_two_line},
    Format{"busy-beaver", "busy-beaver compact text", read_busy_beaver},
    Format{"yaml", "YAML table", read_yaml},
    Format{"jff", "JFF (XML) automaton", read_jff},
};

}  // namespace

std::span<const Format> formats() { return kFormats; }

const Format* format_named(std::string_view name) {
  const auto* const found = std::find_if(kFormats.begin(), kFormats.end(),
                                         [&](const Format& format) { return format.name == name; });
  return found == kFormats.end() ? nullptr : std::to_address(found);
}

namespace {

// The format that the file's name ends with, if any.
const Format* format_of_ending(std::string_view file) {
  for (const auto& [ending, format] : {std::pair{".yaml", "yaml"}, std::pair{".yml", "yaml"},
                                       std::pair{".jff", "jff"}, std::pair{".xml", "jff"}}) {
    if (file.ends_with(ending)) return format_named(format);
  }
  return nullptr;
}

// An XML declaration or the root element of a .jff file.
bool looks_like_xml(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return false;
  text.remove_prefix(begin);
  return text.starts_with("<?xml") || text.starts_with("<structure");
}

// Whether a line, blanks at its start aside, starts with one of these.
bool a_line_starts_with(std::string_view text, std::initializer_list<std::string_view> starts) {
  const std::vector<TextLine> lines = lines_of(text);
  return std::any_of(lines.begin(), lines.end(), [&](const TextLine& line) {
    const std::string_view kept = without_blanks(line.text);
    return std::any_of(starts.begin(), starts.end(),
                       [&](std::string_view start) { return kept.starts_with(start); });
  });
}

// The first line that holds more than a comment or blanks.
std::string_view first_line(std::string_view text) {
  for (const TextLine& line : lines_of(text)) {
    const std::string_view kept = without_blanks(line.text);
    if (!kept.empty() && !kept.starts_with("//") && !kept.starts_with(';')) return kept;
  }
  return {};
}

bool looks_like_busy_beaver(std::string_view line) {
  return line.size() >= 6 && line.find_first_not_of("0123456789LRABCDEFGHIJKLMNOPQRSTUVWXYZ_-") ==
                                 std::string_view::npos;
}

// The format that the name or the text shows, where a sign of it is there; with own_commands,
// only a sign that no file of this program's commands gives.
const Format* format_shown(std::string_view file, std::string_view text, bool own_commands) {
  if (const Format* format = format_of_ending(file)) return format;
  if (looks_like_xml(text)) return format_named("jff");
  if (a_line_starts_with(text, {"table:", "start state:"})) return format_named("yaml");
  if (a_line_starts_with(text, {"name:", "init:", "accept:"})) return format_named("two-line");
  const std::string_view line = first_line(text);
  // Five fields between blanks, where a comma may be a symbol; where the file may be this
  // program's commands, only a line that five-field lines read as a rule, so that a command whose
  // commas stand between blanks ("00 , <, flip") is not taken for one.
  if (own_commands ? a_five_field_rule(line) : words_of(line).size() >= 4)
    return format_named("five-field");
  if (looks_like_busy_beaver(line)) return format_named("busy-beaver");
  return nullptr;
}

}  // namespace

const Format& guessed_format(std::string_view file, std::string_view text) {
  if (const Format* format = format_shown(file, text, false)) return *format;
  const std::string_view line = first_line(text);
  if (line.find(',') != std::string_view::npos) return *format_named("two-line");
  return *format_named("five-field");
}

const Format* recognised_format(std::string_view file, std::string_view text) {
  return format_shown(file, text, true);
}

}  // namespace foreign
