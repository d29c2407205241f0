// The program as one process among others: signals that its caller ignores or sends in every
// phase, output that nobody reads, input held open, and a limit on its memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/futex.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/machines.h"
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

// Once the trace is written, the signals are handled as they were found: Ctrl-C at the wait for a
// key ends the program as it ends any other.
TEST(ProcessTest, AnInterruptEndsTheWaitForAKey) {
  const ScratchDir dir;
  dir.write("src.txt", "00, ,#,1\n");
  dir.write("input.txt", "");
  StartedProgram program(dir.path(), {});
  ASSERT_TRUE(program.read_until("Success!\n"));
  ASSERT_TRUE(program.sleeps());  // in the wait for a key: nothing else is left to wait for
  program.send(SIGINT);
  ASSERT_TRUE(program.ends());
  EXPECT_EQ(program.result().end_signal, SIGINT);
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

// `timeout 1 turing | sleep 3`: the program must not wait for a reader that does not read, nor
// then for a key, also when the signal comes in the machine's last write.
TEST(ProcessTest, ATerminationSignalEndsAWriteThatWaitsOnAFullPipe) {
  const struct {
    const char* name;
    const char* src;
    std::string input;
  } cases[] = {
      {"a machine that never halts", kNeverHalts, ""},
      {"a machine that halts with its trace not yet written", "00, ,#,1\n",
       std::string(30'000, 'a')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchDir dir;
    dir.write("src.txt", c.src);
    dir.write("input.txt", c.input);
    StartedProgram program(dir.path(), {});
    ASSERT_TRUE(program.wait_for_full_output());
    program.send(SIGTERM);
    EXPECT_TRUE(program.ends());
    EXPECT_EQ(program.result().end_signal, SIGTERM);
  }
}

// `perl -e 'alarm 1; exec @ARGV' turing`: the caller's alarm ends the program as it would end cat,
// also while its output waits on a reader that does not read.
TEST(ProcessTest, TheCallersAlarmEndsTheProgram) {
  const ScratchDir dir;
  dir.write("src.txt", kCounter);
  dir.write("input.txt", kCounterTape);
  StartedProgram::Setup setup;
  setup.alarm_seconds = 1;
  StartedProgram program(dir.path(), setup);
  ASSERT_TRUE(program.ends());
  EXPECT_EQ(program.result().end_signal, SIGALRM);
}

// After SIGTERM the output goes on to the end of the line in progress as long as the reader takes
// it, in order: never cut short while the reader reads, and never with a hole. A tape of 256 KiB
// walked leftwards makes each line far larger than a pipe holds.
TEST(ProcessTest, AfterASignalTheOutputEndsOnAWholeLineWithoutAHole) {
  const ScratchDir dir;
  const std::size_t cells = std::size_t{256} << 10;
  dir.write("src.txt", "00, ,<,left\nleft,a,<,left\n");
  dir.write("input.txt", std::string(cells - 1, 'a'));
  StartedProgram program(dir.path(), {});
  ASSERT_TRUE(program.read_at_least(std::size_t{3} << 20));
  program.send(SIGTERM);
  while (program.read_at_least(program.out().size() + 1)) {
  }
  ASSERT_TRUE(program.ends());
  EXPECT_EQ(program.result().end_signal, SIGTERM);
  const std::string& out = program.out();
  ASSERT_EQ(out.back(), '\n');
  const std::vector<std::string> lines = lines_of(out);
  ASSERT_EQ(lines.front(), "0 errors");
  const std::string tape = std::string(cells - 1, 'a') + " ";
  for (std::size_t at = 1; at < lines.size(); ++at) {
    const std::size_t display = (at - 1) / 3;
    const std::size_t head = cells - 2 - display;
    const std::string expected[] = {tape, std::string(head, ' ') + "^", ""};
    ASSERT_TRUE(lines[at] == expected[(at - 1) % 3]) << "line " << at + 1;
  }
}

// After a signal the output goes out in whole lines of at most PIPE_BUF bytes, each of which a pipe
// takes whole: a reader reads whole lines. The pipe holds one page, which a write of more than
// PIPE_BUF does not fit. The lines are of PIPE_BUF bytes with their line feeds; or of a quarter of
// it, where two displays and the tape of a third make PIPE_BUF + 1. The signal comes in the write
// of a block of the trace, whose rest then goes out; a block ends anywhere, and the start of a line
// at its end waits for the next.
TEST(ProcessTest, AfterASignalEachWriteIsWholeLinesOfAtMostPipeBuf) {
  for (const std::size_t line : {PIPE_BUF, PIPE_BUF / 4}) {
    SCOPED_TRACE(line);
    const ScratchDir dir;
    const std::size_t cells = line - 2;
    dir.write("src.txt", "00, ,a,01\n01,a, ,00\n");
    dir.write("input.txt", std::string(cells, 'b'));
    StartedProgram::Setup setup;
    setup.output_pipe_size = PIPE_BUF;
    StartedProgram program(dir.path(), setup);
    // The signal is to come as the write of a block of 64 KiB begins, with the most left to write:
    // the pipe is read a page at a time until a write has ended (/proc/PID/io counts them) and the
    // next one waits on the full pipe.
    const auto writes_ended = [&program] {
      std::ifstream io("/proc/" + std::to_string(program.pid()) + "/io");
      for (std::string name, count; io >> name >> count;)
        if (name == "syscw:") return count;
      return std::string();
    };
    ASSERT_TRUE(program.read_at_least(std::size_t{256} << 10));
    const auto waits_to_write = [&program] {
      return program.wait_for_full_output() && program.sleeps_in({SYS_write});
    };
    ASSERT_TRUE(waits_to_write());
    const std::string before = writes_ended();
    const Deadline deadline;
    while (writes_ended() == before) {
      ASSERT_FALSE(deadline.passed());
      ASSERT_TRUE(program.read_at_least(program.out().size() + 1));
      ASSERT_TRUE(waits_to_write());
    }
    program.send(SIGTERM);
    // Once the signal is taken the write that waited has returned. The first read takes what the
    // pipe held before, which may end anywhere; each read after it takes one write, since the pipe
    // is full until it is read.
    ASSERT_TRUE(program.took_the_signals());
    ASSERT_TRUE(program.read_at_least(program.out().size() + 1));
    std::vector<std::size_t> read_ends;
    while (program.read_at_least(program.out().size() + 1))
      read_ends.push_back(program.out().size());
    ASSERT_TRUE(program.ends());
    EXPECT_EQ(program.result().end_signal, SIGTERM);
    const std::string& out = program.out();
    EXPECT_GE(read_ends.size(), 8U);
    std::vector<std::size_t> inside_a_line;
    std::copy_if(read_ends.begin(), read_ends.end(), std::back_inserter(inside_a_line),
                 [&out](std::size_t end) { return out[end - 1] != '\n'; });
    EXPECT_EQ(inside_a_line, std::vector<std::size_t>())
        << "the first read that ends inside a line ends at byte " << inside_a_line.front();
    std::string trace = "0 errors\n";
    for (std::size_t display = 0; trace.size() < out.size(); ++display)
      trace += std::string(cells, 'b') + (display % 2 == 0 ? "a" : " ") + "\n" +
               std::string(cells, ' ') + "^\n\n";
    EXPECT_TRUE(out == trace.substr(0, out.size()));
    EXPECT_EQ(out.back(), '\n');
  }
}

// A second Ctrl-C, while the ending that a first signal began waits on a reader that does not
// read, ends the program at once: nothing more is written, not even the note again. Any
// termination signal before it counts as the first.
TEST(ProcessTest, ASecondInterruptEndsTheProgramAtOnce) {
  const std::string note =
      std::string("turing: ") + kNoHaltNote +
      "\nturing: src.txt: the machine never halts: after step 3 it is in the same state as after "
      "step 2, with the head 1 cell further right on a blank just added to the tape, and it never "
      "went back left of where it was then, so it repeats that step further right for ever, with "
      "the command on line 1 (the state \"00\"); stop it with Ctrl-C\n";
  for (const int first : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(first);
    const ScratchDir dir;
    dir.write("src.txt", kNeverHalts);
    dir.write("input.txt", "1");
    StartedProgram::Setup setup;
    setup.err_path = dir.path() / "err";
    StartedProgram program(dir.path(), setup);
    ASSERT_TRUE(program.wait_for_full_output());
    ASSERT_TRUE(program.sleeps_in({SYS_write}));
    ASSERT_EQ(read_file(dir.path() / "err"), note);
    program.send(first);
    // Taken: the program now waits for the reader, for a second.
    ASSERT_TRUE(program.took_the_signals());
    program.send(SIGINT);
    ASSERT_TRUE(program.ends());
    EXPECT_EQ(program.result().end_signal, SIGINT);
    EXPECT_EQ(read_file(dir.path() / "err"), note);
  }
}

// turing-grade's workers keep the termination signals and the timer's off, so that the main
// thread takes them: /proc/PID/task/TID/status gives each thread's mask.
TEST(ProcessTest, TuringGradesWorkersBlockTheTerminationSignals) {
  if (std::getenv("TURING_RUNNER") != nullptr) GTEST_SKIP() << "the runner has threads of its own";
  if (!std::filesystem::exists("/proc/self/task")) GTEST_SKIP() << "no /proc to read masks from";
  const ScratchDir dir;
  std::filesystem::create_directory(dir.path() / "slow");
  dir.write("slow/src.txt", kCounter);
  dir.write("slow/input.txt", kCounterTape);
  StartedProgram::Setup setup;
  setup.invocation = {true, {"--steps", "100000000000", "-j", "3", "slow", "slow", "slow"}};
  StartedProgram program(dir.path(), setup);
  const std::filesystem::path tasks = "/proc/" + std::to_string(program.pid()) + "/task";
  const auto masks = [&tasks] {
    std::map<std::string, std::string> found;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
      std::ifstream status(task.path() / "status");
      for (std::string line; std::getline(status, line);)
        if (line.rfind("SigBlk:", 0) == 0) found[task.path().filename().string()] = line;
    }
    return found;
  };
  // As it starts a thread, the C library blocks every signal for a moment, SIGUSR1 among them,
  // which the program never blocks, and the main thread blocks the termination signals until the
  // last has started: the masks are read once no thread has SIGUSR1 blocked and the main thread
  // has none.
  std::map<std::string, std::string> found;
  const std::string main_thread = std::to_string(program.pid());
  ASSERT_TRUE(Deadline().wait_until([&] {
    found = masks();
    return found.size() == 4 && found[main_thread] == "SigBlk:\t0000000000000000" &&
           std::all_of(found.begin(), found.end(), [](const auto& task) {
             return (std::stoull(task.second.substr(8), nullptr, 16) >> (SIGUSR1 - 1) & 1) == 0;
           });
  }));
  // SIGHUP, SIGINT, SIGTERM, SIGXCPU and SIGRTMAX - 1: bits 0, 1, 14, 23 and 62.
  ASSERT_EQ(SIGRTMAX, 64);
  for (const auto& [thread, mask] : found) {
    SCOPED_TRACE(thread);
    if (thread != main_thread) {
      EXPECT_EQ(mask, "SigBlk:\t4000000000804003");
    }
  }
}

// turing-grade takes a run past the first machine not yet written only while the results that
// wait hold less than 32 MiB: behind one slow run the other thread waits, instead of running every
// other machine and holding all their results, here each a tape of 1 MiB. It waits on a condition
// without a time (glibc's futex FUTEX_WAIT_BITSET with no timeout), where the main thread's wait
// for results has one.
TEST(ProcessTest, TuringGradesRunsWaitBehindASlowRun) {
#ifndef __GLIBC__
  GTEST_SKIP() << "which wait is which is read from glibc's futex calls";
#endif
  if (std::getenv("TURING_RUNNER") != nullptr) GTEST_SKIP() << "the runner has threads of its own";
  if (!std::filesystem::exists("/proc/self/task")) GTEST_SKIP() << "no /proc to read threads from";
  const ScratchDir dir;
  std::filesystem::create_directory(dir.path() / "slow");
  std::filesystem::create_directory(dir.path() / "fast");
  dir.write("slow/src.txt", kCounter);
  dir.write("fast/src.txt", "00, ,#,h\n");
  std::string case_line(std::size_t{1} << 20, 'b');
  case_line.insert(0, 1, '"');
  case_line += "x\" => halt\n";
  dir.write("cases.txt", case_line);
  StartedProgram::Setup setup;
  setup.err_path = dir.path() / "err";
  setup.invocation = {true, {"--cases", "cases.txt", "--steps", "100000000000", "-j", "2", "slow"}};
  setup.invocation.arguments.insert(setup.invocation.arguments.end(), 100, "fast");
  StartedProgram program(dir.path(), setup);
  const auto waits_for_room = [](const ThreadCall& call) {
    return call.number == SYS_futex && call.arguments.size() >= 4 &&
           (call.arguments[1] & FUTEX_CMD_MASK) == FUTEX_WAIT_BITSET && call.arguments[3] == 0;
  };
  // Until a thread waits for room, or one has ended (it ran out of runs).
  std::vector<ThreadCall> threads;
  bool all_started = false;
  ASSERT_TRUE(Deadline().wait_until([&] {
    threads = program.threads();
    if (threads.size() != 3) return all_started;
    all_started = true;
    return std::any_of(threads.begin(), threads.end(), waits_for_room);
  }));
  ASSERT_EQ(threads.size(), 3U);
  EXPECT_EQ(std::count_if(threads.begin(), threads.end(), waits_for_room), 1);
  program.send(SIGTERM);
  ASSERT_TRUE(program.ends());
  EXPECT_EQ(program.result().end_signal, SIGTERM);
  EXPECT_EQ(
      read_file(dir.path() / "err"),
      "turing-grade: stopped by SIGTERM with 0 of 101 machines' results written: they are not "
      "complete\n");
}

// A note that the machine goes on (a proof that it never halts, or the facts of a long run) is what
// a person who stops it needs last: a termination signal writes it again as the last line, also
// when a second one follows at once.
TEST(ProcessTest, ASignalAfterANoteOfALoopWritesItAgainLast) {
  const struct {
    const char* name;
    const char* src;
    const char* input;
    std::size_t output_before_the_signal;
    const char* note_begins;
  } cases[] = {
      {"a proof, then Ctrl-C", kNeverHalts, "", 1 << 20,
       "turing: src.txt: the machine never halts"},
      {"a long run, then Ctrl-C", kCounter, kCounterTape, 4 << 20,
       "turing: src.txt: the machine has made 69632 steps and goes on"},
  };
  // One signal; or two SIGTERMs at once, as coreutils' timeout sends them (to the program and to
  // its process group), which must not cut the ending short.
  const std::vector<std::vector<int>> signals = {{SIGINT}, {SIGTERM}, {SIGTERM, SIGTERM}};
  for (const std::vector<int>& sent : signals) {
    const int signal = sent.front();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", signals " + std::to_string(sent.size()) + " of " +
                   std::to_string(signal));
      const ScratchDir dir;
      dir.write("src.txt", c.src);
      dir.write("input.txt", c.input);
      StartedProgram::Setup setup;
      setup.err_path = dir.path() / "err";
      StartedProgram program(dir.path(), setup);
      ASSERT_TRUE(program.read_at_least(c.output_before_the_signal));
      // The second once the first is taken (two at once would merge).
      for (const int each : sent) {
        if (&each != &sent.front()) {
          ASSERT_TRUE(program.took_the_signals());
        }
        program.send(each);
      }
      while (program.read_at_least(program.out().size() + 1)) {
      }
      ASSERT_TRUE(program.ends());
      EXPECT_EQ(program.result().end_signal, signal);
      const std::string err = read_file(dir.path() / "err");
      const std::size_t note = err.find(c.note_begins);
      ASSERT_NE(note, std::string::npos) << err;
      const std::string line = err.substr(note, err.find('\n', note) + 1 - note);
      EXPECT_EQ(err.substr(note), line + line);
    }
  }
}

