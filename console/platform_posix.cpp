// The console on POSIX systems: writing standard output, telling whether it is a terminal, and
// catching the termination signals.
#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <utility>

#include "console/platform.h"

namespace console::platform {

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

// SIGXCPU is what a limit on CPU time (ulimit -t) sends first.
constexpr std::array<int, 4> kTerminationSignals = {SIGINT, SIGTERM, SIGHUP, SIGXCPU};
// Past a limit on file size (ulimit -f) a write then fails with EFBIG, which the program reports,
// instead of the signal ending it silently in the middle of a line.
constexpr std::array<int, 1> kIgnoredWhileRunning = {SIGXFSZ};
// A termination signal starts this timer, and its ringing cuts short a write that waits on a
// reader. It rings by a real-time signal of the program's own: SIGALRM and its alarm stay the
// caller's.
constexpr long kMillisecondsAWriteMayWaitAfterASignal = 1000;
constexpr int kPollMilliseconds = 50;
int timer_signal() { return SIGRTMAX - 1; }

// How the program found each signal, to be given back.
std::array<struct sigaction, kTerminationSignals.size()> found_dispositions;
std::array<struct sigaction, kIgnoredWhileRunning.size()> found_ignored;
struct sigaction found_timer_signal;

timer_t write_timer;
bool have_write_timer = false;
std::atomic<bool> timer_rang{false};
// The termination signals that have arrived, counted by the handler.
std::atomic<int> signals_noted{0};

void set_action(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

struct sigaction disposition_of(int signal) {
  struct sigaction found {};
  sigaction(signal, nullptr, &found);
  return found;
}

bool is_ignored(const struct sigaction& disposition) {
  return (disposition.sa_flags & SA_SIGINFO) == 0 && disposition.sa_handler == SIG_IGN;
}

// The handler. Where the signal is to end the program at once, it is raised again with its default
// action, which takes effect as the handler returns. Otherwise it is noted, and the timer started:
// a signal that lands just before the program begins a write that waits on a full pipe does not
// cut that write short, but the timer does, a second later.
//
// A second SIGTERM or SIGHUP while the first is handled does not cut the ending short: coreutils'
// timeout sends one to the program and one to its process group. A third of any kind, or Ctrl-C
// after any earlier one (a person who wants it to end now), ends it at once.
extern "C" void note_signal(int signal) {
  const int earlier = signals_noted.fetch_add(1, std::memory_order_relaxed);
  if (signals_end_at_once.load(std::memory_order_relaxed) ||
      (earlier > 0 && (signal == SIGINT || earlier > 1))) {
    set_action(signal, SIG_DFL, 0);
    std::raise(signal);
    return;
  }
  if (earlier > 0) return;
  noted_signal.store(signal, std::memory_order_relaxed);
  if (have_write_timer) {
    itimerspec once{};
    once.it_value.tv_sec = kMillisecondsAWriteMayWaitAfterASignal / 1000;
    once.it_value.tv_nsec = (kMillisecondsAWriteMayWaitAfterASignal % 1000) * 1'000'000;
    timer_settime(write_timer, 0, &once, nullptr);
  }
}

extern "C" void note_timer(int /*signal*/) { timer_rang.store(true, std::memory_order_relaxed); }

// Standard output or standard error, and whether writing to it has been given up: once a byte is
// given up, no later one goes out, so that the output never has a hole.
struct Stream {
  int fd;
  bool given_up = false;
  std::string held;  // after a signal, the start of a line that waits for its end
};
Stream output_stream{STDOUT_FILENO, false, {}};
Stream error_stream{STDERR_FILENO, false, {}};

// The longest start of the bytes, at most PIPE_BUF, that ends at a line end: a pipe that polls as
// writable takes that whole, without waiting, so a reader that reads gets whole lines. A line
// longer than PIPE_BUF goes in pieces of PIPE_BUF.
std::string_view whole_lines(std::string_view bytes) {
  if (bytes.size() <= PIPE_BUF) return bytes;
  const std::size_t line_end = bytes.rfind('\n', PIPE_BUF - 1);
  return bytes.substr(0, line_end == std::string_view::npos ? PIPE_BUF : line_end + 1);
}

// Once the program is to end, the bytes go out in order as fast as the reader takes them, in
// whole lines where they fit a pipe (a file takes everything), until the timer rings; then only
// what goes out without waiting, so that standard error, a file as a rule, still gets its line.
// The rest is given up.
void write_until_the_timer_rings(Stream& stream, std::string_view bytes) {
  struct stat file {};
  const bool regular = fstat(stream.fd, &file) == 0 && S_ISREG(file.st_mode);
  while (!bytes.empty()) {
    const bool rang = timer_rang.load(std::memory_order_relaxed);
    pollfd ready{stream.fd, POLLOUT, 0};
    const int polled = poll(&ready, 1, rang ? 0 : kPollMilliseconds);
    if (polled == 0 && rang) break;
    if (polled != 1) continue;
    if ((ready.revents & POLLOUT) == 0) break;  // the reader went away, or an error
    const std::string_view piece = regular ? bytes : whole_lines(bytes);
    const ssize_t written = ::write(stream.fd, piece.data(), piece.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (!bytes.empty()) stream.given_up = true;
}

// After a signal, the bytes past the last line end wait for the rest of their line, which the next
// write brings (or the end, by end_by_signal), so that a reader never gets a line cut where the
// buffer ended; a line too long for one piece goes as it comes.
void write_after_a_signal(Stream& stream, std::string_view bytes) {
  std::string joined = std::exchange(stream.held, {});
  joined.append(bytes);
  const std::size_t line_end = joined.rfind('\n');
  const std::size_t whole = line_end == std::string::npos ? 0 : line_end + 1;
  if (joined.size() - whole < PIPE_BUF) {
    stream.held = joined.substr(whole);
    joined.resize(whole);
  }
  write_until_the_timer_rings(stream, joined);
}

// Writes every byte: 0, or the errno of the write that failed. An output that another program left
// non-blocking is waited for. Once a termination signal has arrived, it writes until the timer
// rings.
int write_all(Stream& stream, std::string_view bytes) {
  while (!bytes.empty() && !stream.given_up) {
    if (pending_signal() != 0) {
      write_after_a_signal(stream, bytes);
      return 0;
    }
    const ssize_t written = ::write(stream.fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{stream.fd, POLLOUT, 0};
      poll(&ready, 1, -1);
    } else if (written == 0 || errno != EINTR) {
      return written == 0 ? EIO : errno;
    }
  }
  return 0;
}

}  // namespace

void use_binary_output() {}

bool output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

bool error_is_terminal() { return isatty(STDERR_FILENO) == 1; }

bool input_and_error_are_terminals() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDERR_FILENO) == 1;
}

bool input_is_elsewhere_in_front() {
  if (isatty(STDIN_FILENO) != 1) return false;
  const pid_t front = tcgetpgrp(STDIN_FILENO);
  return front != -1 && front != getpgrp();
}

bool seek(std::FILE* file, std::uint64_t offset) {
  return offset <= std::numeric_limits<off_t>::max() &&
         fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

int write_output(std::string_view bytes) { return write_all(output_stream, bytes); }

void write_error(std::string_view bytes) { write_all(error_stream, bytes); }

namespace {

// A limit on CPU time whose soft and hard values are equal, as bash's ulimit -t sets them, ends the
// program with SIGKILL, which nothing can catch: what is buffered would be lost. A soft limit a
// second lower makes SIGXCPU come first. A limit of one second cannot be lowered (a soft limit of
// 0 would end the program at once): a timer on the CPU time used sends SIGXCPU after half of it.
void leave_time_before_the_cpu_limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_CPU, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur != limit.rlim_max)
    return;
  if (limit.rlim_max >= 2) {
    limit.rlim_cur = limit.rlim_max - 1;
    setrlimit(RLIMIT_CPU, &limit);
    return;
  }
  sigevent ring{};
  ring.sigev_notify = SIGEV_SIGNAL;
  ring.sigev_signo = SIGXCPU;
  timer_t timer;
  if (timer_create(CLOCK_PROCESS_CPUTIME_ID, &ring, &timer) != 0) return;
  itimerspec half{};
  half.it_value.tv_nsec = 500'000'000;
  timer_settime(timer, 0, &half, nullptr);
}

}  // namespace

