// turing-grade: runs Turing machines on many tapes and says how each run ended, without the trace.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "console/files.h"
#include "console/output.h"
#include "console/platform.h"
#include "diagnostics/quoting.h"
#include "grade/cases.h"
#include "grade/copies.h"
#include "grade/feedback.h"
#include "grade/gradescope.h"
#include "grade/junit.h"
#include "grade/names.h"
#include "grade/options.h"
#include "grade/page.h"
#include "grade/picture.h"
#include "grade/prepared_machine.h"
#include "grade/progress.h"
#include "grade/report.h"
#include "grade/roster.h"
#include "grade/runs.h"
#include "grade/trace.h"
#include "grade/verdicts.h"
#include "grade/wording.h"
#include "grade/workbook.h"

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

// Ends the program at once, where runs may still go on in other threads: they are not waited for,
// and nothing is left to write (the outputs are not buffered).
[[noreturn]] void ended(int status) { std::_Exit(status); }

// A line on standard error, which shows no byte of a name that would act on a terminal.
void say(std::string_view line) {
  console::platform::write_error("turing-grade: ");
  console::platform::write_error(on_one_line(line));
  console::platform::write_error("\n");
}

std::size_t jobs_of(const Options& options) {
  if (options.jobs != 0) return options.jobs;
  return std::max(1U, std::thread::hardware_concurrency());
}

// Whether the two paths name one file that is there.
bool same_file(const std::string& one, const std::string& other) {
  std::error_code ignored;
  return std::filesystem::equivalent(one, other, ignored);
}

// A file that an option writes is never a machine's own file or the cases.
void refuse_to_write_over(std::string_view option, const std::string& file,
                          const Options& options) {
  std::vector<std::string> kept = {options.cases.value_or("")};
  for (const std::string& name : options.machines) {
    const MachineFiles own = files_of(name);
    kept.insert(kept.end(), {own.commands, own.tape});
  }
  const auto found = std::find_if(kept.begin(), kept.end(), [&file](const std::string& candidate) {
    return same_file(file, candidate);
  });
  if (found != kept.end())
    throw UsageError("option " + std::string(option) + ": " + file + " is " +
                     (*found == options.cases        ? "the cases file"
                      : options.machines.size() == 1 ? "a file of the machine"
                                                     : "a file of a machine") +
                     ", and is not written over");
}

// Writes the file whole, replacing the one there; a failure names it as shown.
void write_file(const std::string& file, const std::string& text, const std::string& shown) {
  const std::filesystem::path path(file);
  constexpr bool kReplace = true;
  const auto failed = console::platform::write_whole_file(
      path.has_parent_path() ? path.parent_path() : ".", path.filename(), text, kReplace);
  if (failed) throw WriteError("cannot write " + shown + ": " + failed->reason);
}

// The run on the case asked for (0: the machine's own tape), drawn into the file once whole; never
// into the machine's own files or the cases.
int draw(const Options& options, const std::vector<Case>& cases) {
  if (options.machines.size() != 1)
    throw UsageError("option --picture draws one machine, not " +
                     std::to_string(options.machines.size()));
  const ShownCase shown = shown_case(cases, options.trace.value_or(0));
  const std::string& name = options.machines.front();
  const std::string& file = *options.picture;
  refuse_to_write_over("--picture", file, options);
  console::platform::fail_writes_past_a_file_size_limit();
  const PreparedMachine machine(name, shown.number == 0);
  if (machine.not_run()) {
    say(name + ": " + not_run(machine));
    return kSomeFailed;
  }
  write_file(file, picture(machine, shown.input, run_title(name, shown), options.bounds), file);
  return kAllPassed;
}

// Each machine's run on the case asked for, step by step.
int trace_all(const Options& options, const std::vector<Case>& cases) {
  const ShownCase shown = shown_case(cases, *options.trace);
  console::platform::fail_writes_past_a_file_size_limit();
  const std::size_t window = options.steps_given ? options.bounds.steps : kTracedSteps;
  for (const std::string& name : options.machines) {
    const PreparedMachine machine(name, shown.number == 0);
    trace(machine, shown.input, run_title(name, shown), options.bounds, window, write);
  }
  return kAllPassed;
}

// Every machine named, loaded and checked. Nothing is written yet, so a signal ends the program
// at once: nothing is lost.
std::shared_ptr<const Grading> prepared(const Options& options, std::vector<Case> cases) {
  const console::SignalsEndAtOnce before_any_output;
  auto grading = std::make_shared<Grading>();
  const std::string tape_symbols = grade::symbols_of(cases);
  for (const std::string& name : options.machines)
    grading->machines.emplace_back(name, cases.empty(), tape_symbols);
  grading->cases = std::move(cases);
  grading->bounds = options.bounds;
  return grading;
}

