// Runs the built program as a user would: in a directory of its own, with standard input closed.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>

struct ProgramRun {
  std::string out;
  std::string err;
  int exit_code = -1;  // -1 when the run was ended from outside
};

// Runs the program in dir. Once it has printed output_limit bytes it is killed: that is how a
// machine that never halts is observed.
ProgramRun run_program(const std::filesystem::path& dir,
                       std::size_t output_limit = std::numeric_limits<std::size_t>::max());
