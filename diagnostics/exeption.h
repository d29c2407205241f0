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

  // "turing: " and the message, one line on standard error: what a person should know beyond the
  // trace. Standard output is written out first, so that where both go to one place, the line
  // stands right after the output it explains.
  static void note(std::string_view message);
};