// What the runs learn of signals: the program's own.
const Surroundings kSurroundings{console::platform::pending_signal,
                                 console::platform::with_signals_kept_here};

// Ends the program as the signal would, once the lines written are whole; says how far it got.
[[noreturn]] void stopped_by(int signal, std::size_t written, std::size_t machines) {
  say(std::string("stopped by ") + std::string(console::platform::signal_name(signal)) + " with " +
      std::to_string(written) + " of " + std::to_string(machines) + " machines' results written" +
      (written < machines ? ": they are not complete" : ""));
  console::platform::end_by_signal(signal);
}

// A workbook goes out whole once every machine is graded, into a file rather than onto a terminal.
std::optional<Workbook> workbook_if_asked(const Options& options, std::size_t cases) {
  if (options.format != Format::kXlsx) return std::nullopt;
  Workbook::check_room(options.machines.size() * std::max<std::size_t>(cases, 1));
  if (console::platform::output_is_terminal())
    throw UsageError(
        "--format xlsx writes a workbook, a file for a spreadsheet, not for a terminal: redirect "
        "standard output into a file, as in turing-grade --format xlsx ... > results.xlsx");
  return std::optional<Workbook>(std::in_place);
}

// JUnit XML goes out whole once every machine is graded, as one document.
std::optional<Junit> junit_if_asked(const Options& options) {
  if (options.format != Format::kJunit) return std::nullopt;
  Junit::check();
  return std::optional<Junit>(std::in_place);
}

// The roster where one is given.
Roster roster_of(const Options& options) {
  return options.roster ? Roster::read(*options.roster) : Roster();
}

// A machine that the roster does not name is said, and named by its folder.
void say_unnamed(const Options& options, const Roster& roster) {
  if (!options.roster) return;
  for (const std::string& machine : options.machines)
    if (!roster.named(machine))
      say(machine + ": the roster names no student for the folder " +
          in_quotes(folder_name(machine), kWhole) + ", so the folder's name stands for one");
}

// What is shown of each graded machine as it comes: its notes apart, its results in the format
// asked for (or its rows added to the workbook or the JUnit XML), its feedback; and what is
// counted of them.
class Shown {
 public:
  struct Documents {
    Workbook* workbook;  // none: the results are written as they come
    Junit* junit;
    Page* page;  // none without --html
  };
  // The feedback folder as named on the command line is shown_feedback.
  Shown(const Options& options, const std::string& shown_feedback, const Grading& grading,
        const Report& report, const Roster& roster, const Documents& documents, Progress& progress)
      : report_(report),
        roster_(roster),
        documents_(documents),
        progress_(progress),
        rows_on_a_terminal_(console::platform::output_is_terminal()) {
    if (options.feedback)
      feedback_.emplace(FeedbackWriter::Setting{
          *options.feedback, shown_feedback, &report, &grading.cases, grading.bounds, options.force,
          jobs_of(options), console::platform::with_signals_kept_here});
  }

  // A line on standard error, with the progress line taken away first.
  void say_apart(const std::string& line) const {
    progress_.clear();
    say(line);
  }

  void machine(const GradedMachine& graded) {
    for (const std::string& note : report_.notes_apart(*graded.machine)) say_apart(note);
    if (rows_on_a_terminal_) progress_.clear();
    if (documents_.workbook != nullptr)
      documents_.workbook->add(report_.run_rows(graded), report_.gradebook_row(graded));
    else if (documents_.junit != nullptr)
      documents_.junit->add(graded, report_.cases(), roster_.student(graded.machine->name()));
    else
      write(report_.machine(graded));
    if (feedback_) say_problems(feedback_->add(graded));
    if (documents_.page != nullptr) documents_.page->add(graded);
    tally_.add(graded);
  }

  // Waits for the feedback still being written, as the program ends.
  void finish_feedback() {
    if (feedback_) say_problems(feedback_->finish());
  }

  const Tally& tally() const { return tally_; }
  int status() const {
    return tally_.all_passed() && all_feedback_written_ ? kAllPassed : kSomeFailed;
  }

 private:
  void say_problems(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
      say_apart(problem);
      all_feedback_written_ = false;
    }
  }

  const Report& report_;
  const Roster& roster_;
  Documents documents_;
  Progress& progress_;
  const bool rows_on_a_terminal_;
  Tally tally_;
  bool all_feedback_written_ = true;
  std::optional<FeedbackWriter> feedback_;
};

