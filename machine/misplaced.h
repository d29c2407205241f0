// Files that a beginner gives in the wrong shape or place: a word processor's document saved under
// the command file's name, and a command file that is not where it is looked for but near it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What a file that is no plain text is, by the bytes it starts with: a Word or an OpenDocument file
// (a zip of its parts, told by the name of the first), another zip archive, an older Word file,
// RTF or PDF; nothing for any other file.
inline constexpr std::string_view kZipArchive = "a zip archive";
std::optional<std::string_view> document_kind(std::string_view start);

// Where a file that is not there may be instead: beside it with an ending added ("src.txt.txt",
// as Windows hides the ending it adds) or without its own ("src"), or its name in another case;
// or in the one folder below it, as a zip may unpack. The path as it would be given.
std::optional<std::string> found_instead(const std::string& path);
