// Runs the built program as a user would: in a directory of its own, with standard input closed.
// TURING_PROGRAM and TURING_RUNNER in the environment choose another program and what runs it.
#pragma once

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>

struct ProgramRun {
  std::string out;
  std::string err;
  int exit_code = -1;  // -1 when a signal ended it
  int end_signal = 0;  // the signal that ended it, or 0
};

struct RunLimit {
  // Once the program has printed this many bytes, it is sent stop_signal: that is how a machine
  // that never halts is observed. With stop_signal 0 the reader goes away instead: the pipe that
  // carries standard output is closed.
  std::size_t output_bytes = std::numeric_limits<std::size_t>::max();
  int stop_signal = SIGKILL;
  // Standard input is closed, or else open on /dev/null: at its end.
  bool input_at_end = false;
};

ProgramRun run_program(const std::filesystem::path& dir, RunLimit limit = {});

// Runs the program with its standard output going to that path (such as /dev/full), or closed when
// the path is empty. Collects standard error.
ProgramRun run_with_output_to(const std::filesystem::path& dir, const std::string& path);

// Runs the program with its standard output into a file, which it never has to wait for, and sends
// it stop_signal as soon as the file holds any output. Gives what the file holds in the end.
ProgramRun run_into_file(const std::filesystem::path& dir, int stop_signal);

// Runs the program on a terminal of its own (standard input and output), without the terminal's
// line-end translation. Once the output ends with `until`, the program must still be running,
// waiting for a key; Enter is typed and the rest of its output is read.
ProgramRun run_in_terminal(const std::filesystem::path& dir, const std::string& until);
