/*
 * Turns the command line into an Options and, in a second step, into the full list of machines.
 * parse_options walks the arguments once from left to right, converts each value with a small
 * checked parser, and tests combinations of options only after the walk, so their order does not
 * matter. Files named by --machines are only noted then; machines_named opens them later and
 * appends their lines to the machines given directly. Whatever cannot be used ends in a thrown
 * UsageError whose message names the option or the list at fault. The help text is kept here too
 * and repeats names and defaults by hand.
 */
#include "grade/options.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "diagnostics/notes.h"
#include "grade/cases.h"
#include "machine/line_reader.h"

namespace grade {

namespace {

// A whole number of at least 1 and at most the largest, all digits.
std::size_t count_of(std::string_view option, std::string_view text,
                     std::size_t largest = std::numeric_limits<std::size_t>::max()) {
  // from_chars skips no spaces and takes no sign for an unsigned type, so " 5", "+5" and "-5" are
  // all refused.
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing the end pointer tells a number that is too large from text that is no number. With a
  // largest of 1024, "2000" is read to its end and reported as too large, while "2000x" stops at
  // the "x" and falls to the second message. Digits that overflow std::size_t are also read to
  // their end, so they get the first message.
  if ((error == std::errc::result_out_of_range || (error == std::errc() && value > largest)) &&
      end == text.data() + text.size())
    throw UsageError("option " + std::string(option) + " is given " + std::string(text) +
                     ", which is too large: the largest is " + std::to_string(largest));
  // Zero is refused here, so an explicit --jobs 0 cannot be mistaken for the default 0 that asks
  // for one thread per processor.
  if (error != std::errc() || end != text.data() + text.size() || value == 0)
    throw UsageError("option " + std::string(option) +
                     " takes a whole number of at least 1, not \"" + std::string(text) + "\"");
  return value;
}

// A case's number, or 0.
std::size_t case_of(std::string_view text) {
  // Unlike count_of, this accepts 0 and has one message for both malformed and overflowing text.
  // Whether the cases file has a case of that number is not checked here.
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    throw UsageError(
        "option --trace takes a case's number, or 0 for the machine's own "
        "input.txt, not \"" +
        std::string(text) + "\"");
  return value;
}

// Matches the exact lower-case name, so "CSV" is refused. A new format needs its name in this
// chain, in the message below and in help_text.
Format format_of(std::string_view text) {
  if (text == "table") return Format::kTable;
  if (text == "tsv") return Format::kTsv;
  if (text == "csv") return Format::kCsv;
  if (text == "gradebook") return Format::kGradebook;
  if (text == "tap") return Format::kTap;
  if (text == "xlsx") return Format::kXlsx;
  if (text == "gradescope") return Format::kGradescope;
  if (text == "junit") return Format::kJunit;
  if (text == "copies") return Format::kCopies;
  throw UsageError(
      "option --format takes table, tsv, csv, gradebook, tap, xlsx, gradescope, junit or copies, "
      "not \"" +
      std::string(text) + "\"");
}

HiddenAs hidden_as_of(std::string_view text) {
  if (text == "after_published") return HiddenAs::kAfterPublished;
  if (text == "hidden") return HiddenAs::kHidden;
  throw UsageError("option --hidden-as takes after_published or hidden, not \"" +
                   std::string(text) + "\"");
}

// Walks the arguments: an option's value is the rest of the argument after "=" (or after "-j"),
// which must not be empty, else the next argument.
class Arguments {
 public:
  // Keeps a reference to the vector, and next returns views into its strings, so the vector must
  // outlive the walk and stay unchanged during it.
  explicit Arguments(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  bool done() const { return at_ == arguments_.size(); }
  // The caller must check done first: there is no bounds check here.
  std::string_view next() { return arguments_[at_++]; }
  // Moves the walk on only when the value is a separate argument. That argument is taken whatever
  // it looks like: "--machines -" gets "-", and "--cases --force" gets "--force" as its file name.
  // An empty separate argument is passed on as an empty string, while an empty attached one is
  // refused.
  std::string value_of(std::string_view option, std::optional<std::string_view> attached) {
    if (attached && attached->empty())
      throw UsageError("option " + std::string(option) + " has an empty value after \"=\"");
    if (attached) return std::string(*attached);
    if (done()) throw UsageError("option " + std::string(option) + " needs a value");
    return std::string(next());
  }

 private:
  const std::vector<std::string>& arguments_;
  std::size_t at_ = 0;
};

}  // namespace

Options parse_options(const std::vector<std::string>& arguments) {
  Options options;
  Arguments walk(arguments);
  bool only_machines = false;
  // Needed because an explicit after_published equals the default, so the value alone cannot show
  // that the option was given.
  bool hidden_as_given = false;
  while (!walk.done()) {
    const std::string_view argument = walk.next();
    // A lone "-" and an empty argument are too short to be options and count as machines. After
    // "--" everything does, even "-x".
    if (only_machines || argument.size() < 2 || argument.front() != '-') {
      options.machines.emplace_back(argument);
      continue;
    }
    const std::size_t equals = argument.find('=');
    // "-j" is the one option whose value may follow with no "=". Thus "-j8" gives option "-j" and
    // value "8", and "--jobs=8" gives "--jobs" and "8". Long options split at the first "=" only,
    // so "--cases=a=b.txt" names the file "a=b.txt".
    const bool short_jobs = argument.substr(0, 2) == "-j";
    const std::string_view option = short_jobs ? argument.substr(0, 2) : argument.substr(0, equals);
    // Unset means no value was attached, so value_of takes the next argument. "--steps=" sets it
    // to an empty view instead, which value_of refuses.
    std::optional<std::string_view> attached;
    if (short_jobs && argument.size() > 2) attached = argument.substr(2);
    if (!short_jobs && equals != std::string_view::npos) attached = argument.substr(equals + 1);
    const bool flag = option == "--help" || option == "--version" || option == "--force" ||
                      option == "--no-leaps";
    // The branches for these flags never look at an attached value, so without this test
    // "--force=no" would turn force on.
    if (flag && attached)
      throw UsageError("option " + std::string(option) + " takes no value, not \"" +
                       std::string(*attached) + "\"");
    if (option == "--") {
      only_machines = true;
    } else if (option == "--help" || option == "-h") {
      options.help = true;
    } else if (option == "--version") {
      options.version = true;
    } else if (option == "--force") {
      options.force = true;
    } else if (option == "--no-leaps") {
      options.bounds.leaps = false;
    } else if (option == "--machines") {
      // Lists add up when the option is repeated, whereas for the options that hold a single value
      // the last one given wins.
      options.machine_lists.push_back(walk.value_of(option, attached));
    } else if (option == "--cases") {
      options.cases = walk.value_of(option, attached);
    } else if (option == "--feedback") {
      options.feedback = walk.value_of(option, attached);
    } else if (option == "--roster") {
      options.roster = walk.value_of(option, attached);
    } else if (option == "--hidden-as") {
      options.hidden_as = hidden_as_of(walk.value_of(option, attached));
      hidden_as_given = true;
    } else if (option == "--format") {
      options.format = format_of(walk.value_of(option, attached));
    } else if (option == "--steps") {
      options.bounds.steps = count_of(option, walk.value_of(option, attached));
      // Recorded apart from the bound, because giving the default number explicitly must still
      // count as given: --trace shows up to 200 steps unless --steps is present.
      options.steps_given = true;
    } else if (option == "--html") {
      options.html = walk.value_of(option, attached);
    } else if (option == "--picture") {
      options.picture = walk.value_of(option, attached);
    } else if (option == "--trace") {
      options.trace = case_of(walk.value_of(option, attached));
    } else if (option == "--cells") {
      options.bounds.cells = count_of(option, walk.value_of(option, attached));
    } else if (option == "-j" || option == "--jobs") {
      options.jobs = count_of(option, walk.value_of(option, attached), kMostJobs);
    } else {
      throw UsageError("unknown option \"" + std::string(argument) + "\"; see turing-grade --help");
    }
  }
  // Tests whether a trace was asked for, not its number: --trace 0 is set and conflicts with
  // --html too.
  if (options.html && (options.trace || options.picture))
    throw UsageError(
        "option --html draws the page of a grading, and goes with neither --trace nor "
        "--picture");
  if (options.force && !options.feedback)
    throw UsageError("option --force writes over feedback files, and goes with --feedback");
  if (hidden_as_given && options.format != Format::kGradescope)
    throw UsageError(
        "option --hidden-as says how Gradescope shows hidden cases, and goes with "
        "--format gradescope");
  // Naming a list is enough here, even if it turns out to be empty; machines_named checks that
  // once the lists are read. Only this check is waived for --help and --version, so the conflicts
  // above are reported even beside them.
  if (options.machines.empty() && options.machine_lists.empty() && !options.help &&
      !options.version)
    throw UsageError("no machine given; see turing-grade --help");
  return options;
}

namespace {

// The machines of a list, a line each; empty lines are passed over.
void read_machine_list(const std::string& path, std::vector<std::string>& machines) {
  // "-" stands for standard input, and messages then say so instead of showing the bare dash.
  LineReader reader = path == "-" ? LineReader(LineReader::StandardInput{}) : LineReader(path);
  const std::string shown = path == "-" ? "standard input" : path;
  // Set before the first read, so that the limit holds from the first line on.
  reader.keep_at_most(kLongestKeptLine);
  while (const auto line = reader.next()) {
    // Tested before the line is used, so a path over the limit stops the whole reading and is
    // never added as a machine.
    if (reader.too_long())
      throw UsageError(notes::line_too_large(shown, reader.lines_read(), "a machine's path"));
    if (!line->empty()) machines.emplace_back(*line);
  }
  // Checked after the loop, which a failed read can end just as the end of the text does. Without
  // it, a list that cannot be opened would pass for an empty one.
  if (reader.error() != 0)
    throw UsageError("option --machines: " +
                     notes::unreadable_text(shown, reader.opened(), reader.error_reason()));
}

}  // namespace

// Keeps the order given, the command line first and then each list in turn, and leaves duplicates
// in. It throws when no machine results, so --help and --version have to be dealt with before this
// is called.
std::vector<std::string> machines_named(const Options& options) {
  std::vector<std::string> machines = options.machines;
  for (const std::string& list : options.machine_lists) read_machine_list(list, machines);
  if (machines.empty()) throw UsageError("no machine given: the lists of machines name none");
  return machines;
}

// The defaults for --steps and --cells are typed out and must be changed together with
// kDefaultSteps and kDefaultCells. The raw string has no delimiter of its own, so a closing
// parenthesis directly followed by a double quote in the text would end it early.
std::string help_text() {
  return R"(Usage: turing-grade [OPTIONS] MACHINE...
Runs Turing machines without the trace and says how each run ended.

A MACHINE is a directory with src.txt (and input.txt), or a command file. Without
--cases, each machine runs on its own input.txt: "turing-grade ." checks the
machine of the current directory.

Options:
  --machines FILE  grade the machines that FILE names too, one a line (-: read
                   them from standard input)
  --cases FILE     run every machine on every case of FILE, one a line:
                     "INPUT" => "RESULT"         halts with RESULT on the tape
                     "INPUT" => OUTCOME "RESULT" ends by OUTCOME with RESULT
                     "INPUT" => OUTCOME          ends by OUTCOME
                   RESULT is the final tape without the blanks at its ends.
                   After the result, in any order: name "NAME", points N
                   (default 1) and hidden (a student sees only its name and
                   how its run ended).
  --format FORMAT  table (for people, the default); tsv or csv (a header, then
                   one line per run: machine, case, outcome, steps, head, tape,
                   verdict, reason, name, visibility, points, score,
                   possible); gradebook (one csv line per machine, with the
                   student and the score); tap; xlsx (a workbook for a
                   spreadsheet, the csv rows as cells, a sheet of machines:
                   redirect it, as in > results.xlsx); gradescope (the
                   results.json of a Gradescope autograder, one machine);
                   junit (JUnit XML, a testsuite per machine); copies (only
                   the groups of machines that are the same machine, one
                   group a line, its names tab-separated)
  --roster FILE    name each folder's student in the gradebook and JUnit XML
                   by FILE, a line each: "FOLDER" => "STUDENT" (default: the
                   folder's name)
  --hidden-as V    with --format gradescope, the visibility of hidden cases:
                   after_published (the default) or hidden
  --feedback DIR   write into DIR a plain-text file per machine, named after
                   it (students/ann gets DIR/students/ann.txt): its verdict,
                   each failing case and why it failed, and its notes; an
                   existing file is not written over
  --html FILE      write into FILE one page for the class: a grid of machines
                   by cases, the most common causes of failing, the copies
  --force          with --feedback, write over the files a run writes, and
                   remove the machine's pictures of cases that no longer fail
  --trace N        show the run on case N (0: on the machine's own input.txt)
                   step by step instead: a line a step, up to 200 steps unless
                   --steps is given
  --picture FILE   draw that run (without --trace, the run on the machine's
                   own input.txt) into FILE instead, as an SVG picture: a row
                   a step, a column a cell, a colour a letter; one machine
  --steps N        end a run as "limit" after N steps (default 100000000)
  --cells N        end a run as "limit" once its tape has N cells
                   (default 10000000)
  --no-leaps       make every step one by one (a run makes a sweep over a run
                   of one letter at once, and the steps inside 16 cells that
                   come back as they were, with the same outcome)
  -j, --jobs N     run on at most N threads, each running one run (a machine
                   on one case) at a time (default: one thread per processor)
  -h, --help       print this help and exit
  --version        print the version and exit

Outcomes: halt (a "#" command ran), stuck (no command applies), never (proven
never to halt), limit (a bound was reached), malformed (not run: a command is
malformed), unreadable (the command file cannot be read).

Exit status: 0 when every case passed (without --cases: every run ended by
halt or stuck), 1 otherwise, 2 for a usage error or a cases file that cannot
be read. Ctrl-C, SIGTERM, SIGHUP or SIGXCPU (a limit on CPU time) end it after
the line in progress, saying how far it got (status 128 + the signal's number).
)";
}

}  // namespace grade
