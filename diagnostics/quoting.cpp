// Quoting bytes for a note, so that every byte can be seen: a small UTF-8 decoder tells which
// characters show as themselves.
#include "diagnostics/quoting.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Where to cut the bytes for showing: at most the bytes shown, and not inside a UTF-8 character.
std::size_t shown_length(std::string_view bytes, std::size_t shown_at_most) {
  if (bytes.size() <= shown_at_most) return bytes.size();
  std::size_t length = shown_at_most;
  const auto continues = [&bytes](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
  };
  while (length + 3 > shown_at_most && length > 0 && continues(length)) --length;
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

// U+FDD0 to U+FDEF, and the last two code points of every plane: never a character, and the last
// two of the first plane are not allowed in XML at all.
bool is_a_noncharacter(char32_t code) {
  return (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
}

// Whether a character beyond ASCII shows as itself: the C1 controls, the spaces other than the
// ASCII one, and the characters of no width do not; copied from a web page they pass for blanks.
bool shows(char32_t code) {
  const auto within = [code](char32_t first, char32_t last) {
    return code >= first && code <= last;
  };
  return !(within(0x80, 0xA0) || code == 0xAD || code == 0x1680 || code == 0x180E ||
           within(0x2000, 0x200F) || within(0x2028, 0x202F) || within(0x205F, 0x2064) ||
           code == 0x3000 || code == 0xFEFF || code == 0x061C || within(0x2066, 0x2069) ||
           is_a_noncharacter(code));
}

constexpr std::string_view kDigits = "0123456789abcdef";

void append_escaped(std::string& text, unsigned char byte) {
  text += "\\x";
  text.push_back(kDigits[byte >> 4]);
  text.push_back(kDigits[byte & 0xf]);
}

// The value of a hex digit, either case, or -1.
int hex_value(char digit) {
  const std::size_t at = kDigits.find(static_cast<char>(digit | 0x20));
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The escape that follows a backslash at the front of the text: the byte, and how many bytes the
// escape takes after the backslash; 0 for one that in_quotes() does not write.
std::pair<char, std::size_t> unescaped(std::string_view text) {
  if (text.empty()) return {0, 0};
  switch (text.front()) {
    case '"':
    case '\\':
      return {text.front(), 1};
    case 't':
      return {'\t', 1};
    case 'r':
      return {'\r', 1};
    case 'x': {
      const int high = text.size() > 1 ? hex_value(text[1]) : -1;
      const int low = text.size() > 2 ? hex_value(text[2]) : -1;
      if (high < 0 || low < 0) return {0, 0};
      return {static_cast<char>(high * 16 + low), 3};
    }
    default:
      return {0, 0};
  }
}

}  // namespace

namespace {

// Where the bytes go: in quotes, a quote is escaped; in a field, a line feed is written \n and a
// quote stands for itself; in a line of text, a quote and a backslash stand for themselves, and so
// do bytes from 0xA0 up that begin no UTF-8 character, as a Windows code page may mean them (a
// byte from 0x80 to 0x9F begins a control sequence on a terminal of 8-bit characters).
enum class Shown { kInQuotes, kInField, kInText };

// Appends the bytes with every one that does not show as itself escaped.
void append_visible(std::string& text, std::string_view bytes, Shown where) {
  const bool in_field = where != Shown::kInQuotes;
  while (!bytes.empty()) {
    const Character character = character_at(bytes);
    const char byte = bytes.front();
    const bool code_page_byte = character.length == 0 && where == Shown::kInText &&
                                static_cast<unsigned char>(byte) >= 0xA0;
    if (character.length > 1 && shows(character.code)) {
      text.append(bytes.substr(0, character.length));
    } else if (character.length > 1) {
      for (const char part : bytes.substr(0, character.length))
        append_escaped(text, static_cast<unsigned char>(part));
    } else if (byte == '\t') {
      text += "\\t";
    } else if (byte == '\r') {
      text += "\\r";
    } else if (byte == '\n' && in_field) {
      text += "\\n";
    } else if (((byte == '"' && !in_field) || byte == '\\') && where != Shown::kInText) {
      text.push_back('\\');
      text.push_back(byte);
    } else if (!code_page_byte &&
               (character.length == 0 || character.code < 0x20 || character.code == 0x7f)) {
      append_escaped(text, static_cast<unsigned char>(byte));
    } else {
      text.push_back(byte);
    }
    bytes.remove_prefix(std::max<std::size_t>(character.length, 1));
  }
}

}  // namespace

std::string in_quotes(std::string_view bytes, std::size_t shown_at_most) {
  const std::size_t shown = shown_length(bytes, shown_at_most);
  std::string text = "\"";
  append_visible(text, bytes.substr(0, shown), Shown::kInQuotes);
  text.push_back('"');
  if (shown < bytes.size()) text += "... (" + std::to_string(bytes.size()) + " bytes)";
  return text;
}

std::string visible(std::string_view bytes) {
  std::string text;
  append_visible(text, bytes, Shown::kInQuotes);
  return text;
}

std::string on_one_line(std::string_view bytes) {
  std::string text;
  append_visible(text, bytes, Shown::kInText);
  return text;
}

std::string as_field(std::string_view bytes) {
  std::string text;
  append_visible(text, bytes, Shown::kInField);
  return text;
}

namespace {

std::string markup_escaped(std::string_view text, bool in_attribute) {
  std::string escaped;
  for (const char byte : text) {
    if (byte == '&') {
      escaped += "&amp;";
    } else if (byte == '<') {
      escaped += "&lt;";
    } else if (byte == '>') {
      escaped += "&gt;";
    } else if (byte == '"' && in_attribute) {
      escaped += "&quot;";
    } else {
      escaped.push_back(byte);
    }
  }
  return escaped;
}

}  // namespace

std::string as_markup(std::string_view text) { return markup_escaped(text, false); }
std::string as_markup_attribute(std::string_view text) { return markup_escaped(text, true); }

Unquoted from_quotes(std::string_view text) {
  Unquoted quote;
  if (text.empty() || text.front() != '"') {
    quote.problem = "a quote was expected here, in double quotes: \"ab\"";
    return quote;
  }
  for (std::size_t at = 1; at < text.size(); ++at) {
    if (text[at] == '"') {
      quote.rest = text.substr(at + 1);
      return quote;
    }
    if (text[at] != '\\') {
      quote.bytes.push_back(text[at]);
      continue;
    }
    const auto [byte, length] = unescaped(text.substr(at + 1));
    if (length == 0 && text.substr(at, 2) == "\\x") {
      std::size_t shown = 2;
      while (shown < 4 && at + shown < text.size() && hex_value(text[at + shown]) >= 0) ++shown;
      quote.problem = "the escape " + in_quotes(text.substr(at, shown)) +
                      " in the quote is cut short: \\x takes two hex digits, as \\x04";
      return quote;
    }
    if (length == 0) {
      quote.problem = "unknown escape " + in_quotes(text.substr(at, 2)) +
                      " in the quote: a backslash starts \\\", \\\\, \\t, \\r or \\x and two hex "
                      "digits";
      return quote;
    }
    quote.bytes.push_back(byte);
    at += length;
  }
  quote.problem = "the quote is not closed: a double quote ends it (\\\" stands for one in it)";
  return quote;
}