// Without SA_RESTART a write that waits on a full pipe returns when a signal arrives, so the
// program can end without waiting for the reader.
void defer_termination_signals() {
  leave_time_before_the_cpu_limit();
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
    found_dispositions[i] = disposition_of(kTerminationSignals[i]);
    if (!is_ignored(found_dispositions[i])) set_action(kTerminationSignals[i], note_signal, 0);
  }
  for (std::size_t i = 0; i < kIgnoredWhileRunning.size(); ++i) {
    found_ignored[i] = disposition_of(kIgnoredWhileRunning[i]);
    set_action(kIgnoredWhileRunning[i], SIG_IGN, 0);
  }
  found_timer_signal = disposition_of(timer_signal());
  set_action(timer_signal(), note_timer, 0);
  // A mask inherited from the caller must not keep the timer from ringing.
  sigset_t timer_only;
  sigemptyset(&timer_only);
  sigaddset(&timer_only, timer_signal());
  sigprocmask(SIG_UNBLOCK, &timer_only, nullptr);
  sigevent ring{};
  ring.sigev_notify = SIGEV_SIGNAL;
  ring.sigev_signo = timer_signal();
  have_write_timer = timer_create(CLOCK_MONOTONIC, &ring, &write_timer) == 0;
}

void fail_writes_past_a_file_size_limit() { set_action(SIGXFSZ, SIG_IGN, 0); }

void restore_termination_signals() {
  if (have_write_timer) timer_delete(write_timer);
  have_write_timer = false;
  for (std::size_t i = 0; i < kTerminationSignals.size(); ++i)
    sigaction(kTerminationSignals[i], &found_dispositions[i], nullptr);
  for (std::size_t i = 0; i < kIgnoredWhileRunning.size(); ++i)
    sigaction(kIgnoredWhileRunning[i], &found_ignored[i], nullptr);
  sigaction(timer_signal(), &found_timer_signal, nullptr);
}

std::string_view signal_name(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT (Ctrl-C)";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    case SIGXCPU:
      return "SIGXCPU (the limit on CPU time)";
    default:
      return "a signal";
  }
}

void with_signals_kept_here(const std::function<void()>& start) {
  sigset_t kept;
  sigemptyset(&kept);
  for (const int signal : kTerminationSignals) sigaddset(&kept, signal);
  sigaddset(&kept, timer_signal());
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &kept, &before);
  try {
    start();
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void end_by_signal(int signal) {
  for (Stream* stream : {&output_stream, &error_stream})
    if (!stream->given_up) write_until_the_timer_rings(*stream, std::exchange(stream->held, {}));
  set_action(signal, SIG_DFL, 0);
  std::raise(signal);
  // Not reached: the default action of every termination signal ends the program.
  // cppcheck-suppress unreachableCode
  std::_Exit(128 + signal);
}

}  // namespace console::platform
