// The built program run in a scratch directory: its whole standard output, byte for byte.
#include <gtest/gtest.h>

#include "tests/program.h"
#include "tests/scratch.h"

namespace {

struct Case {
  const char* name;
  const char* src;    // nullptr: there is no src.txt
  const char* input;  // nullptr: there is no input.txt
  const char* out;
  const char* err;
};

const Case kCases[] = {
    {"worked run", "00, ,<,01\n01,1,0,02\n02,0,#,03\n", "11",
     "0 errors\n11 \n ^\n\n10 \n ^\n\n10 \n ^\n\n10 \n ^\n\nSuccess!\n", ""},
    {"no commands", "", "ab", "0 errors\nab \n  ^\n\nSuccess!\n",
     "turing: src.txt: the file is empty, so the machine has no commands\n"},
    {"a malformed command stops the run", "00,a", "ab", "Error in 1 line\n1 errors\n",
     "turing: src.txt:1: command 1: too few fields, 2 of 4; a command is four fields, "
     "state,read letter,write letter,next state\n"},
    {"nothing applies", "00,a,b,01", "ab",
     "0 errors\nError! Undefined transition from state [00] and the letter [ ]\nab \n  "
     "^\n\nSuccess!\n",
     "turing: src.txt: the state \"00\" has commands only for the letter \"a\", none for \" \" "
     "(the blank)\n"},
    {"halt shows the tape twice", "00, ,#,01", "1", "0 errors\n1 \n ^\n\n1 \n ^\n\nSuccess!\n", ""},
    {"every malformed command is reported", "00,a,b,01\n00,ab,b,01\n01,a,b\n01,b,a,00\n,a,b,01\n",
     "ab", "Error in 2 line\nError in 3 line\nError in 5 line\n3 errors\n",
     "turing: src.txt:2: command 2: the read letter \"ab\" is 2 bytes; a letter is exactly one "
     "byte\n"
     "turing: src.txt:3: command 3: too few fields, 3 of 4; a command is four fields, "
     "state,read letter,write letter,next state\n"
     "turing: src.txt:5: command 5: the state is empty: the line begins with a comma; a command "
     "is four fields, state,read letter,write letter,next state\n"},
    {"carriage return line feed files", "// increment\r\n00, ,<,01\r\n01,1,0,02\r\n02,0,#,03\r\n",
     "xx\r\n11\r\n", "0 errors\n11 \n ^\n\n10 \n ^\n\n10 \n ^\n\n10 \n ^\n\nSuccess!\n", ""},
    {"a lone carriage return is a letter", "00, ,<,01\n01,\r,#,02\n", "a\r",
     "0 errors\na\r \n ^\n\na\r \n ^\n\na\r \n ^\n\nSuccess!\n", ""},
    {"no command file", nullptr, "ab", "0 errors\nab \n  ^\n\nSuccess!\n",
     "turing: cannot open src.txt: No such file or directory\n"},
    {"no files at all", nullptr, nullptr, "0 errors\n \n^\n\nSuccess!\n",
     "turing: cannot open src.txt: No such file or directory\n"
     "turing: cannot open input.txt: No such file or directory\n"},
};

// The trace of the machine "00, ,>,00" on an empty tape, up to at least that many bytes: step k
// shows k + 1 blanks with the caret under the last.
std::string never_halting_trace(std::size_t bytes) {
  std::string trace = "0 errors\n";
  for (std::size_t step = 1; trace.size() < bytes; ++step) {
    trace += std::string(step + 1, ' ') + "\n" + std::string(step, ' ') + "^\n\n";
  }
  return trace;
}

TEST(EndToEndTest, PrintsExactlyTheTrace) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const ScratchDir dir;
    if (c.src != nullptr) dir.write("src.txt", c.src);
    if (c.input != nullptr) dir.write("input.txt", c.input);
    const ProgramRun run = run_program(dir.path());
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.exit_code, 0);
  }
}

TEST(EndToEndTest, AMachineThatNeverHaltsKeepsPrinting) {
  const ScratchDir dir;
  dir.write("src.txt", "00, ,>,00\n");
  dir.write("input.txt", "");
  const std::string expected = never_halting_trace(100'000);
  const ProgramRun run = run_program(dir.path(), {expected.size()});
  ASSERT_GE(run.out.size(), expected.size());
  EXPECT_EQ(run.out.substr(0, expected.size()), expected);
  EXPECT_EQ(run.exit_code, -1);
}

TEST(EndToEndTest, ATerminationSignalStillWritesWhatIsBuffered) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const ScratchDir dir;
    dir.write("src.txt", "00, ,>,00\n");
    dir.write("input.txt", "");
    const ProgramRun run = run_into_file(dir.path(), signal);
    // Into a file the program can write megabytes before the signal arrives.
    const std::string expected = never_halting_trace(run.out.size());
    EXPECT_EQ(run.out, expected.substr(0, run.out.size()));
    EXPECT_EQ(run.out.back(), '\n');
    EXPECT_EQ(run.end_signal, signal);
  }
}

TEST(EndToEndTest, OnATerminalPrintsTheSameBytesAndWaitsForAKey) {
  const ScratchDir dir;
  dir.write("src.txt", "00, ,<,01\n01,1,0,02\n02,0,#,03\n");
  dir.write("input.txt", "11");
  const ProgramRun run = run_in_terminal(dir.path(), "Success!\n");
  EXPECT_EQ(run.out, "0 errors\n11 \n ^\n\n10 \n ^\n\n10 \n ^\n\n10 \n ^\n\nSuccess!\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_code, 0);
}

}  // namespace
