// The program as one process among others: signals that its caller ignores or sends in every
// phase, output that nobody reads, input held open, and a limit on its memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/program.h"
#include "tests/scratch.h"

namespace {

#ifdef TURING_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// A machine that never halts: every step moves right onto a new blank.
constexpr const char* kNeverHalts = "00, ,>,00\n";

std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ProcessTest, WritesTheTraceBeforeItWaitsForAKey) {
  const ScratchDir dir;
  dir.write("src.txt", "00, ,#,1\n");
  dir.write("input.txt", "ab");
  StartedProgram program(dir.path(), {});
  ASSERT_TRUE(program.read_until("Success!\n")) << program.out();
  EXPECT_EQ(program.out(), "0 errors\nab \n  ^\n\nab \n  ^\n\nSuccess!\n");
  program.close_input();
  ASSERT_TRUE(program.ends());
  EXPECT_EQ(program.result().exit_code, 0);
}

// As under nohup: a hang-up that the caller ignores does not end the program; SIGTERM still does.
TEST(ProcessTest, ASignalThatTheCallerIgnoresStaysIgnored) {
  const ScratchDir dir;
  dir.write("src.txt", kNeverHalts);
  dir.write("input.txt", "");
  StartedProgram program(dir.path(), {{SIGHUP}});
  ASSERT_TRUE(program.read_at_least(1));
  program.send(SIGHUP);
  const std::size_t before = program.out().size();
  ASSERT_TRUE(program.read_at_least(before + (1 << 20)));
  program.send(SIGTERM);
  while (program.read_at_least(program.out().size() + 1)) {
  }
  ASSERT_TRUE(program.ends());
  EXPECT_EQ(program.result().end_signal, SIGTERM);
}

TEST(ProcessTest, AnInterruptThatTheCallerIgnoresDoesNotEndTheWaitForAKey) {
  const ScratchDir dir;
  dir.write("src.txt", "00, ,#,1\n");
  dir.write("input.txt", "");
  StartedProgram program(dir.path(), {{SIGINT}});
  ASSERT_TRUE(program.read_until("Success!\n"));
  program.send(SIGINT);
  program.close_input();
  ASSERT_TRUE(program.ends());
  EXPECT_EQ(program.result().end_signal, 0);
  EXPECT_EQ(program.result().exit_code, 0);
}

// `timeout 1 turing | sleep 3`: the program must not wait for a reader that does not read.
TEST(ProcessTest, ATerminationSignalEndsAWriteThatWaitsOnAFullPipe) {
  const ScratchDir dir;
  dir.write("src.txt", kNeverHalts);
  dir.write("input.txt", "");
  StartedProgram program(dir.path(), {});
  ASSERT_TRUE(program.wait_for_full_output());
  program.send(SIGTERM);
  EXPECT_TRUE(program.ends());
  EXPECT_EQ(program.result().end_signal, SIGTERM);
}

// A command file that is a pipe whose writer has not finished: loading waits for it, and a
// termination signal must end that wait.
TEST(ProcessTest, ATerminationSignalEndsLoading) {
  const ScratchDir dir;
  const std::filesystem::path src = dir.path() / "src.txt";
  ASSERT_EQ(mkfifo(src.c_str(), 0600), 0);
  dir.write("input.txt", "");
  StartedProgram program(dir.path(), {});
  const int writer = open(src.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "00, ,", 5), 5);
  program.send(SIGTERM);
  const bool ended = program.ends();
  close(writer);
  EXPECT_TRUE(ended);
  EXPECT_EQ(program.result().end_signal, SIGTERM);
}

// A pipe gives its bytes once: a note on a malformed command names no line rather than open the
// pipe again and wait for a writer that never comes.
TEST(ProcessTest, ACommandFileThatIsAPipeIsReadOnce) {
  const ScratchDir dir;
  const std::filesystem::path src = dir.path() / "src.txt";
  ASSERT_EQ(mkfifo(src.c_str(), 0600), 0);
  dir.write("input.txt", "");
  StartedProgram::Setup setup;
  setup.err_path = dir.path() / "err";
  StartedProgram program(dir.path(), setup);
  const int writer = open(src.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  const std::string commands = "// comment\n00,a\n";
  ASSERT_EQ(write(writer, commands.data(), commands.size()), std::ssize(commands));
  close(writer);
  program.close_input();
  while (program.read_at_least(program.out().size() + 1)) {
  }
  ASSERT_TRUE(program.ends());
  EXPECT_EQ(program.out(), "Error in 1 line\n1 errors\n");
  EXPECT_EQ(read_file(dir.path() / "err"),
            "turing: src.txt: command 1: too few fields, 2 of 4; a command is four fields, "
            "state,read letter,write letter,next state\n");
  EXPECT_EQ(program.result().exit_code, 0);
}

// The tape is read into exactly the room it needs; the first step right must double it, which a
// limit on memory does not allow. What was printed before stays, and the program says why it ends.
TEST(ProcessTest, RunningOutOfMemoryIsSaidOnStandardError) {
  if (kSanitized) GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
  if (std::getenv("TURING_RUNNER") != nullptr) GTEST_SKIP() << "the runner needs more memory";
  const ScratchDir dir;
  dir.write("src.txt", "00, ,>,00\n");
  dir.write("input.txt", std::string(std::size_t{40} << 20, 'a'));
  StartedProgram::Setup setup;
  setup.memory_limit = std::size_t{100} << 20;
  setup.err_path = dir.path() / "err";
  StartedProgram program(dir.path(), setup);
  while (program.read_at_least(program.out().size() + 1)) {
  }
  ASSERT_TRUE(program.ends());
  EXPECT_EQ(program.out(), "0 errors\n");
  EXPECT_EQ(read_file(dir.path() / "err"), "turing: out of memory\n");
  EXPECT_EQ(program.result().exit_code, 1);
}

}  // namespace
