// Starts the program with fork and exec and collects both of its output streams.
#include "tests/program.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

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

[[noreturn]] void exec_program(const std::filesystem::path& dir, Pipe out, Pipe err) {
  close(STDIN_FILENO);
  dup2(out.write, STDOUT_FILENO);
  dup2(err.write, STDERR_FILENO);
  for (const int fd : {out.read, out.write, err.read, err.write}) close(fd);
  if (chdir(dir.c_str()) == 0) execl(TURING_PROGRAM, TURING_PROGRAM, static_cast<char*>(nullptr));
  _exit(127);
}

// Appends what the descriptor has to the text; false once it is at its end.
bool drain(int fd, std::string& text) {
  std::array<char, 65536> chunk;
  const ssize_t got = read(fd, chunk.data(), chunk.size());
  if (got <= 0) return false;
  text.append(chunk.data(), static_cast<std::size_t>(got));
  return true;
}

}  // namespace

ProgramRun run_program(const std::filesystem::path& dir, std::size_t output_limit) {
  const Pipe out = make_pipe();
  const Pipe err = make_pipe();
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) exec_program(dir, out, err);
  close(out.write);
  close(err.write);

  ProgramRun run;
  std::array<pollfd, 2> open{{{out.read, POLLIN, 0}, {err.read, POLLIN, 0}}};
  bool killed = false;
  while (open[0].fd >= 0 || open[1].fd >= 0) {
    if (poll(open.data(), open.size(), -1) < 0) continue;
    for (std::size_t i = 0; i < open.size(); ++i) {
      if (open[i].fd < 0 || open[i].revents == 0) continue;
      if (!drain(open[i].fd, i == 0 ? run.out : run.err)) {
        close(open[i].fd);
        open[i].fd = -1;
      }
    }
    if (!killed && run.out.size() >= output_limit) {
      kill(child, SIGKILL);
      killed = true;
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  return run;
}
