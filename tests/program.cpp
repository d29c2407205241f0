// Starts the program with fork and exec and collects its output.
#include "tests/program.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe make_pipe() {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
  return {ends[0], ends[1]};
}

// In the child: every signal the program may meet at its default action and none blocked, as a
// shell started from a terminal leaves them, whatever the test runner set.
void default_signals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGXCPU, SIGXFSZ})
    std::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// In the child, in that directory: the program built beside the tests, unless TURING_PROGRAM names
// another, or turing-grade (or TURING_GRADE_PROGRAM), with the arguments; TURING_RUNNER, when set,
// runs it (as Wine runs the Windows build).
[[noreturn]] void exec_program(const std::filesystem::path& dir,
                               const Invocation& invocation = {}) {
  const bool grade = invocation.grade;
  const char* const chosen = std::getenv(grade ? "TURING_GRADE_PROGRAM" : "TURING_PROGRAM");
  const char* const program = chosen != nullptr ? chosen
                              : grade           ? TURING_GRADE_PROGRAM
                                                : TURING_PROGRAM;
  const char* const runner = std::getenv("TURING_RUNNER");
  std::vector<const char*> argv;
  if (runner != nullptr) argv.push_back(runner);
  argv.push_back(program);
  std::transform(invocation.arguments.begin(), invocation.arguments.end(), std::back_inserter(argv),
                 [](const std::string& argument) { return argument.c_str(); });
  argv.push_back(nullptr);
  if (chdir(dir.c_str()) == 0) execv(argv.front(), const_cast<char* const*>(argv.data()));
  _exit(127);
}

// In the child: the user and group nobody, with no other groups; it ends where that fails, lest
// the program run as root.
void become_nobody() {
  constexpr id_t kNobody = 65534;
  if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
}

// The system call in which the thread sleeps, from /proc/PID/task/TID (or /proc/PID for the first
// thread).
ThreadCall call_of(const std::filesystem::path& task) {
  std::ifstream file(task / "syscall");
  ThreadCall call;
  std::string first;
  if (!(file >> first) || first == "running") return call;
  call.number = std::stol(first);
  for (std::string argument; file >> argument && argument.rfind("0x", 0) == 0;)
    call.arguments.push_back(std::stoul(argument, nullptr, 16));
  return call;
}

// In the child: the file, opened for writing, becomes the descriptor target.
void write_into(const std::filesystem::path& path, int target) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd == target || fd < 0) return;
  dup2(fd, target);
  close(fd);
}

// Appends what the descriptor has to the text; false once it is at its end. Waits for it.
bool drain(int fd, std::string& text) {
  std::array<char, 65536> chunk;
  ssize_t got;
  do {
    got = read(fd, chunk.data(), chunk.size());
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return false;
  text.append(chunk.data(), static_cast<std::size_t>(got));
  return true;
}

// Appends what the descriptor has, waiting for it until the deadline; false once it is at its
// end, or the deadline came.
bool drain_by(int fd, std::string& text, const Deadline& deadline) {
  pollfd ready{fd, POLLIN, 0};
  int found;
  do {
    found = poll(&ready, 1, deadline.left_ms());
  } while (found < 0 && errno == EINTR);
  return found == 1 && drain(fd, text);
}

// Drains the descriptor to its end, or to the deadline or the cap.
void drain_all(int fd, std::string& text, const Deadline& deadline) {
  while (text.size() < kOutputCap && drain_by(fd, text, deadline)) {
  }
}

void record(int status, ProgramRun& run) {
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.end_signal = WTERMSIG(status);
}

// Waits for the child to end; past the deadline it is killed, and the run marked as cut short.
void wait_for(pid_t child, ProgramRun& run, const Deadline& deadline) {
  int status = 0;
  if (!deadline.wait_until([&] { return waitpid(child, &status, WNOHANG) == child; })) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    run.cut_short = true;
  }
  record(status, run);
}

// Whether the child has ended, leaving it to be waited for.
bool has_ended(pid_t child) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == child;
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

