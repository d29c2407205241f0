// Where a command stands in the command file, for the notes that name its line. A command keeps no
// line number: the file is read again only when there is something to say, so that knowing the
// line costs nothing in a run that has nothing to explain.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "machine/line_reader.h"

class SourceLines {
 public:
  explicit SourceLines(std::string path) : path_(std::move(path)) {}

  // "src.txt:6: command 4" for the command at that 0-based position: the file, the command's line
  // in it and its number; "src.txt: command 4" when the file no longer has it or is not a regular
  // file (a pipe cannot be read again).
  std::string where(std::size_t position);

  // The file line of the command at that position, or 0 where where() leaves it out. Reads on from
  // the last answer, so that asking in file order reads the file once.
  std::size_t line_of(std::size_t position);

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::optional<LineReader> reader_;
  std::size_t commands_read_ = 0;
  std::size_t last_command_line_ = 0;
};
