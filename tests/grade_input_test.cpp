// What turing-grade reads: the lines of a cases file and its command line.
#include <gtest/gtest.h>

#include "grade/cases.h"
#include "grade/options.h"

namespace {

using grade::Outcome;

// A line goes through read_case, which hands back a found case and a problem text; a good line
// fills the first and leaves the second empty. A quoted result with no outcome word means halt.
// Blanks around "=>" and before the result are optional, and a trailing carriage return is passed
// over, so files with CRLF line ends read alike.
TEST(CasesTest, ReadsEachFormOfACase) {
  const struct {
    std::string_view line;
    std::string input;
    Outcome outcome;
    // No value means that the case names an outcome alone and leaves the tape open; an empty
    // string is a real expectation, a tape with nothing but blanks. The two must stay apart.
    std::optional<std::string> result;
  } cases[] = {
      {R"("abba" => "Y")", "abba", Outcome::kHalt, "Y"},
      {R"(  " 01"=>"10"  // flips)", " 01", Outcome::kHalt, "10"},
      {R"("ab" => stuck)", "ab", Outcome::kStuck, std::nullopt},
      {R"("ab" => halt "N")", "ab", Outcome::kHalt, "N"},
      {R"("ab" => never// loops)", "ab", Outcome::kNever, std::nullopt},
      {R"("ab" => limit"x")", "ab", Outcome::kLimit, "x"},
      {"\"\" => \"\"\r", "", Outcome::kHalt, ""},
      {"\t\"a\\tb\\\"\\\\\\xff//\" => \"a b\"", "a\tb\"\\\xff//", Outcome::kHalt, "a b"},
  };
  for (const auto& c : cases) {
    const grade::CaseLine read = grade::read_case(c.line);
    ASSERT_EQ(read.problem, "") << c.line;
    // Must stop the test here, as the lines below dereference the optional.
    ASSERT_TRUE(read.found) << c.line;
    EXPECT_EQ(read.found->input, c.input) << c.line;
    EXPECT_EQ(read.found->outcome, c.outcome) << c.line;
    EXPECT_EQ(read.found->result, c.result) << c.line;
  }
  // A line without a case is no mistake: both the case and the problem stay empty, so a caller has
  // to look at both. In the last line the comment starts before the quotes, so the case written in
  // it is not read.
  for (const std::string_view empty : {"", "   ", "// a comment", "\t // \"x\" => \"y\""}) {
    const grade::CaseLine read = grade::read_case(empty);
    EXPECT_FALSE(read.found) << empty;
    EXPECT_EQ(read.problem, "") << empty;
  }
}

// The problem texts carry no file name or line number. Outcome words are matched with their case,
// so "Halt" is unknown. A result of " Y" is refused because the tape's outer blanks are dropped
// before comparing, so it could not match, while an input may begin with a blank. In "\x4" the
// closing quote stands where the second hex digit belongs.
TEST(CasesTest, SaysWhatIsWrongWithALine) {
  const struct {
    std::string_view line;
    std::string_view problem;
  } cases[] = {
      {"abba => Y", R"(the input: a quote was expected here, in double quotes: "ab")"},
      {R"("abba" Y)", R"("=>" was expected after the input: "INPUT" => "RESULT")"},
      {R"("abba" =>)", R"(the expected result is missing after "=>": a quote, an outcome or both)"},
      {R"("ab" => Halt)",
       R"(unknown outcome "Halt": one of halt, stuck, never or limit, or the result in quotes)"},
      {R"("ab" => "Y)",
       R"(the result: the quote is not closed: a double quote ends it (\" stands for one in it))"},
      {R"("ab" => " Y")",
       R"(the result " Y" begins or ends with a blank, but results are compared without the )"
       R"(blanks at the tape's ends)"},
      {R"("ab" => "Y" "N")",
       R"(unexpected text after the case: "\"N\"" (a comment starts with "//"))"},
      {R"("a\x0ab" => "Y")", R"(the input holds a line feed (\x0a), but a tape is one line)"},
      {R"("\x4" => "Y")",
       R"(the input: the escape "\\x4" in the quote is cut short: \x takes two hex digits, as \x04)"},
  };
  for (const auto& c : cases) EXPECT_EQ(grade::read_case(c.line).problem, c.problem) << c.line;
}

TEST(OptionsTest, ReadsEachFormatByItsName) {
  const struct {
    const char* name;
    grade::Format format;
  } formats[] = {{"table", grade::Format::kTable},
                 {"tsv", grade::Format::kTsv},
                 {"csv", grade::Format::kCsv},
                 {"gradebook", grade::Format::kGradebook},
                 {"tap", grade::Format::kTap},
                 {"xlsx", grade::Format::kXlsx},
                 {"gradescope", grade::Format::kGradescope},
                 {"junit", grade::Format::kJunit},
                 {"copies", grade::Format::kCopies}};
  // The "." stands for a machine: without one, parse_options throws before the format could be
  // compared.
  for (const auto& each : formats)
    EXPECT_EQ(grade::parse_options({"--format", each.name, "."}).format, each.format) << each.name;
}

