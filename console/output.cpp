// Standard output in blocks (or line by line on a terminal), written out whatever ends the program.
#include "console/output.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>

#include "console/platform.h"

namespace console {

namespace {

// A trace that cannot be written whole must not end as a success: the program says why and ends.
// Without allocating, and without writing standard output again.
void send(std::string_view bytes) {
  if (bytes.empty()) return;
  if (const int error = platform::write_output(bytes)) {
    platform::write_error("turing: write error: ");
    platform::write_error(std::strerror(error));
    platform::write_error("\n");
    std::_Exit(1);
  }
}

}  // namespace

Output::Output() : line_buffered_(platform::output_is_terminal()) {}

void Output::write_slowly(std::string_view bytes) {
  if (capture_ != nullptr) {
    capture_->append(bytes);
    return;
  }
  if (bytes.size() > kBufferSize - used_) {
    flush();
    if (bytes.size() >= kBufferSize) {
      send(bytes);
      return;
    }
  }
  std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void Output::write_slowly(std::size_t count, char byte) {
  if (capture_ != nullptr) {
    capture_->append(count, byte);
    return;
  }
  while (count > 0) {
    if (used_ == kBufferSize) flush();
    const std::size_t part = std::min(count, kBufferSize - used_);
    std::memset(buffer_.data() + used_, byte, part);
    used_ += part;
    count -= part;
  }
}

// A line end is also where a signal that asked the program to stop is acted on: the output is
// then whole up to this line.
void Output::end_line_slowly() {
  if (capture_ != nullptr) {
    capture_->push_back('\n');
    return;
  }
  if (used_ == kBufferSize) flush();
  buffer_[used_++] = '\n';
  if (line_buffered_) flush();
  if (const int signal = platform::pending_signal()) stop_by_signal(signal);
}

void Output::flush() {
  send({buffer_.data(), used_});
  used_ = 0;
}

void Output::note(std::string_view line) {
  if (capture_notes_ != nullptr) {
    capture_notes_->append(line);
    return;
  }
  flush();
  platform::write_error(line);
}

namespace {

// Apart from the output, which then needs no guard for its construction on every use.
std::string& kept_lasting_note() {
  static std::string line;
  return line;
}

}  // namespace

void Output::lasting_note(std::string_view line) {
  note(line);
  if (capture_notes_ == nullptr) kept_lasting_note() = line;
}

Output& out() {
  static Output output;
  return output;
}

void stop_by_signal(int signal) {
  out().flush();
  if (!kept_lasting_note().empty()) platform::write_error(kept_lasting_note());
  platform::end_by_signal(signal);
}

namespace {

// What an exception that nobody catches means to a user. The text lives as long as the exception.
std::string_view reason_for(const std::exception_ptr& exception) {
  try {
    if (exception) std::rethrow_exception(exception);
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::length_error&) {
    return "out of memory";  // a tape or a command list longer than a string can hold
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
  }
  return "unknown failure";
}

// Says why on standard error without allocating, since memory may be what ran out.
[[noreturn]] void end_on_exception() {
  out().flush();
  const std::exception_ptr exception = std::current_exception();
  platform::write_error("turing: ");
  platform::write_error(reason_for(exception));
  platform::write_error("\n");
  std::_Exit(1);
}

}  // namespace

OutputGuard::OutputGuard() {
  platform::use_binary_output();
  std::set_terminate(end_on_exception);
  platform::defer_termination_signals();
  passes_end_on_signals.store(true);
}

OutputGuard::~OutputGuard() {
  passes_end_on_signals.store(false);
  out().flush();
  platform::restore_termination_signals();
  if (const int signal = platform::pending_signal()) platform::end_by_signal(signal);
}

Capture::Capture() : previous_(out().capture_), previous_notes_(out().capture_notes_) {
  out().flush();
  out().capture_ = &text_;
  out().capture_notes_ = &notes_;
}

Capture::~Capture() {
  out().capture_ = previous_;
  out().capture_notes_ = previous_notes_;
}

}  // namespace console