ProgramRun run_program_once(const std::filesystem::path& dir, const RunLimit& limit,
                            const Invocation& invocation) {
  const Pipe out = make_pipe();
  const Pipe err = make_pipe();
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    default_signals();
    close(STDIN_FILENO);
    if (limit.input_at_end) open("/dev/null", O_RDONLY);  // the lowest free descriptor: 0
    dup2(out.write, STDOUT_FILENO);
    dup2(limit.error_with_output ? out.write : err.write, STDERR_FILENO);
    for (const int fd : {out.read, out.write, err.read, err.write}) close(fd);
    if (limit.unprivileged && geteuid() == 0) become_nobody();
    exec_program(dir, invocation);
  }
  close(out.write);
  close(err.write);

  ProgramRun run;
  const Deadline deadline;
  std::array<pollfd, 2> open{{{out.read, POLLIN, 0}, {err.read, POLLIN, 0}}};
  bool stopped = false;
  while (open[0].fd >= 0 || open[1].fd >= 0) {
    if (deadline.passed() || run.out.size() + run.err.size() >= kOutputCap) {
      run.cut_short = true;
      break;
    }
    if (poll(open.data(), open.size(), deadline.left_ms()) < 0) continue;
    for (std::size_t i = 0; i < open.size(); ++i) {
      if (open[i].fd < 0 || open[i].revents == 0) continue;
      if (!drain(open[i].fd, i == 0 ? run.out : run.err)) {
        close(open[i].fd);
        open[i].fd = -1;
      }
    }
    if (!stopped && run.out.size() >= limit.output_bytes) {
      stopped = true;
      if (limit.stop_signal != 0) {
        kill(child, limit.stop_signal);
      } else {
        close(open[0].fd);
        open[0].fd = -1;
      }
    }
  }
  for (const pollfd& stream : open) {
    if (stream.fd >= 0) close(stream.fd);
  }
  if (run.cut_short) kill(child, SIGKILL);
  wait_for(child, run, deadline);
  return run;
}

ProgramRun run_with_output_to_once(const std::filesystem::path& dir, const std::string& path,
                                   std::size_t file_size_limit, rlim_t cpu_seconds) {
  const Pipe err = make_pipe();
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    default_signals();
    close(STDIN_FILENO);
    close(STDOUT_FILENO);
    if (!path.empty()) write_into(path, STDOUT_FILENO);
    const rlim_t cap = file_size_limit != 0 ? file_size_limit : kFileCap;
    const rlimit limit{cap, cap};
    setrlimit(RLIMIT_FSIZE, &limit);
    if (cpu_seconds != 0) {
      const rlimit cpu{cpu_seconds, cpu_seconds};  // as bash's ulimit -t sets it
      setrlimit(RLIMIT_CPU, &cpu);
    }
    dup2(err.write, STDERR_FILENO);
    close(err.read);
    close(err.write);
    exec_program(dir);
  }
  close(err.write);
  ProgramRun run;
  const Deadline deadline;
  drain_all(err.read, run.err, deadline);
  close(err.read);
  wait_for(child, run, deadline);
  return run;
}

// Appends what the file holds; it is never waited for.
void read_whole(const std::filesystem::path& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY);
  while (text.size() < kOutputCap && drain(fd, text)) {
  }
  close(fd);
}

ProgramRun run_into_file_once(const std::filesystem::path& dir, int stop_signal) {
  const std::filesystem::path trace = dir / "trace";
  const std::filesystem::path errors = dir / "errors";
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    default_signals();
    close(STDIN_FILENO);
    // A program that is not stopped in time must not fill the disk.
    const rlimit cap{kFileCap, kFileCap};
    setrlimit(RLIMIT_FSIZE, &cap);
    write_into(trace, STDOUT_FILENO);
    write_into(errors, STDERR_FILENO);
    exec_program(dir);
  }
  const Deadline deadline;
  deadline.wait_until([&] {
    std::error_code error;
    return (std::filesystem::file_size(trace, error) > 0 && !error) || has_ended(child);
  });
  kill(child, stop_signal);
  ProgramRun run;
  wait_for(child, run, deadline);
  // The program ended: the files hold all they will.
  read_whole(trace, run.out);
  read_whole(errors, run.err);
  return run;
}