TEST(OptionsTest, ReadsEachOptionInEachForm) {
  // Values come as the next argument, after "=" or, for -j, joined to it. The "--" ends the
  // options, so "--m2" after it is a machine.
  const grade::Options options = grade::parse_options(
      {"--cases", "c.txt", "--format=tsv", "--steps", "5", "--cells=7", "-j3", "m1", "--", "--m2"});
  EXPECT_EQ(options.cases, "c.txt");
  EXPECT_EQ(options.format, grade::Format::kTsv);
  EXPECT_EQ(options.bounds.steps, 5U);
  EXPECT_EQ(options.bounds.cells, 7U);
  EXPECT_EQ(options.jobs, 3U);
  EXPECT_EQ(options.machines, (std::vector<std::string>{"m1", "--m2"}));

  // Zero jobs means that none were asked for; -j itself refuses numbers below 1, so the two cannot
  // be confused.
  const grade::Options defaults = grade::parse_options({"."});
  EXPECT_EQ(defaults.format, grade::Format::kTable);
  EXPECT_EQ(defaults.bounds.steps, grade::kDefaultSteps);
  EXPECT_EQ(defaults.bounds.cells, grade::kDefaultCells);
  EXPECT_EQ(defaults.jobs, 0U);
  // The long and short spellings set one value, and the later one wins.
  EXPECT_EQ(grade::parse_options({"--jobs", "2", "-j", "4", "."}).jobs, 4U);
  // Neither of these needs a machine on the command line.
  EXPECT_TRUE(grade::parse_options({"--help"}).help);
  EXPECT_TRUE(grade::parse_options({"--version"}).version);
}

// The help says what -j counts, and every signal that ends the program after the line in progress.
TEST(OptionsTest, TheHelpSaysWhatJobsCountAndWhichSignalsEndARun) {
  const std::string help = grade::help_text();
  EXPECT_NE(
      help.find("  -j, --jobs N     run on at most N threads, each running one run (a machine\n"
                "                   on one case) at a time (default: one thread per processor)\n"),
      std::string::npos)
      << help;
  const std::string exit_status =
      "Exit status: 0 when every case passed (without --cases: every run ended by\n"
      "halt or stuck), 1 otherwise, 2 for a usage error or a cases file that cannot\n"
      "be read. Ctrl-C, SIGTERM, SIGHUP or SIGXCPU (a limit on CPU time) end it after\n"
      "the line in progress, saying how far it got (status 128 + the signal's number).\n";
  // Without this check a shorter help would make the unsigned subtraction below wrap round, and
  // substr would throw instead of the test reporting a failure.
  ASSERT_GE(help.size(), exit_status.size());
  EXPECT_EQ(help.substr(help.size() - exit_status.size()), exit_status);
}

// A value is taken whole: "1e6" is not read as 1, "-1" after -j is its value and not an option,
// and "--cases=" does not reach for the next argument. In "--roster ." the "." becomes the roster,
// which leaves no machine. For -j, 18446744073709551615 still fits 64 bits but is over the limit
// of 1024, and 1025 is the first number refused.
TEST(OptionsTest, SaysWhatIsWrongWithTheCommandLine) {
  const struct {
    std::vector<std::string> arguments;
    std::string_view problem;
  } cases[] = {
      {{}, "no machine given; see turing-grade --help"},
      {{"--bogus", "."}, R"(unknown option "--bogus"; see turing-grade --help)"},
      {{".", "--cases"}, "option --cases needs a value"},
      {{"--cases=", "cases.txt", "."}, R"(option --cases has an empty value after "=")"},
      {{"--format", "xml", "."},
       R"(option --format takes table, tsv, csv, gradebook, tap, xlsx, gradescope, junit or copies, not "xml")"},
      {{"--steps", "0", "."}, R"(option --steps takes a whole number of at least 1, not "0")"},
      {{"--cells=1e6", "."}, R"(option --cells takes a whole number of at least 1, not "1e6")"},
      {{"-j", "-1", "."}, R"(option -j takes a whole number of at least 1, not "-1")"},
      {{"--steps", "99999999999999999999999", "."},
       "option --steps is given 99999999999999999999999, which is too large: the largest is "
       "18446744073709551615"},
      {{"-j", "18446744073709551615", "."},
       "option -j is given 18446744073709551615, which is too large: the largest is 1024"},
      {{"--jobs=1025", "."},
       "option --jobs is given 1025, which is too large: the largest is 1024"},
      {{"--force", "."}, "option --force writes over feedback files, and goes with --feedback"},
      {{"--no-leaps=no", "."}, R"(option --no-leaps takes no value, not "no")"},
      {{"--help=1"}, R"(option --help takes no value, not "1")"},
      {{"--html", "page.html", "--trace", "1", "."},
       "option --html draws the page of a grading, and goes with neither --trace nor --picture"},
      {{"--picture=p.svg", "--html=page.html", "."},
       "option --html draws the page of a grading, and goes with neither --trace nor --picture"},
      {{"--hidden-as", "hidden", "."},
       "option --hidden-as says how Gradescope shows hidden cases, and goes with --format "
       "gradescope"},
      {{"--format", "gradescope", "--hidden-as", "visible", "."},
       R"(option --hidden-as takes after_published or hidden, not "visible")"},
      {{"--roster", "."}, "no machine given; see turing-grade --help"},
      {{"--roster="}, R"(option --roster has an empty value after "=")"},
  };
  for (const auto& c : cases) {
    try {
      grade::parse_options(c.arguments);
      // Reached when the arguments were accepted; it records the failure and lets the remaining
      // rows run.
      ADD_FAILURE() << c.problem;
    } catch (const grade::UsageError& error) {
      // Compares the characters, not the pointers, since the expected side is a string_view.
      EXPECT_EQ(error.what(), c.problem);
    }
  }
}

}  // namespace
