// Standard output on a terminal: each line is written as it ends, so that a person sees every step
// at once, not when a block is full.
#include "console/output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <string>

#include "tests/program.h"

namespace {

// Reads from the terminal until the text ends with `end`, or the deadline comes.
bool read_until(int terminal, std::string& text, const std::string& end) {
  const Deadline deadline;
  while (text.size() < end.size() || text.compare(text.size() - end.size(), end.size(), end) != 0) {
    pollfd ready{terminal, POLLIN, 0};
    std::array<char, 256> chunk;
    if (poll(&ready, 1, deadline.left_ms()) != 1) return false;
    const ssize_t got = read(terminal, chunk.data(), chunk.size());
    if (got <= 0) return false;
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
  return true;
}

// A line, then a wait for Enter before the next: the first line must reach the terminal before
// the wait, though it fills no block.
TEST(OutputTest, OnATerminalEachLineIsWrittenAsItEnds) {
  const PseudoTerminal pty;
  const int terminal = pty.fd;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    pty.become_the_childs();
    console::Output output;
    output.write("first");
    output.end_line();
    char key = 0;
    if (read(STDIN_FILENO, &key, 1) != 1) _exit(1);
    output.write("second");
    output.end_line();
    _exit(0);  // without a flush: what a line end did not write is lost
  }
  std::string text;
  const bool first = read_until(terminal, text, "first\n");
  EXPECT_TRUE(first) << text;
  if (first) {
    EXPECT_EQ(write(terminal, "\n", 1), 1);
    EXPECT_TRUE(read_until(terminal, text, "second\n")) << text;
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

}  // namespace
