// Standard output as the program writes it: every report, count line and tape display goes here.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "console/platform.h"

namespace console {

// Standard output, buffered. On a terminal every line is flushed as it ends, so that a person sees
// each step at once; into a file or a pipe the bytes leave in large blocks. The bytes are the same.
// Writing is inline and plain while the bytes fit the buffer; everything else is out of line.
class Output {
 public:
  Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void write(std::string_view bytes) {
    if (!plain() || bytes.size() > kBufferSize - used_) return write_slowly(bytes);
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void write(std::size_t count, char byte) {
    if (!plain() || count > kBufferSize - used_) return write_slowly(count, byte);
    std::memset(buffer_.data() + used_, byte, count);
    used_ += count;
  }
  void end_line() {
    if (!plain() || used_ == kBufferSize || platform::pending_signal() != 0)
      return end_line_slowly();
    buffer_[used_++] = '\n';
  }
  // Writes out everything buffered.
  void flush();
  // Writes a whole line to standard error, after everything buffered for standard output, so that
  // where both go to one place the line stands right after the output it explains.
  void note(std::string_view line);
  // Writes the line as note() does, and keeps it: an end by a signal writes it once more, as the
  // last line, so that a person who stops a machine that runs on sees it again.
  void lasting_note(std::string_view line);

 private:
  friend class Capture;
  static constexpr std::size_t kBufferSize = std::size_t{1} << 16;

  bool plain() const { return !line_buffered_ && capture_ == nullptr; }
  void write_slowly(std::string_view bytes);
  void write_slowly(std::size_t count, char byte);
  void end_line_slowly();

  std::array<char, kBufferSize> buffer_;
  std::size_t used_ = 0;
  bool line_buffered_;
  std::string* capture_ = nullptr;        // while set, the bytes go here instead
  std::string* capture_notes_ = nullptr;  // and the notes here
};

// The program's one standard output.
Output& out();

// Ends the program as the signal would, with what is buffered written out first.
[[noreturn]] void stop_by_signal(int signal);

// Whether the long passes below end the program on a termination signal: while an OutputGuard
// lives, as in turing. A program without one (turing-grade) ends itself where it chooses.
inline std::atomic<bool> passes_end_on_signals{false};

// For the phases that print nothing for a while (validating, building the index, looking for
// mistakes): ends the program when a termination signal has arrived, so that it never waits for
// the next line.
inline void stop_if_signalled() {
  if (const int signal = platform::pending_signal();
      signal != 0 && passes_end_on_signals.load(std::memory_order_relaxed))
    stop_by_signal(signal);
}

// The hook for those phases' loops, which check by the bytes they pass, since an item may be a name
// of any length: once every kBytesBetweenSignalChecks, the first time at once. An item counts as
// its bytes and a few more, so that a loop over millions of short ones checks too.
inline constexpr std::size_t kBytesBetweenSignalChecks = std::size_t{1} << 15;
class SignalChecks {
 public:
  void passed(std::size_t bytes) {
    if (owed_ == 0) {
      stop_if_signalled();
      owed_ = kBytesBetweenSignalChecks;
    }
    owed_ -= std::min(owed_, bytes + kBytesOfAnItem);
  }

 private:
  static constexpr std::size_t kBytesOfAnItem = 8;
  std::size_t owed_ = 0;
};

// While it lives, a termination signal ends the program at once, as it would a program that does
// not catch it. For loading: nothing has been printed yet, and a read that waits on a pipe would
// not see a signal that arrived just before it began.
class SignalsEndAtOnce {
 public:
  SignalsEndAtOnce() {
    platform::signals_end_at_once.store(true);
    if (const int signal = platform::pending_signal()) stop_by_signal(signal);
  }
  ~SignalsEndAtOnce() { platform::signals_end_at_once.store(false); }
  SignalsEndAtOnce(const SignalsEndAtOnce&) = delete;
  SignalsEndAtOnce& operator=(const SignalsEndAtOnce&) = delete;
};

// While it lives, everything buffered is written out when the program is ended by SIGINT, SIGTERM,
// SIGHUP or SIGXCPU (it then ends as the signal would) or by an uncaught exception (it then says
// why on standard error, "out of memory" for the usual one, and ends with status 1); and the long
// passes end the program on such a signal. It flushes when it goes.
class OutputGuard {
 public:
  OutputGuard();
  ~OutputGuard();
  OutputGuard(const OutputGuard&) = delete;
  OutputGuard& operator=(const OutputGuard&) = delete;
};

// Collects everything written to out() while it lives, and the notes apart, instead of writing
// them, so that tests and fuzz targets can read what the program prints.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::string& text() const { return text_; }
  const std::string& notes() const { return notes_; }

 private:
  std::string text_;
  std::string notes_;
  std::string* previous_;
  std::string* previous_notes_;
};

}  // namespace console