// Wine, which runs the Windows build, now and then fails by itself as a program ends: it says
// "wine client error" (a descriptor of its own gone bad) and ends with status 1, whatever the
// program did. Such a run says nothing of the program, and is run again.
template <typename Run>
ProgramRun again_where_the_runner_failed(const Run& run_once) {
  constexpr int kAttempts = 3;
  for (int attempt = 1;; ++attempt) {
    ProgramRun run = run_once();
    if (attempt == kAttempts || std::getenv("TURING_RUNNER") == nullptr ||
        run.err.find("wine client error") == std::string::npos)
      return run;
    std::cerr << "the runner failed by itself, so the run is run again: " << run.err;
  }
}

}  // namespace

ProgramRun run_program(const std::filesystem::path& dir, RunLimit limit,
                       const Invocation& invocation) {
  return again_where_the_runner_failed([&] { return run_program_once(dir, limit, invocation); });
}

ProgramRun run_with_output_to(const std::filesystem::path& dir, const std::string& path,
                              std::size_t file_size_limit, rlim_t cpu_seconds) {
  return again_where_the_runner_failed(
      [&] { return run_with_output_to_once(dir, path, file_size_limit, cpu_seconds); });
}

ProgramRun run_into_file(const std::filesystem::path& dir, int stop_signal) {
  return again_where_the_runner_failed([&] { return run_into_file_once(dir, stop_signal); });
}

PseudoTerminal::PseudoTerminal() : fd(posix_openpt(O_RDWR | O_NOCTTY)) {
  if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0)
    throw std::runtime_error("no pseudo-terminal");
  side_ = ptsname(fd);
}

PseudoTerminal::~PseudoTerminal() { close(fd); }

void PseudoTerminal::become_the_childs(bool error_too) const {
  setsid();
  const int side = open(side_.c_str(), O_RDWR);
  termios settings{};
  tcgetattr(side, &settings);
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(side, TCSANOW, &settings);
  dup2(side, STDIN_FILENO);
  dup2(side, STDOUT_FILENO);
  if (error_too) dup2(side, STDERR_FILENO);
  close(side);
  close(fd);
}

ProgramRun run_in_terminal(const std::filesystem::path& dir, const std::string& until,
                           bool error_too) {
  const PseudoTerminal pty;
  const int terminal = pty.fd;
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    default_signals();
    pty.become_the_childs(error_too);
    exec_program(dir);
  }

  ProgramRun run;
  const Deadline deadline;
  while (!ends_with(run.out, until) && run.out.size() < kOutputCap &&
         drain_by(terminal, run.out, deadline)) {
  }
  // It waits for the key once it sleeps in a read of standard input, having printed nothing more.
  const bool reads_the_key = deadline.wait_until([&] {
    const ThreadCall call = call_of(std::filesystem::path("/proc") / std::to_string(child));
    return has_ended(child) ||
           (call.number == SYS_read && !call.arguments.empty() && call.arguments[0] == 0);
  });
  pollfd more{terminal, POLLIN, 0};
  const bool printed_more = poll(&more, 1, 0) > 0 && drain(terminal, run.out);
  if (!reads_the_key || printed_more || has_ended(child)) run.err = "did not wait for a key";
  if (write(terminal, "\n", 1) != 1) run.err = "could not type";
  drain_all(terminal, run.out, deadline);
  wait_for(child, run, deadline);
  return run;
}

ProgramRun run_in_background(const std::filesystem::path& dir) {
  const PseudoTerminal pty;
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // The terminal's session leader, in front, starts the program as a job of its own behind it
    // and passes on how it ended; a program stopped for reading the terminal is killed.
    default_signals();
    pty.become_the_childs();
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      exec_program(dir);
    }
    int status = 0;
    waitpid(job, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
      kill(job, SIGKILL);
      _exit(kStoppedInBackground);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  ProgramRun run;
  const Deadline deadline;
  drain_all(pty.fd, run.out, deadline);
  wait_for(child, run, deadline);
  return run;
}

