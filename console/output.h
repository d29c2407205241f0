// Standard output as the program writes it: every report, count line and tape display goes here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// Writes bytes to standard output. Every finished line is flushed, so a person watching a long
// run sees each line as soon as it is complete.
class Output {
 public:
  void write(std::string_view bytes);
  void write(std::size_t count, char byte);
  // Ends the current line and flushes it.
  void end_line();

 private:
  friend class Capture;
  std::string* capture_ = nullptr;  // while set, the bytes go here instead of standard output
};

// The program's one standard output.
Output& out();

// Collects everything written to out() while it lives, instead of writing it, so that tests and
// fuzz targets can read what the program prints.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::string* previous_;
};

}  // namespace console
