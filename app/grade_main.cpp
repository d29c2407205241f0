// turing-grade: runs Turing machines on many tapes and says how each run ended, without the trace.
#include <algorithm>
#include <cstring>
#include <deque>
#include <exception>
#include <fstream>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "console/output.h"
#include "console/platform.h"
#include "grade/cases.h"
#include "grade/feedback.h"
#include "grade/options.h"
#include "grade/picture.h"
#include "grade/prepared_machine.h"
#include "grade/report.h"
#include "grade/runs.h"
#include "grade/trace.h"
#include "grade/verdicts.h"

#ifdef _WIN32
// Machines may be named with * and ?, as a POSIX shell expands them: cmd.exe leaves that to the
// program, and the MinGW runtime does it when this is set.
extern "C" int _dowildcard;
int _dowildcard = -1;
#endif

namespace {

using namespace grade;

constexpr int kAllPassed = 0;
constexpr int kSomeFailed = 1;
constexpr int kUnusable = 2;

// A failure to write the results ends the program: a cut table must not pass for a whole one.
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void write(std::string_view text) {
  if (const int error = console::platform::write_output(text))
    throw WriteError(std::string("write error: ") + std::strerror(error));
}

void say(std::string_view line) {
  console::platform::write_error("turing-grade: ");
  console::platform::write_error(line);
  console::platform::write_error("\n");
}

std::size_t jobs_of(const Options& options) {
  if (options.jobs != 0) return options.jobs;
  return std::max(1U, std::thread::hardware_concurrency());
}

// The feedback file of a machine, and beside it a picture of each failing case's run.
void give_feedback(const Options& options, const std::vector<Case>& cases, const Report& report,
                   const PreparedMachine& machine, const std::vector<RunResult>& results) {
  const auto pictured = [&](std::size_t run) {
    return picture_file(*options.feedback, machine.name(), run + 1).filename().string();
  };
  const std::string problem = write_feedback(feedback_file(*options.feedback, machine.name()),
                                             report.feedback(machine, results, pictured));
  if (!problem.empty()) return say(problem);
  for (std::size_t run = 0; run < results.size() && !cases.empty(); ++run) {
    if (report.passed(run, results[run]) || machine.not_run()) continue;
    const std::string title = run_title(machine.name(), run + 1, cases[run].input);
    const std::string drawn =
        write_feedback(picture_file(*options.feedback, machine.name(), run + 1),
                       picture(machine, cases[run].input, title, options.bounds));
    if (!drawn.empty()) say(drawn);
  }
}

// The run on the case asked for (0: the machine's own tape), drawn into the file.
int draw(const Options& options, const std::vector<Case>& cases, std::size_t number) {
  if (options.machines.size() != 1)
    throw UsageError("option --picture draws one machine, not " +
                     std::to_string(options.machines.size()));
  if (number > cases.size())
    throw UsageError("option --trace: there is no case " + std::to_string(number));
  const std::string& name = options.machines.front();
  const std::optional<std::string> input =
      number == 0 ? std::nullopt : std::optional(cases[number - 1].input);
  const PreparedMachine machine(name, number == 0);
  if (machine.not_run()) {
    say(name + ": " + not_run(machine));
    return kSomeFailed;
  }
  const std::string title = run_title(name, number, input.value_or(""));
  std::ofstream file(*options.picture, std::ios::binary);
  file << picture(machine, input, title, options.bounds);
  file.close();
  if (!file) throw WriteError("cannot write " + *options.picture);
  return kAllPassed;
}

// Each machine's run on the case asked for, step by step.
int trace_all(const Options& options, const std::vector<Case>& cases, std::size_t number) {
  if (number > cases.size())
    throw UsageError("option --trace: there is no case " + std::to_string(number) + ", " +
                     (cases.empty() ? std::string("as --cases gives none")
                                    : "of " + std::to_string(cases.size())));
  Run::Bounds bounds = options.bounds;
  if (!options.steps_given) bounds.steps = kTracedSteps;
  const std::optional<std::string> input =
      number == 0 ? std::nullopt : std::optional(cases[number - 1].input);
  for (const std::string& name : options.machines) {
    const PreparedMachine machine(name, number == 0);
    write(trace(machine, input, run_title(name, number, input.value_or("")), bounds));
  }
  return kAllPassed;
}

// Ends the program as the signal would, once the lines written are whole; says how far it got.
[[noreturn]] void stopped_by(int signal, std::size_t written, std::size_t machines) {
  say(std::string("stopped by ") + std::string(console::platform::signal_name(signal)) + " with " +
      std::to_string(written) + " of " + std::to_string(machines) + " machines' results written" +
      (written < machines ? ": they are not complete" : ""));
  console::platform::end_by_signal(signal);
}

int grade_all(const Options& options) {
  const std::vector<Case> cases = options.cases ? read_cases(*options.cases) : std::vector<Case>();
  if (options.picture) return draw(options, cases, options.trace.value_or(0));
  if (options.trace) return trace_all(options, cases, *options.trace);
  console::passes_end_on_signals = false;
  console::platform::defer_termination_signals();
  std::deque<PreparedMachine> machines;
  {
    // Nothing is written yet, so nothing is lost.
    const console::SignalsEndAtOnce before_any_output;
    // Built in place: a prepared machine holds an index of its own commands, so it never moves.
    // cppcheck-suppress useStlAlgorithm
    for (const std::string& name : options.machines) machines.emplace_back(name, cases.empty());
  }
  std::vector<const PreparedMachine*> order(machines.size());
  std::transform(machines.begin(), machines.end(), order.begin(),
                 [](const PreparedMachine& machine) { return &machine; });
  std::vector<Tape> tapes(std::max<std::size_t>(cases.size(), 1));
  std::transform(cases.begin(), cases.end(), tapes.begin(), [](const Case& c) { return c.input; });

  Report report(options.format, cases, machines.size());
  write(report.start());
  const WantsReasons wants_reasons = [&report](std::size_t run, const RunResult& result) {
    return report.wants_reasons(run, result);
  };
  std::size_t written = 0;
  const int signal = run_all(
      order, tapes, options.bounds, jobs_of(options), wants_reasons,
      [&](std::size_t machine, const std::vector<RunResult>& results) {
        const PreparedMachine& graded = *order[machine];
        for (const std::string& note : report.notes_apart(graded)) say(note);
        write(report.machine(graded, results));
        if (options.feedback) give_feedback(options, cases, report, graded, results);
        ++written;
      },
      [](const std::string& line) { say(line); });
  if (signal != 0) stopped_by(signal, written, machines.size());
  write(report.finish());
  if (const int late = console::platform::pending_signal()) stopped_by(late, written, written);
  return report.all_passed() ? kAllPassed : kSomeFailed;
}

}  // namespace

int main(int argc, char** argv) {
  console::platform::use_binary_output();
  try {
    const Options options = parse_options({argv + 1, argv + argc});
    if (options.help) {
      write(help_text());
      return kAllPassed;
    }
    if (options.version) {
      write("turing-grade " TURING_VERSION "\n");
      return kAllPassed;
    }
    return grade_all(options);
  } catch (const UsageError& error) {
    say(error.what());
    return kUnusable;
  } catch (const WriteError& error) {
    say(error.what());
    return kSomeFailed;
  } catch (const std::bad_alloc&) {
    say("out of memory");
    return kUnusable;
  } catch (const std::system_error& error) {
    say(std::string("cannot start a thread to run the machines: ") + error.what());
    return kUnusable;
  }
}
