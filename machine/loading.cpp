// Loading the tape file and the command file. Both are read as bytes on every platform; a carriage
// return directly before a line feed belongs to the line end, any other is an ordinary byte.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "diagnostics/exeption.h"
#include "machine/turing_mashine.h"

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The file's size when it is a regular file, so that it can be read in one piece; else a guess.
std::size_t expected_size(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? std::size_t{1} << 16 : static_cast<std::size_t>(size);
}

// The whole file, or an empty string after reporting why it could not be read.
std::string read_file(const std::string& path) {
  errno = 0;
  const File file(std::fopen(path.c_str(), "rb"), &std::fclose);
  std::string bytes;
  if (file) {
    // One byte more than expected, so that the end of the file shows without a second buffer.
    bytes.resize(expected_size(path) + 1);
    std::size_t filled = 0;
    while (std::feof(file.get()) == 0 && std::ferror(file.get()) == 0) {
      if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
      filled += std::fread(bytes.data() + filled, 1, bytes.size() - filled, file.get());
    }
    bytes.resize(filled);
    if (std::ferror(file.get()) == 0) return bytes;
    bytes.clear();
  }
  Exeption::cannot_open(path, errno != 0 ? std::strerror(errno) : "cannot be read");
  return bytes;
}

// Removes the line end that closes the text, if there is one: "\n" or "\r\n".
void drop_final_line_end(std::string& text) {
  if (text.empty() || text.back() != '\n') return;
  text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
}

// Calls take(line) for every line of the text, without its line end.
template <typename Take>
void for_each_line(std::string_view text, Take take) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    take(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
}

}  // namespace

void TuringMashine::load() {
  std::string source = read_file(src_file);

  // Only the tape file's last line counts; it is cut out of the file in place, so that a long tape
  // is held once.
  tape = read_file(input_file);
  drop_final_line_end(tape);
  const std::size_t last_line_start = tape.rfind('\n');
  if (last_line_start != std::string::npos) tape.erase(0, last_line_start + 1);
  head = tape.size();
  tape.push_back(' ');

  // Each kept command is moved down over the bytes dropped before it and closed by a line feed, so
  // that the file's own buffer becomes the command list. The lines still to be read lie behind
  // everything written, since the line feed takes the place of the line's own end. A last line
  // without one needs a byte more: reserved now, so that the views into the buffer stay valid.
  source.reserve(source.size() + 1);
  std::size_t kept = 0;
  std::size_t count = 0;
  for_each_line(source, [&](std::string_view line) {
    const std::string_view command = uncomment(line);
    if (command.empty()) return;
    std::memmove(source.data() + kept, command.data(), command.size());
    kept += command.size();
    if (kept == source.size())
      source.push_back('\n');
    else
      source[kept] = '\n';
    ++kept;
    ++count;
  });
  source.resize(kept);
  commands = CommandList(std::move(source), count);
}

std::string_view TuringMashine::uncomment(std::string_view line) {
  return line.substr(0, line.find("//"));
}
