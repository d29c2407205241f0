// The program's error reports: each is one line, printed where the problem is found.
#pragma once

#include <cstddef>
#include <string_view>

class Exeption {
 public:
  Exeption() = delete;

  // "Error in N line" on standard output, N being the 1-based number of the malformed command.
  static void error(std::size_t position);

  // "Error! Undefined transition from state [S] and the letter [L]" on standard output.
  static void undefined_transition(std::string_view state, char letter);

  // "turing: cannot open PATH: REASON" on standard error: the run goes on as with an empty file,
  // but a run in the wrong directory must not pass for a success unnoticed.
  static void cannot_open(std::string_view path, std::string_view reason);
};