// As services run it: with SIGPIPE ignored, a reader that goes away is a write error like any
// other, not a reason to run on for ever.
TEST(ProcessTest, AReaderThatGoesAwayWhileSigpipeIsIgnoredIsAWriteError) {
  const ScratchDir dir;
  dir.write("src.txt", kCounter);
  dir.write("input.txt", kCounterTape);
  StartedProgram::Setup setup;
  setup.ignored_signals = {SIGPIPE};
  setup.err_path = dir.path() / "err";
  StartedProgram program(dir.path(), setup);
  ASSERT_TRUE(program.read_at_least(1));
  program.close_output();
  ASSERT_TRUE(program.ends());
  EXPECT_EQ(program.result().exit_code, 1);
  EXPECT_EQ(read_file(dir.path() / "err"),
            std::string("turing: ") + kNoHaltNote + "\nturing: write error: Broken pipe\n");
}

// An output that another program left non-blocking takes the trace whole: the program waits
// whenever the pipe is full.
TEST(ProcessTest, ANonBlockingOutputLosesNothing) {
  const ScratchDir dir;
  const std::string tape(200'000, 'a');
  dir.write("src.txt", "00, ,#,1\n");
  dir.write("input.txt", tape);
  StartedProgram::Setup setup;
  setup.nonblocking_output = true;
  StartedProgram program(dir.path(), setup);
  // The trace is far more than the pipe holds: the program sleeps only once the pipe is full.
  ASSERT_TRUE(program.sleeps());
  ASSERT_TRUE(program.read_until("Success!\n"));
  const std::string display = tape + " \n" + std::string(tape.size(), ' ') + "^\n\n";
  EXPECT_TRUE(program.out() == "0 errors\n" + display + display + "Success!\n");
  program.close_input();
  ASSERT_TRUE(program.ends());
  EXPECT_EQ(program.result().exit_code, 0);
}

// src.txt as a pipe that the test writes into, so that the program's loading waits on the test.
class CommandPipe {
 public:
  explicit CommandPipe(const ScratchDir& dir) : path_(dir.path() / "src.txt") {
    made_ = mkfifo(path_.c_str(), 0600) == 0;
    dir.write("input.txt", "a");
  }
  ~CommandPipe() { close_writer(); }
  CommandPipe(const CommandPipe&) = delete;
  CommandPipe& operator=(const CommandPipe&) = delete;

  // Writes the bytes, once the program has opened the other end (waited for until a Deadline).
  bool write(const std::string& bytes) {
    if (!made_ || (writer_ < 0 && !open_writer())) return false;
    return ::write(writer_, bytes.data(), bytes.size()) == std::ssize(bytes);
  }
  // Waits until the program has read everything written (until a Deadline): it then waits in a
  // read for more.
  bool taken() const {
    return Deadline().wait_until([this] {
      int held = 0;
      return ioctl(writer_, FIONREAD, &held) == 0 && held == 0;
    });
  }
  void close_writer() {
    if (writer_ >= 0) close(writer_);
    writer_ = -1;
  }

 private:
  // Without a reader, opening for writing without waiting fails with ENXIO.
  bool open_writer() {
    Deadline().wait_until([this] {
      writer_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      return writer_ >= 0;
    });
    return writer_ >= 0 && fcntl(writer_, F_SETFL, 0) == 0;
  }

  std::filesystem::path path_;
  bool made_ = false;
  int writer_ = -1;
};

// A command file whose writer has not finished: loading waits for it, and a termination signal
// must end that wait, also one that comes with more bytes and so arrives between two reads.
TEST(ProcessTest, ATerminationSignalEndsLoading) {
  const ScratchDir dir;
  CommandPipe src(dir);
  StartedProgram program(dir.path(), {});
  ASSERT_TRUE(src.write("00, ,"));
  ASSERT_TRUE(src.taken());
  ASSERT_TRUE(src.write(">,00\n"));
  program.send(SIGTERM);
  EXPECT_TRUE(program.ends());
  EXPECT_EQ(program.result().end_signal, SIGTERM);
}

// A pipe gives its bytes once, and it is read once: its notes still name the line, since lines are
// counted as the file is read.
TEST(ProcessTest, ACommandFileThatIsAPipeIsReadOnce) {
  const ScratchDir dir;
  CommandPipe src(dir);
  StartedProgram::Setup setup;
  setup.err_path = dir.path() / "err";
  StartedProgram program(dir.path(), setup);
  ASSERT_TRUE(src.write("// comment\n00,a\n"));
  src.close_writer();
  program.close_input();
  while (program.read_at_least(program.out().size() + 1)) {
  }
  ASSERT_TRUE(program.ends());
  EXPECT_EQ(program.out(), "Error in 1 line\n1 errors\n");
  EXPECT_EQ(read_file(dir.path() / "err"),
            "turing: src.txt:2: command 1: too few fields, 2 of 4; a command is four fields, "
            "state,read letter,write letter,next state\n");
  EXPECT_EQ(program.result().exit_code, 0);
}

// A limit on CPU time set as bash's ulimit -t sets it, soft and hard alike, would end the program
// by SIGKILL, which loses what is buffered; the program lowers the soft limit so that SIGXCPU,
// which it catches, comes first. A limit of one second, which cannot be lowered, gets a timer.
TEST(ProcessTest, ALimitOnCpuTimeEndsTheProgramBySigxcpu) {
  if (std::getenv("TURING_RUNNER") != nullptr) GTEST_SKIP() << "the runner takes its own time";
  const ScratchDir dir;
  dir.write("src.txt", kCounter);
  dir.write("input.txt", kCounterTape);
  for (const rlim_t seconds : {2, 1}) {
    SCOPED_TRACE(seconds);
    const ProgramRun run = run_with_output_to(dir.path(), "/dev/null", 0, seconds);
    EXPECT_EQ(run.end_signal, SIGXCPU);
    // The counter goes on past the step of the note about long runs, which the signal repeats;
    // before the run, it is said that no command halts.
    const std::string before = std::string("turing: ") + kNoHaltNote + "\n";
    ASSERT_EQ(run.err.substr(0, before.size()), before);
    const std::string after = run.err.substr(before.size());
    const std::string note = after.substr(0, after.find('\n') + 1);
    EXPECT_EQ(note.rfind("turing: src.txt: the machine has made 69632 steps and goes on", 0), 0);
    EXPECT_EQ(after, note + note);
  }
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
  EXPECT_EQ(read_file(dir.path() / "err"),
            std::string("turing: ") + kNoHaltNote + "\nturing: out of memory\n");
  EXPECT_EQ(program.result().exit_code, 1);
}

// A line longer than the piece the file is read in is held for its own length, not for the rest of
// the file: a long first line in front of 120 MB of comments runs under a limit of 100 MB.
TEST(ProcessTest, ALongLineTakesOnlyItsOwnRoom) {
  if (kSanitized) GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
  if (std::getenv("TURING_RUNNER") != nullptr) GTEST_SKIP() << "the runner needs more memory";
  const ScratchDir dir;
  std::string src = "// " + std::string(100'000, 'x') + "\n";
  const std::string comment = "// a comment of the kind that explains a machine at some length\n";
  while (src.size() < (std::size_t{120} << 20)) src += comment;
  dir.write("src.txt", src + "00, ,#,done\n");
  dir.write("input.txt", "");
  StartedProgram::Setup setup;
  setup.memory_limit = std::size_t{100} << 20;
  setup.err_path = dir.path() / "err";
  StartedProgram program(dir.path(), setup);
  ASSERT_TRUE(program.read_until("Success!\n")) << read_file(dir.path() / "err");
  EXPECT_EQ(program.out(), "0 errors\n \n^\n\n \n^\n\nSuccess!\n");
  program.close_input();
  ASSERT_TRUE(program.ends());
  EXPECT_EQ(program.result().exit_code, 0);
}

// A command too long to run is said to be before it is held: a line of 5 GB (a sparse file) under
// a limit of 100 MB. An endless file without a line feed ends too, once a line has 256 MiB.
TEST(ProcessTest, ACommandTooLongIsNotHeld) {
  if (kSanitized) GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
  if (std::getenv("TURING_RUNNER") != nullptr) GTEST_SKIP() << "the runner needs more memory";
  const auto note = [](int line) {
    return "turing: src.txt:" + std::to_string(line) +
           ": the line is too large: a command takes less than 256 MiB\n";
  };
  const ScratchDir dir;
  dir.write("src.txt", "00, ,#,done\n");
  std::filesystem::resize_file(dir.path() / "src.txt", std::uint64_t{5} << 30);
  dir.write("input.txt", "");
  StartedProgram::Setup setup;
  setup.memory_limit = std::size_t{100} << 20;
  setup.err_path = dir.path() / "err";
  StartedProgram program(dir.path(), setup);
  program.close_input();
  ASSERT_TRUE(program.ends());
  EXPECT_EQ(program.out(), "");
  EXPECT_EQ(read_file(dir.path() / "err"), note(2));
  EXPECT_EQ(program.result().exit_code, 1);

  std::filesystem::remove(dir.path() / "src.txt");
  std::filesystem::create_symlink("/dev/zero", dir.path() / "src.txt");
  const ProgramRun endless = run_program(dir.path());
  EXPECT_EQ(endless.out, "");
  EXPECT_EQ(endless.err, note(1));
  EXPECT_EQ(endless.exit_code, 1);
}

// Only the tape file's last line takes room: a line of 120 MB before it runs under a limit of
// 100 MB.
TEST(ProcessTest, AnEarlierTapeLineTakesNoRoom) {
  if (kSanitized) GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
  if (std::getenv("TURING_RUNNER") != nullptr) GTEST_SKIP() << "the runner needs more memory";
  const ScratchDir dir;
  dir.write("src.txt", "00, ,#,done\n");
  dir.write("input.txt", std::string(std::size_t{120} << 20, 'a') + "\n ab\n");
  StartedProgram::Setup setup;
  setup.memory_limit = std::size_t{100} << 20;
  setup.err_path = dir.path() / "err";
  StartedProgram program(dir.path(), setup);
  ASSERT_TRUE(program.read_until("Success!\n")) << read_file(dir.path() / "err");
  EXPECT_EQ(program.out(), "0 errors\n ab \n   ^\n\n ab \n   ^\n\nSuccess!\n");
  program.close_input();
  ASSERT_TRUE(program.ends());
  EXPECT_EQ(program.result().exit_code, 0);
}

}  // namespace
