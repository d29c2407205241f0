// The console on each operating system: writing standard output, telling whether it is a terminal,
// and catching the termination signals. Every difference between systems stands here.
#include "console/platform.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <sys/stat.h>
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
#include <limits>

namespace console::platform {

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void note_signal(int signal);

#ifdef _WIN32

constexpr std::array<int, 2> kTerminationSignals = {SIGINT, SIGTERM};
constexpr std::array<int, 0> kIgnoredWhileRunning = {};
using Disposition = void (*)(int);

Disposition disposition_of(int signal) {
  const Disposition found = std::signal(signal, SIG_IGN);
  std::signal(signal, found);
  return found;
}
// Windows resets a handler to the default when its signal arrives, so a second one ends the
// program at once.
void catch_signal(int signal) { std::signal(signal, note_signal); }
// cppcheck-suppress constParameter
bool is_ignored(Disposition disposition) { return disposition == SIG_IGN; }
void set_disposition(int signal, Disposition disposition) { std::signal(signal, disposition); }
void default_signal(int signal) { std::signal(signal, SIG_DFL); }
void ignore_signal(int signal) { std::signal(signal, SIG_IGN); }

// Windows has no SIGPIPE to end a program whose reader went away, so the program ends itself,
// quietly, when a write meets a pipe with no reader.
bool reader_went_away() {
  const DWORD error = GetLastError();
  return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
}

#else

// SIGXCPU is what a limit on CPU time (ulimit -t) sends first.
constexpr std::array<int, 4> kTerminationSignals = {SIGINT, SIGTERM, SIGHUP, SIGXCPU};
// Past a limit on file size (ulimit -f) a write then fails with EFBIG, which the program reports,
// instead of the signal ending it silently in the middle of a line.
constexpr std::array<int, 1> kIgnoredWhileRunning = {SIGXFSZ};
using Disposition = struct sigaction;

Disposition disposition_of(int signal) {
  Disposition found{};
  sigaction(signal, nullptr, &found);
  return found;
}
void set_action(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}
// Without SA_RESTART a write that waits on a full pipe returns when the signal arrives, so the
// program can end without waiting for the reader; SA_RESETHAND lets a second signal end it at once.
void catch_signal(int signal) { set_action(signal, note_signal, SA_RESETHAND); }
bool is_ignored(const Disposition& disposition) {
  return (disposition.sa_flags & SA_SIGINFO) == 0 && disposition.sa_handler == SIG_IGN;
}
void set_disposition(int signal, const Disposition& disposition) {
  sigaction(signal, &disposition, nullptr);
}
void default_signal(int signal) { set_action(signal, SIG_DFL, 0); }
void ignore_signal(int signal) { set_action(signal, SIG_IGN, 0); }

// Once the program is to end, only what the reader takes at once is written: a pipe that shows
// room takes PIPE_BUF bytes without waiting, and a file takes everything. The rest is given up.
void write_without_waiting(int fd, std::string_view bytes) {
  struct stat file {};
  const bool regular = fstat(fd, &file) == 0 && S_ISREG(file.st_mode);
  while (!bytes.empty()) {
    pollfd ready{fd, POLLOUT, 0};
    if (poll(&ready, 1, 0) != 1 || (ready.revents & POLLOUT) == 0) return;
    const std::size_t piece =
        regular ? bytes.size() : std::min<std::size_t>(bytes.size(), PIPE_BUF);
    const ssize_t written = ::write(fd, bytes.data(), piece);
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Writes every byte: 0, or the errno of the write that failed. An output that another program left
// non-blocking is waited for. Once a termination signal has arrived, it writes without waiting.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    if (pending_signal() != 0) {
      write_without_waiting(fd, bytes);
      return 0;
    }
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      poll(&ready, 1, -1);
    } else if (written == 0 || errno != EINTR) {
      return written == 0 ? EIO : errno;
    }
  }
  return 0;
}

#endif

// The handler. Where the signal is to end the program at once, it is raised again with its default
// action, which takes effect as the handler returns.
extern "C" void note_signal(int signal) {
  if (signals_end_at_once.load(std::memory_order_relaxed)) {
    default_signal(signal);
    std::raise(signal);
    return;
  }
  noted_signal.store(signal, std::memory_order_relaxed);
}

}  // namespace

#ifdef _WIN32

// Without this, every line feed written would become a carriage return and a line feed.
void use_binary_output() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool output_is_terminal() { return _isatty(_fileno(stdout)) != 0; }

bool seek(std::FILE* file, std::uint64_t offset) {
  return offset <= INT64_MAX && _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
}

int write_output(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto part = static_cast<unsigned int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    const int written = _write(_fileno(stdout), bytes.data(), part);
    if (written < 0 && reader_went_away()) std::_Exit(0);
    if (written <= 0) return written == 0 ? EIO : errno;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

void write_error(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto part = static_cast<unsigned int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    const int written = _write(_fileno(stderr), bytes.data(), part);
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

#else

void use_binary_output() {}

bool seek(std::FILE* file, std::uint64_t offset) {
  return offset <= std::numeric_limits<off_t>::max() &&
         fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

int write_output(std::string_view bytes) { return write_all(STDOUT_FILENO, bytes); }

void write_error(std::string_view bytes) { write_all(STDERR_FILENO, bytes); }

#endif

namespace {

// How the program found each signal, to be given back.
std::array<Disposition, kTerminationSignals.size()> found_dispositions;
std::array<Disposition, kIgnoredWhileRunning.size()> found_ignored;

}  // namespace

void defer_termination_signals() {
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
    found_dispositions[i] = disposition_of(kTerminationSignals[i]);
    if (!is_ignored(found_dispositions[i])) catch_signal(kTerminationSignals[i]);
  }
  for (std::size_t i = 0; i < kIgnoredWhileRunning.size(); ++i) {
    found_ignored[i] = disposition_of(kIgnoredWhileRunning[i]);
    ignore_signal(kIgnoredWhileRunning[i]);
  }
}

void restore_termination_signals() {
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i)
    set_disposition(kTerminationSignals[i], found_dispositions[i]);
  for (std::size_t i = 0; i < kIgnoredWhileRunning.size(); ++i)
    set_disposition(kIgnoredWhileRunning[i], found_ignored[i]);
}

void end_by_signal(int signal) {
  default_signal(signal);
  std::raise(signal);
  // Not reached: the default action of every termination signal ends the program.
  // cppcheck-suppress unreachableCode
  std::_Exit(128 + signal);
}

}  // namespace console::platform
