// The formats that turing-import reads, and how it tells them apart.
#include "import/formats.h"

#include <algorithm>
#include <array>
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

// The format that the file's name ends with, if any.
const Format* format_of_ending(std::string_view file) {
  for (const auto& [ending, format] : {std::pair{".yaml", "yaml"}, std::pair{".yml", "yaml"},
                                       std::pair{".jff", "jff"}, std::pair{".xml", "jff"}}) {
    if (file.ends_with(ending)) return format_named(format);
  }
  return nullptr;
}

// XML begins with "<"; the YAML format's files name their table at the start of a line.
bool looks_like_xml(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n");
  return begin != std::string_view::npos && text[begin] == '<';
}
bool looks_like_yaml(std::string_view text) {
  const std::vector<TextLine> lines = lines_of(text);
  return std::any_of(lines.begin(), lines.end(), [](const TextLine& line) {
    return line.text.starts_with("table:") || line.text.starts_with("start state:");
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

bool looks_like_two_line(std::string_view line) {
  return line.starts_with("name:") || line.starts_with("init:") || line.starts_with("accept:") ||
         line.find(',') != std::string_view::npos;
}

}  // namespace

std::span<const Format> formats() { return kFormats; }

const Format* format_named(std::string_view name) {
  const auto found = std::find_if(kFormats.begin(), kFormats.end(),
                                  [&](const Format& format) { return format.name == name; });
  return found == kFormats.end() ? nullptr : &*found;
}

const Format& guessed_format(std::string_view file, std::string_view text) {
  if (const Format* format = format_of_ending(file)) return *format;
  if (looks_like_xml(text)) return *format_named("jff");
  if (looks_like_yaml(text)) return *format_named("yaml");
  const std::string_view line = first_line(text);
  if (looks_like_busy_beaver(line)) return *format_named("busy-beaver");
  if (looks_like_two_line(line)) return *format_named("two-line");
  return *format_named("five-field");
}

}  // namespace foreign
