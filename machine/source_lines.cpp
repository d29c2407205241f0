// Finding a command's line in the command file again, by the same rules that loaded it.
#include "machine/source_lines.h"

#include <filesystem>
#include <system_error>

#include "machine/turing_mashine.h"

std::string SourceLines::where(std::size_t position) {
  const std::size_t line = line_of(position);
  const std::string file = line == 0 ? path_ : path_ + ":" + std::to_string(line);
  return file + ": command " + std::to_string(position + 1);
}

std::size_t SourceLines::line_of(std::size_t position) {
  if (!reader_ || position + 1 < commands_read_) {
    // Only a regular file reads the same again: a pipe has given its bytes, and opening it once
    // more would wait for a writer that may never come.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path_, error)) return 0;
    reader_.emplace(path_);
    commands_read_ = 0;
  }
  while (commands_read_ <= position) {
    const auto line = reader_->next();
    if (!line) return 0;
    if (TuringMashine::uncomment(*line).empty()) continue;
    ++commands_read_;
    last_command_line_ = reader_->lines_read();
  }
  return last_command_line_;
}
