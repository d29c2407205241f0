// Whatever editors and users produce: every byte value, odd line ends, huge files, missing files,
// and a standard output that is full, closed or goes away. The output stays exact, status 0.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "tests/machines.h"
#include "tests/program.h"
#include "tests/scratch.h"

namespace {

std::string display(const std::string& tape, std::size_t head) {
  return tape + "\n" + std::string(head, ' ') + "^\n\n";
}

// Runs the program on a command file and a tape file with these contents, by run_with.
template <typename RunWith>
ProgramRun run(std::string_view src, std::string_view input, RunWith run_with) {
  const ScratchDir dir;
  dir.write("src.txt", src);
  dir.write("input.txt", input);
  return run_with(dir.path());
}

ProgramRun run(std::string_view src, std::string_view input, RunLimit limit = {}) {
  return run(src, input,
             [&limit](const std::filesystem::path& dir) { return run_program(dir, limit); });
}

// The tape holds every byte but the line feed, from 0 up. The machine walks left over it, writing
// every letter back onto itself through a state named after it, and halts on the byte 0.
TEST(HostileInputTest, EveryByteIsALetterAndCanNameAState) {
  std::string letters;
  for (int value = 0; value < 256; ++value) {
    if (value != '\n') letters.push_back(static_cast<char>(value));
  }
  const std::string tape = letters + " ";
  std::string src = std::string("00, ,<,L\nL,") + '\0' + ",#,end\n";
  std::size_t head = letters.size() - 1;
  std::string expected = "0 errors\n" + display(tape, head);
  for (; head > 0; --head) {
    const char letter = letters[head];
    const std::string line_head = std::string("L,") + letter + ",";
    if (letter == '>' || letter == '<' || letter == '#') {
      src += line_head + "<,L\n";  // these write letters are marks, so they are not written
    } else {
      const std::string state = letter == ',' ? std::string("comma") : std::string(1, letter) + "W";
      // Write the letter back onto itself, then step left in the state named after it.
      src.append(line_head).append(1, letter).append(",").append(state).append("\n");
      src.append(state).append(",").append(1, letter).append(",<,L\n");
      expected += display(tape, head);
    }
    expected += display(tape, head - 1);
  }
  expected += display(tape, 0) + display(tape, 0) + "Success!\n";

  const ProgramRun result = run(src, letters);
  EXPECT_TRUE(result.out == expected) << result.out.substr(0, 2000);
  EXPECT_EQ(result.exit_code, 0);
}

TEST(HostileInputTest, ATapeOf64MiB) {
  const std::string line(std::size_t{64} << 20, 'a');
  const ProgramRun result = run("00, ,<,1\n1,a,#,2\n", line);
  const std::string tape = line + " ";
  const std::size_t head = line.size() - 1;
  ASSERT_EQ(result.out.size(), 9 + 3 * (tape.size() + head + 4) + 9);
  EXPECT_TRUE(result.out == "0 errors\n" + display(tape, head) + display(tape, head) +
                                display(tape, head) + "Success!\n");
  EXPECT_EQ(result.exit_code, 0);
}

TEST(HostileInputTest, AMillionCommands) {
  std::string src;
  for (int i = 0; i < 1'000'000; ++i) src += "idle" + std::to_string(i) + ",a,b,x\n";
  src += "00, ,#,done\n";
  const ProgramRun result = run(src, "ab");
  EXPECT_EQ(result.out, "0 errors\n" + display("ab ", 2) + display("ab ", 2) + "Success!\n");
  EXPECT_EQ(result.exit_code, 0);
}

TEST(HostileInputTest, FilesThatAreEmptyMissingOrDirectories) {
  const ScratchDir dir;
  std::filesystem::create_directory(dir.path() / "src.txt");
  dir.write("input.txt", "");
  const ProgramRun result = run_program(dir.path());
  EXPECT_EQ(result.out, "0 errors\n" + display(" ", 0) + "Success!\n");
  // The reason is the system's own words. A directory opens on POSIX systems but cannot be read;
  // on Windows it does not open.
  EXPECT_TRUE(result.err.rfind("turing: cannot read src.txt: ", 0) == 0 ||
              result.err.rfind("turing: cannot open src.txt: ", 0) == 0)
      << result.err;
  EXPECT_EQ(result.err.back(), '\n');
  EXPECT_EQ(result.exit_code, 1);  // no machine ran
}

TEST(HostileInputTest, StandardInputAtItsEnd) {
  RunLimit limit;
  limit.input_at_end = true;
  const ProgramRun result = run("00, ,#,1\n", "ab", limit);
  EXPECT_EQ(result.out, "0 errors\n" + display("ab ", 2) + display("ab ", 2) + "Success!\n");
  EXPECT_EQ(result.exit_code, 0);
}

// A trace that cannot be written is no success: the program says why, and ends with status 1.
TEST(HostileInputTest, AFullOrClosedStandardOutputIsAWriteError) {
  const struct {
    const char* output;
    const char* reason;
  } cases[] = {{"/dev/full", "No space left on device"}, {"", "Bad file descriptor"}};
  const bool posix = std::getenv("TURING_RUNNER") == nullptr;  // Wine words its reasons its own way
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    // Under Wine a program whose output is closed is given one that takes every byte.
    if (!posix && std::string_view(c.output).empty()) continue;
    const ProgramRun result =
        run("00, ,>,1\n1, ,#,2\n", "ab",
            [&c](const std::filesystem::path& dir) { return run_with_output_to(dir, c.output); });
    EXPECT_EQ(result.err.rfind("turing: write error: ", 0), 0U) << result.err;
    if (posix) {
      EXPECT_EQ(result.err, std::string("turing: write error: ") + c.reason + "\n");
    }
    EXPECT_EQ(result.exit_code, 1);
  }
}

// A machine that never halts, into a file under ulimit -f: what fits is written, then the
// program says why it stops.
TEST(HostileInputTest, ALimitOnFileSizeIsAWriteError) {
  if (std::getenv("TURING_RUNNER") != nullptr) GTEST_SKIP() << "Windows has no limit on file size";
  const ScratchDir dir;
  dir.write("src.txt", kCounter);
  dir.write("input.txt", kCounterTape);
  constexpr std::size_t kLimit = 100'000;
  const ProgramRun result = run_with_output_to(dir.path(), (dir.path() / "trace").string(), kLimit);
  EXPECT_EQ(result.err,
            std::string("turing: ") + kNoHaltNote + "\nturing: write error: File too large\n");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "trace"), kLimit);
}

// SIGPIPE ends the program quietly; Windows has no SIGPIPE, and there it is a write error, as it is
// on POSIX where SIGPIPE is ignored.
TEST(HostileInputTest, AReaderThatGoesAwayEndsTheProgram) {
  const ProgramRun result = run(kCounter, kCounterTape, {1, 0});
  if (std::getenv("TURING_RUNNER") != nullptr) {
    EXPECT_EQ(result.err,
              std::string("turing: ") + kNoHaltNote + "\nturing: write error: Broken pipe\n");
    EXPECT_EQ(result.exit_code, 1);
  } else {
    EXPECT_EQ(result.err, std::string("turing: ") + kNoHaltNote + "\n");
    EXPECT_EQ(result.end_signal, SIGPIPE);
  }
}

}  // namespace
