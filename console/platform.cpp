// The console on POSIX systems: write(2), isatty(3) and sigaction(2).
#include "console/platform.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace console::platform {

namespace {

constexpr std::array<int, 3> kTerminationSignals = {SIGINT, SIGTERM, SIGHUP};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void note_signal(int signal) { noted_signal.store(signal, std::memory_order_relaxed); }

void set_action(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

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

// SA_RESTART keeps reads and writes going through the first signal; SA_RESETHAND lets a second
// one end the program even while a write waits on a reader that never reads.
void defer_termination_signals() {
  for (const int signal : kTerminationSignals)
    set_action(signal, note_signal, SA_RESTART | SA_RESETHAND);
}

void restore_termination_signals() {
  for (const int signal : kTerminationSignals) set_action(signal, SIG_DFL, 0);
}

void end_by_signal(int signal) {
  set_action(signal, SIG_DFL, 0);
  std::raise(signal);
  // raise returns when the signal is blocked, as a parent can arrange: end all the same.
  // cppcheck-suppress unreachableCode
  std::_Exit(128 + signal);
}

}  // namespace console::platform
