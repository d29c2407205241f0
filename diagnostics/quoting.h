// How a note shows a name, a letter or a tape: quoted, with every byte visible; and how such a
// quote is read back.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

// The bytes in double quotes: tabs, carriage returns, other control bytes, and characters that do
// not show as themselves (spaces other than the ASCII one, characters of no width, bytes that
// begin no UTF-8 character) escaped as \t, \r or \xNN; '"' and '\' with a backslash; other
// characters as they are. More than 60 bytes are cut short, after a whole character, and their
// length is said: "abc..."... (75 bytes); kWhole quotes them all.
inline constexpr std::size_t kShownBytes = 60;
inline constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();
std::string in_quotes(std::string_view bytes, std::size_t shown_at_most = kShownBytes);

// The bytes as in_quotes() shows them, without the quotes around them and never cut.
std::string visible(std::string_view bytes);

// The bytes on one line of text for a person, as in a table or a note about a machine's path:
// they stand for themselves, but for those that would not show as themselves or would act on a
// terminal (line ends, tabs, ESC and other control bytes), which are escaped as in_quotes()
// escapes them, a line feed as \n. A quote and a backslash stand for themselves.
std::string on_one_line(std::string_view bytes);

// The bytes as a field of a table for other programs (tab-separated or comma-separated values):
// escaped as in_quotes() escapes them, a line feed as \n, a quote as it is, never cut; so a field
// holds no tab, line end or byte that does not show, and reads back to the very bytes.
std::string as_field(std::string_view bytes);

// Text that shows only bytes that show (as on_one_line() and in_quotes() give it) for an XML or
// HTML document: &, < and > escaped, and in an attribute's value the quote too.
std::string as_markup(std::string_view text);
std::string as_markup_attribute(std::string_view text);

// Reads a quote from the front of the text as in_quotes() writes it uncut: the bytes and the text
// after the closing quote, or what is wrong with the quote. A byte stands for itself, but for '"'
// and '\', which are written \" and \\; \t, \r and \xNN (two hex digits) stand for their byte.
struct Unquoted {
  std::string bytes;
  std::string_view rest;
  std::string problem;  // empty when the quote is well formed
};
Unquoted from_quotes(std::string_view text);
