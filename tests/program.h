// Runs the built program as a user would: in a directory of its own, with standard input closed.
// TURING_PROGRAM and TURING_RUNNER in the environment choose another program and what runs it.
// The program starts with every signal at its default action, whatever the test runner ignores,
// unless a test asks for one to be ignored.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Every wait of these tests ends by this clock: a fault fails the test instead of hanging it.
class Deadline {
 public:
  static constexpr std::chrono::seconds kPatience{90};

  Deadline() : end_(std::chrono::steady_clock::now() + kPatience) {}
  bool passed() const { return std::chrono::steady_clock::now() >= end_; }
  // What is left of it, in milliseconds, for poll().
  int left_ms() const;
  // Waits until the condition holds, looking every millisecond; false if the deadline came first.
  template <typename Condition>
  bool wait_until(Condition holds) const {
    while (!holds()) {
      if (passed()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  std::chrono::steady_clock::time_point end_;
};

// The most output that a test collects from one run; past it the program is stopped.
inline constexpr std::size_t kOutputCap = std::size_t{1} << 30;
// The most that a run may write into a file: past it a write fails (a limit on file size).
inline constexpr std::size_t kFileCap = std::size_t{64} << 20;

struct ProgramRun {
  std::string out;
  std::string err;
  int exit_code = -1;      // -1 when a signal ended it
  int end_signal = 0;      // the signal that ended it, or 0
  bool cut_short = false;  // the test stopped it: it ran past the deadline or the output cap
};

struct RunLimit {
  // Once the program has printed this many bytes, it is sent stop_signal: that is how a machine
  // that never halts is observed. With stop_signal 0 the reader goes away instead: the pipe that
  // carries standard output is closed.
  std::size_t output_bytes = std::numeric_limits<std::size_t>::max();
  int stop_signal = SIGKILL;
  // Standard input is closed, or else open on /dev/null: at its end.
  bool input_at_end = false;
  // Standard error goes where standard output goes, as with 2>&1: out holds both.
  bool error_with_output = false;
  // Where the tests run as root, the program runs as the user nobody, whom a file's permissions
  // bind: the directory must then be open to others.
  bool unprivileged = false;
};

// The program to run, turing or turing-grade, and its arguments.
struct Invocation {
  bool grade = false;
  std::vector<std::string> arguments = {};
};
ProgramRun run_program(const std::filesystem::path& dir, RunLimit limit = {},
                       const Invocation& invocation = {});
// Runs turing-grade with the arguments, in that directory.
ProgramRun run_grade(const std::filesystem::path& dir, const std::vector<std::string>& arguments);

// Runs the program with its standard output going to that path (such as /dev/full, or a file that
// it creates), or closed when the path is empty; under a limit on file size (ulimit -f), in bytes:
// the one given, or kFileCap; and under a limit on CPU time in seconds, if given, soft and hard
// alike. Collects standard error.
ProgramRun run_with_output_to(const std::filesystem::path& dir, const std::string& path,
                              std::size_t file_size_limit = 0, rlim_t cpu_seconds = 0);

// Runs the program with its standard output into a file, which it never has to wait for, and sends
// it stop_signal as soon as the file holds any output. Gives what the file holds in the end, and
// what the program wrote on standard error (into a file too).
ProgramRun run_into_file(const std::filesystem::path& dir, int stop_signal);

// A pseudo-terminal without line-end translation or echo: the test holds fd, a child makes the
// other side its standard input and output.
class PseudoTerminal {
 public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  // In a child after fork: a new session whose terminal, standard input and output (and standard
  // error where asked) this is.
  void become_the_childs(bool error_too = false) const;

  const int fd;

 private:
  std::string side_;
};

// Runs the program on a terminal of its own (standard input and output, and standard error where
// asked), without the terminal's line-end translation. Once the output ends with `until`, the
// program must still be running, waiting for a key; Enter is typed and the rest of its output is
// read.
ProgramRun run_in_terminal(const std::filesystem::path& dir, const std::string& until,
                           bool error_too = false);

// Runs the program as a background job of a terminal (standard input and output): a process
// group apart from the one in front. Its exit status is kStoppedInBackground where it stopped.
inline constexpr int kStoppedInBackground = 99;
ProgramRun run_in_background(const std::filesystem::path& dir);

// A thread of a program and the system call in which it sleeps, as /proc/PID/task/TID/syscall gives
// it: its number (-1 while it runs) and its arguments.
struct ThreadCall {
  pid_t thread = 0;
  long number = -1;
  std::vector<unsigned long> arguments;
};

// A program started in its directory, with standard input and standard output on pipes that the
// test holds, for tests that signal it, hold its input open or leave its output unread. Standard
// error goes to err_path, if given. Every wait is bounded by a Deadline, far more than any of these
// programs needs.
class StartedProgram {
 public:
  struct Setup {
    std::vector<int> ignored_signals;  // set to be ignored before the program starts
    std::size_t memory_limit = 0;      // bytes of address space, 0 for no limit
    std::filesystem::path err_path = "/dev/null";
    bool nonblocking_output = false;   // as another program may leave a shared output
    unsigned alarm_seconds = 0;        // an alarm set before the program starts, as by perl's alarm
    std::size_t output_pipe_size = 0;  // what the pipe of standard output holds, 0 for as made
    Invocation invocation = {};        // turing, or turing-grade with arguments
  };

  StartedProgram(const std::filesystem::path& dir, const Setup& setup);
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  // Reads standard output until it ends with end; false when it ended or stalled before.
  bool read_until(const std::string& end);
  // Reads standard output until it holds at least that many bytes; false likewise.
  bool read_at_least(std::size_t bytes);
  // Waits until the pipe that carries standard output is full: the program's writes then wait.
  bool wait_for_full_output() const;
  const std::string& out() const { return out_; }

  // Waits until the program sleeps, as it does in a read or a write that waits.
  bool sleeps() const;
  // Waits until the program sleeps in one of these system calls (numbers of <sys/syscall.h>), as
  // /proc/PID/syscall shows.
  bool sleeps_in(const std::vector<long>& calls) const;
  // Waits until no signal is pending for the program: the handler has taken those sent.
  bool took_the_signals() const;
  // Each thread of the program, and the call in which it sleeps.
  std::vector<ThreadCall> threads() const;
  pid_t pid() const { return child_; }
  void send(int signal) const;
  void close_input();
  // The reader goes away: the pipe that carries standard output is closed.
  void close_output();
  // Waits for the program to end, without reading its output; false if it went on past a Deadline.
  bool ends();
  // How it ended; valid once ends() gave true.
  const ProgramRun& result() const { return result_; }

 private:
  bool read_more();

  pid_t child_ = -1;
  int input_ = -1;   // the write end of standard input
  int output_ = -1;  // the read end of standard output
  std::string out_;
  ProgramRun result_;
  bool ended_ = false;
};
