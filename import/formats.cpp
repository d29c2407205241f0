// The formats that turing-import reads, and how it tells them apart.
#include "import/formats.h"

#include <algorithm>
#include <array>
#include <memory>

#include "import/reading.h"

namespace foreign {
namespace {

constexpr std::array kFormats{
    Format{"five-field", "five-field lines", read_five_field},
    Format{"two-line", "two-line rules", read_two_line},
    Format{"busy-beaver", "busy-beaver compact text", read_busy_beaver},
};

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

bool has_two_line_header(std::string_view text) {
  const std::vector<TextLine> lines = lines_of(text);
  return std::any_of(lines.begin(), lines.end(), [](const TextLine& line) {
    const std::string_view kept = without_blanks(line.text);
    return kept.starts_with("name:") || kept.starts_with("init:") || kept.starts_with("accept:");
  });
}

}  // namespace

std::span<const Format> formats() { return kFormats; }

const Format* format_named(std::string_view name) {
  const auto* const found = std::find_if(kFormats.begin(), kFormats.end(),
                                         [&](const Format& format) { return format.name == name; });
  return found == kFormats.end() ? nullptr : std::to_address(found);
}

const Format& guessed_format(std::string_view /*file*/, std::string_view text) {
  if (has_two_line_header(text)) return *format_named("two-line");
  const std::string_view line = first_line(text);
  // Five fields between blanks, where a comma may be a symbol.
  if (words_of(line).size() >= 4) return *format_named("five-field");
  if (looks_like_busy_beaver(line)) return *format_named("busy-beaver");
  if (line.find(',') != std::string_view::npos) return *format_named("two-line");
  return *format_named("five-field");
}

}  // namespace foreign