int Deadline::left_ms() const {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      end_ - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

StartedProgram::StartedProgram(const std::filesystem::path& dir, const Setup& setup) {
  const Pipe input = make_pipe();
  const Pipe output = make_pipe();
  if (setup.output_pipe_size != 0 &&
      fcntl(output.write, F_SETPIPE_SZ, static_cast<int>(setup.output_pipe_size)) < 0)
    throw std::runtime_error("cannot size the pipe");
  child_ = fork();
  if (child_ < 0) throw std::runtime_error("fork failed");
  if (child_ == 0) {
    dup2(input.read, STDIN_FILENO);
    dup2(output.write, STDOUT_FILENO);
    write_into(setup.err_path, STDERR_FILENO);
    for (const int fd : {input.read, input.write, output.read, output.write}) close(fd);
    default_signals();
    for (const int signal : setup.ignored_signals) std::signal(signal, SIG_IGN);
    if (setup.alarm_seconds != 0) alarm(setup.alarm_seconds);
    if (setup.nonblocking_output) fcntl(STDOUT_FILENO, F_SETFL, O_NONBLOCK);
    if (setup.memory_limit != 0) {
      const rlimit limit{setup.memory_limit, setup.memory_limit};
      setrlimit(RLIMIT_AS, &limit);
    }
    exec_program(dir, setup.invocation);
  }
  close(input.read);
  close(output.write);
  input_ = input.write;
  output_ = output.read;
}

StartedProgram::~StartedProgram() {
  if (!ended_) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  close_input();
  close_output();
}

bool StartedProgram::read_more() {
  return out_.size() < kOutputCap && drain_by(output_, out_, Deadline());
}

bool StartedProgram::read_until(const std::string& end) {
  while (!ends_with(out_, end)) {
    if (!read_more()) return false;
  }
  return true;
}

bool StartedProgram::read_at_least(std::size_t bytes) {
  while (out_.size() < bytes) {
    if (!read_more()) return false;
  }
  return true;
}

// A pipe is filled a page at a time, and a write that does not fit the last page's rest starts a
// new page: so a pipe that takes no more may hold up to a page less than its capacity.
bool StartedProgram::wait_for_full_output() const {
  const int capacity = fcntl(output_, F_GETPIPE_SZ);
  const long page = sysconf(_SC_PAGESIZE);
  return Deadline().wait_until([&] {
    int held = 0;
    return ioctl(output_, FIONREAD, &held) == 0 && held > capacity - page;
  });
}

// The state is the letter after the name in parentheses in /proc/PID/stat: 'S' while it sleeps.
bool StartedProgram::sleeps() const {
  const std::string path = "/proc/" + std::to_string(child_) + "/stat";
  return Deadline().wait_until([&path] {
    std::ifstream stat(path);
    const std::string line((std::istreambuf_iterator<char>(stat)),
                           std::istreambuf_iterator<char>());
    const std::size_t name_end = line.rfind(')');
    return name_end != std::string::npos && line.compare(name_end, 3, ") S") == 0;
  });
}

bool StartedProgram::sleeps_in(const std::vector<long>& calls) const {
  const std::filesystem::path task = "/proc/" + std::to_string(child_);
  return Deadline().wait_until(
      [&] { return std::find(calls.begin(), calls.end(), call_of(task).number) != calls.end(); });
}

// Pending signals are masks in /proc/PID/status: ShdPnd for the process, SigPnd for the thread.
bool StartedProgram::took_the_signals() const {
  const std::string path = "/proc/" + std::to_string(child_) + "/status";
  return Deadline().wait_until([&path] {
    std::ifstream status(path);
    bool none = false;
    for (std::string line; std::getline(status, line);) {
      std::istringstream fields(line);
      std::string name;
      std::string mask;
      fields >> name >> mask;
      if (name != "SigPnd:" && name != "ShdPnd:") continue;
      if (mask.find_first_not_of('0') != std::string::npos) return false;
      none = true;
    }
    return none;
  });
}

std::vector<ThreadCall> StartedProgram::threads() const {
  std::vector<ThreadCall> found;
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(child_) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    ThreadCall call = call_of(task.path());
    call.thread = static_cast<pid_t>(std::stol(task.path().filename().string()));
    found.push_back(std::move(call));
  }
  return found;
}

void StartedProgram::send(int signal) const { kill(child_, signal); }

void StartedProgram::close_output() {
  if (output_ >= 0) close(output_);
  output_ = -1;
}

void StartedProgram::close_input() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

bool StartedProgram::ends() {
  int status = 0;
  if (!ended_ &&
      Deadline().wait_until([&] { return waitpid(child_, &status, WNOHANG) == child_; })) {
    record(status, result_);
    ended_ = true;
  }
  return ended_;
}

ProgramRun run_grade(const std::filesystem::path& dir, const std::vector<std::string>& arguments) {
  return run_program(dir, {}, {true, arguments});
}
