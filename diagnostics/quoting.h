// How a note shows a name, a letter or a tape: quoted, with every byte visible.
#pragma once

#include <string>
#include <string_view>

// The bytes in double quotes: tabs, carriage returns, other control bytes, and characters that do
// not show as themselves (spaces other than the ASCII one, characters of no width, bytes that
// begin no UTF-8 character) escaped as \t, \r or \xNN; '"' and '\' with a backslash; other
// characters as they are. More than 60 bytes are cut short, after a whole character, and their
// length is said: "abc..."... (75 bytes).
std::string in_quotes(std::string_view bytes);
