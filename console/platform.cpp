// The console on each operating system: writing standard output, telling whether it is a terminal,
// and catching the termination signals. Every difference between systems stands here.
#include "console/platform.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace console::platform {

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void note_signal(int signal) { noted_signal.store(signal, std::memory_order_relaxed); }

#ifdef _WIN32

constexpr std::array<int, 2> kTerminationSignals = {SIGINT, SIGTERM};

// Windows resets a handler to the default when its signal arrives, so a second one ends the
// program at once.
void catch_signal(int signal) { std::signal(signal, note_signal); }
void default_signal(int signal) { std::signal(signal, SIG_DFL); }

// Windows has no SIGPIPE to end a program whose reader went away, so the program ends itself,
// quietly, when a write meets a pipe with no reader.
bool reader_went_away() {
  const DWORD error = GetLastError();
  return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
}

#else

constexpr std::array<int, 3> kTerminationSignals = {SIGINT, SIGTERM, SIGHUP};

void set_action(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// SA_RESTART keeps reads and writes going through the first signal; SA_RESETHAND lets a second
// one end the program even while a write waits on a reader that never reads.
void catch_signal(int signal) { set_action(signal, note_signal, SA_RESTART | SA_RESETHAND); }
void default_signal(int signal) { set_action(signal, SIG_DFL, 0); }

#endif

}  // namespace

#ifdef _WIN32

// Without this, every line feed written would become a carriage return and a line feed.
void use_binary_output() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool output_is_terminal() { return _isatty(_fileno(stdout)) != 0; }

bool write_output(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto part = static_cast<unsigned int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    const int written = _write(_fileno(stdout), bytes.data(), part);
    if (written < 0 && reader_went_away()) std::_Exit(0);
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

#else

void use_binary_output() {}

bool output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

bool write_output(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

#endif

void defer_termination_signals() {
  for (const int signal : kTerminationSignals) catch_signal(signal);
}

void restore_termination_signals() {
  for (const int signal : kTerminationSignals) default_signal(signal);
}

void end_by_signal(int signal) {
  default_signal(signal);
  std::raise(signal);
  // raise returns when the signal is blocked, as a parent can arrange: end all the same.
  // cppcheck-suppress unreachableCode
  std::_Exit(128 + signal);
}

}  // namespace console::platform