// Where the machines share a folder, the program works in it, each machine named by its path below
// it; the files that options name and that are not read yet keep naming what they named (the cases
// and the roster are read before). Done before any thread starts.
void in_common_folder(Options& options) {
  const CommonFolder common = common_folder(options.machines);
  if (common.folder.empty()) return;
  for (std::optional<std::string>* file : {&options.feedback, &options.html})
    if (*file) **file = std::filesystem::absolute(**file).string();
  std::filesystem::current_path(common.folder);
  options.machines = common.names;
}

// Runs every machine on every case and shows each graded machine as soon as it is; on a terminal,
// how far it has got. Where the machines share a folder, they are graded in it, each named by its
// path below it.
int grade_all(Options options, std::vector<Case> cases) {
  const std::string shown_feedback = options.feedback.value_or("");
  const std::string shown_html = options.html.value_or("");
  const Roster roster = roster_of(options);
  in_common_folder(options);
  console::platform::defer_termination_signals();
  const std::shared_ptr<const Grading> grading = prepared(options, std::move(cases));
  // Made once loading is done, which a signal ends at once: its folder is then always removed.
  std::optional<Workbook> workbook = workbook_if_asked(options, grading->cases.size());
  std::optional<Junit> junit = junit_if_asked(options);
  const std::size_t machines = grading->machines.size();
  say_unnamed(options, roster);
  const Report report(options.format, grading->cases, machines, roster, options.hidden_as);
  write(report.start());
  std::optional<Page> page;
  if (options.html) page.emplace(grading->cases, *options.html, options.feedback);
  Progress progress(machines, console::platform::error_is_terminal());
  Shown shown(options, shown_feedback, *grading, report, roster,
              {workbook ? &*workbook : nullptr, junit ? &*junit : nullptr, page ? &*page : nullptr},
              progress);
  Surroundings surroundings = kSurroundings;
  surroundings.waiting = [&progress](std::size_t done) { progress.update(done); };
  const int signal = run_all(
      grading, jobs_of(options), surroundings,
      [&shown](const GradedMachine& graded) { shown.machine(graded); },
      [&shown](const std::string& line) { shown.say_apart(line); });
  progress.clear();
  // Feedback files are whole, also where a signal ends the program.
  shown.finish_feedback();
  if (signal != 0) {
    // No part of a workbook or of JUnit XML is written.
    const std::size_t written = workbook || junit ? 0 : shown.tally().machines;
    workbook.reset();
    stopped_by(signal, written, machines);
  }
  if (workbook) {
    workbook->finish(write);
    workbook.reset();
  }
  if (junit) junit->finish(write);
  const bool copies_asked =
      options.format == Format::kTable || options.format == Format::kCopies || page;
  const CopyGroups copies = copies_asked ? copies_among(grading->machines) : CopyGroups();
  write(report.finish(shown.tally(), copies));
  if (page) write_file(*options.html, page->finish(shown.tally(), copies), shown_html);
  if (const int late = console::platform::pending_signal())
    stopped_by(late, shown.tally().machines, shown.tally().machines);
  return shown.status();
}

int run(const Options& options) {
  if (options.format == Format::kGradescope && !options.picture && !options.trace)
    check_gradescope(options.machines.size());
  if (options.format == Format::kJunit) Junit::check();
  std::vector<Case> cases = options.cases ? read_cases(*options.cases) : std::vector<Case>();
  if (options.html) refuse_to_write_over("--html", *options.html, options);
  if (options.picture) return draw(options, cases);
  if (options.trace) return trace_all(options, cases);
  return grade_all(options, std::move(cases));
}

}  // namespace

int main(int argc, char** argv) {
  console::platform::use_binary_output();
  try {
    Options options = parse_options({argv + 1, argv + argc});
    if (options.help) {
      write(help_text());
      return kAllPassed;
    }
    if (options.version) {
      write("turing-grade " TURING_VERSION "\n");
      return kAllPassed;
    }
    options.machines = machines_named(options);
    return run(options);
  } catch (const UsageError& error) {
    say(error.what());
    return kUnusable;
  } catch (const WriteError& error) {
    say(error.what());
    ended(kSomeFailed);
  } catch (const WorkbookError& error) {
    say(error.what());
    ended(kSomeFailed);
  } catch (const std::bad_alloc&) {
    say("out of memory");
    ended(kUnusable);
  } catch (const std::filesystem::filesystem_error& error) {
    say(error.what());
    ended(kUnusable);
  } catch (const std::system_error& error) {
    say(std::string("cannot start a thread to run the machines: ") + error.what());
    ended(kUnusable);
  }
}
