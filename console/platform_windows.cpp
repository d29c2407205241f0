// The console on Windows: writing standard output, telling whether it is a console, and catching
// Ctrl-C, Ctrl-Break and the closing of the console window, which Windows tells a program of
// through a console handler rather than through signals.
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>

#include "console/platform.h"

namespace console::platform {

namespace {

// The thread that writes the output, so that the handler can cut short a write that waits.
HANDLE main_thread = nullptr;
// Once a write is cut short, nothing more is written: the output ends without a gap.
std::atomic<bool> output_given_up{false};
// How long the handler lets the main thread write and end the program itself, in tenths of a
// second: after that it ends the program, also where the main thread cannot be interrupted.
constexpr int kTenthsBeforeTheEnd = 10;

bool reader_went_away() {
  const DWORD error = GetLastError();
  return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
}

int signal_of(DWORD event) {
  if (event == CTRL_C_EVENT) return SIGINT;
  if (event == CTRL_BREAK_EVENT) return SIGBREAK;
  return SIGTERM;  // the console closes, the user logs off, the system shuts down
}

// Runs on a thread of its own for each event. The first event is noted, and the main thread ends
// the program once its output is written; a second one ends it at once, as does one that comes
// while loading. The handler does not return, since Windows ends the program when the handler of
// a closing console returns: while the main thread writes, it cuts short, every tenth of a second,
// any write that waits on a full pipe, and after a second it ends the program itself (Wine, for
// one, calls no second handler while the first runs). A program started with Ctrl-C ignored is
// never told of it.
BOOL WINAPI on_console_event(DWORD event) {
  if (signals_end_at_once.load() || noted_signal.load() != 0) ExitProcess(STATUS_CONTROL_C_EXIT);
  noted_signal.store(signal_of(event));
  for (int tenth = 0; tenth < kTenthsBeforeTheEnd; ++tenth) {
    Sleep(100);
    CancelSynchronousIo(main_thread);
  }
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

// Without this, every line feed written would become a carriage return and a line feed.
void use_binary_output() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

// A console, not merely a character device: NUL is one too, and takes its bytes in blocks.
bool input_and_error_are_terminals() {
  DWORD mode = 0;
  const auto console = [&mode](int fd) {
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &mode) != 0;
  };
  return console(_fileno(stdin)) && console(_fileno(stderr));
}

// A console has no background jobs.
bool input_is_elsewhere_in_front() { return false; }

bool output_is_terminal() {
  DWORD mode = 0;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
  return GetConsoleMode(handle, &mode) != 0;
}

bool error_is_terminal() {
  DWORD mode = 0;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr)));
  return GetConsoleMode(handle, &mode) != 0;
}

bool seek(std::FILE* file, std::uint64_t offset) {
  return offset <= INT64_MAX && _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
}

// Once a console event has arrived, a write that fails (cut short because it waited) gives up the
// rest, and every later write. A reader that went away is a write error, as on POSIX where SIGPIPE
// is ignored.
int write_output(std::string_view bytes) {
  while (!bytes.empty() && !output_given_up.load()) {
    const auto part = static_cast<unsigned int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    const int written = _write(_fileno(stdout), bytes.data(), part);
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (pending_signal() != 0) {
      output_given_up.store(true);
      return 0;
    } else if (written == 0) {
      return EIO;
    } else {
      return reader_went_away() ? EPIPE : errno;
    }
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

void defer_termination_signals() {
  if (main_thread == nullptr) {
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread, 0,
                    FALSE, DUPLICATE_SAME_ACCESS);
  }
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

// Windows has no such signal: the write fails.
void fail_writes_past_a_file_size_limit() {}

void restore_termination_signals() { SetConsoleCtrlHandler(on_console_event, FALSE); }

std::string_view signal_name(int signal) {
  if (signal == SIGINT) return "Ctrl-C";
  if (signal == SIGBREAK) return "Ctrl-Break";
  return "the closing of the console";
}

// The console's events come on a thread of their own, never on the program's.
void with_signals_kept_here(const std::function<void()>& start) { start(); }

// As Windows ends a console program that does not handle the event.
void end_by_signal(int /*signal*/) { ExitProcess(STATUS_CONTROL_C_EXIT); }

}  // namespace console::platform
