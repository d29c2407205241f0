// Quoting bytes for a note, so that every byte can be seen: a small UTF-8 decoder tells which
// characters show as themselves.
#include "diagnostics/quoting.h"

#include <algorithm>
#include <array>

namespace {

// A field longer than this is shown by its start and its length: a note stays a line to read.
constexpr std::size_t kShownBytes = 60;

// Where to cut the bytes for showing: at most kShownBytes, and not inside a UTF-8 character.
std::size_t shown_length(std::string_view bytes) {
  if (bytes.size() <= kShownBytes) return bytes.size();
  std::size_t length = kShownBytes;
  const auto continues = [&bytes](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
  };
  while (length > kShownBytes - 3 && continues(length)) --length;
  return length;
}

// The UTF-8 character at the start of the bytes: its code point and length, or a length of 0
// where the bytes do not begin a well-formed one.
struct Character {
  char32_t code = 0;
  std::size_t length = 0;
};

Character character_at(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes.front());
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (lead < 0x80) return {lead, 1};
  if ((lead & 0xC0) == 0x80 || lead > 0xF4 || length > bytes.size()) return {};
  char32_t code = lead & (0x7F >> length);
  for (std::size_t at = 1; at < length; ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if ((byte & 0xC0) != 0x80) return {};
    code = (code << 6) | (byte & 0x3F);
  }
  constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

// Whether a character beyond ASCII shows as itself: the C1 controls, the spaces other than the
// ASCII one, and the characters of no width do not; copied from a web page they pass for blanks.
bool shows(char32_t code) {
  const auto within = [code](char32_t first, char32_t last) {
    return code >= first && code <= last;
  };
  return !(within(0x80, 0xA0) || code == 0xAD || code == 0x1680 || code == 0x180E ||
           within(0x2000, 0x200F) || within(0x2028, 0x202F) || within(0x205F, 0x2064) ||
           code == 0x3000 || code == 0xFEFF);
}

void append_escaped(std::string& text, unsigned char byte) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  text += "\\x";
  text.push_back(kDigits[byte >> 4]);
  text.push_back(kDigits[byte & 0xf]);
}

}  // namespace

std::string in_quotes(std::string_view bytes) {
  const std::size_t shown = shown_length(bytes);
  std::string text = "\"";
  std::string_view rest = bytes.substr(0, shown);
  while (!rest.empty()) {
    const Character character = character_at(rest);
    const char byte = rest.front();
    if (character.length > 1 && shows(character.code)) {
      text.append(rest.substr(0, character.length));
    } else if (character.length > 1) {
      for (const char part : rest.substr(0, character.length))
        append_escaped(text, static_cast<unsigned char>(part));
    } else if (byte == '\t') {
      text += "\\t";
    } else if (byte == '\r') {
      text += "\\r";
    } else if (byte == '"' || byte == '\\') {
      text.push_back('\\');
      text.push_back(byte);
    } else if (character.length == 0 || character.code < 0x20 || character.code == 0x7f) {
      append_escaped(text, static_cast<unsigned char>(byte));
    } else {
      text.push_back(byte);
    }
    rest.remove_prefix(std::max<std::size_t>(character.length, 1));
  }
  text.push_back('"');
  if (shown < bytes.size()) text += "... (" + std::to_string(bytes.size()) + " bytes)";
  return text;
}
