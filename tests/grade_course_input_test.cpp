// What a course adds to turing-grade's input: a case's name, points and visibility, the score they
// make, the roster of students, and the options of the course's formats.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "grade/cases.h"
#include "grade/hidden.h"
#include "grade/options.h"
#include "grade/roster.h"
#include "grade/verdicts.h"
#include "tests/scratch.h"

namespace {

namespace fs = std::filesystem;
using grade::Outcome;

// Each row goes through read_case alone, with no file. What a line leaves out takes its default:
// no name, 1 point, not hidden.
TEST(CourseCasesTest, ReadsANamePointsAndHiddenInAnyOrder) {
  const struct {
    std::string_view line;
    // Holds a value only in the rows that end by a halt, written either as a bare "Y" or as halt
    // "Y"; the stuck, never and limit rows have none.
    std::optional<std::string> result;
    std::string name;
    // The rows take in both ends of the range, 0 and 1000000.
    std::size_t points;
    Outcome outcome;
    bool hidden;
  } cases[] = {
      {R"("ab" => "Y" name "carry")", "Y", "carry", 1, Outcome::kHalt, false},
      {R"("ab" => "Y" points 2)", "Y", "", 2, Outcome::kHalt, false},
      {R"("ab" => halt "Y" hidden)", "Y", "", 1, Outcome::kHalt, true},
      {R"("ab" => stuck hidden points 0 name "a \"b\"" // why)", std::nullopt, "a \"b\"", 0,
       Outcome::kStuck, true},
      {R"("ab" => never points 1000000)", std::nullopt, "", 1000000, Outcome::kNever, false},
      {"\"ab\" => limit\tname\t\"x\"\tpoints\t3\r", std::nullopt, "x", 3, Outcome::kLimit, false},
      {R"("ab" => "Y"name"n"hidden)", "Y", "n", 1, Outcome::kHalt, true},
  };
  for (const auto& c : cases) {
    const grade::CaseLine read = grade::read_case(c.line);
    // These two checks stop the test at once, since the lines below dereference found. The problem
    // is compared first so that a failure prints its text.
    ASSERT_EQ(read.problem, "") << c.line;
    ASSERT_TRUE(read.found) << c.line;
    EXPECT_EQ(read.found->input, "ab") << c.line;
    EXPECT_EQ(read.found->outcome, c.outcome) << c.line;
    EXPECT_EQ(read.found->result, c.result) << c.line;
    EXPECT_EQ(read.found->name, c.name) << c.line;
    EXPECT_EQ(read.found->points, c.points) << c.line;
    EXPECT_EQ(read.found->hidden, c.hidden) << c.line;
  }
}

// The words are matched with case, so "Hidden" is unknown, and each may be given once. 1000001 is
// the first number past the upper end of points.
TEST(CourseCasesTest, SaysWhatIsWrongAfterTheCase) {
  const struct {
    std::string_view line;
    // Compared whole, so rewording a message in the reader means changing it here too.
    std::string_view problem;
  } cases[] = {
      {R"("ab" => "Y" worth 2)",
       R"(unknown word "worth" after the case: name "NAME", points N or hidden may follow it )"
       R"((a comment starts with "//"))"},
      {R"("ab" => "Y" Hidden)",
       R"(unknown word "Hidden" after the case: name "NAME", points N or hidden may follow it )"
       R"((a comment starts with "//"))"},
      {R"("ab" => "Y" name)",
       R"(the name is missing after "name": it is in quotes, as name "carry into a new digit")"},
      {R"("ab" => "Y" name carry)",
       R"(the name is missing after "name": it is in quotes, as name "carry into a new digit")"},
      {R"("ab" => "Y" name "")", "the name is empty"},
      {R"("ab" => "Y" name "x)",
       R"(the name: the quote is not closed: a double quote ends it (\" stands for one in it))"},
      {R"("ab" => "Y" points)", R"(points takes a whole number from 0 to 1000000, not "")"},
      {R"("ab" => "Y" points two)", R"(points takes a whole number from 0 to 1000000, not "two")"},
      {R"("ab" => "Y" points -1)", R"(points takes a whole number from 0 to 1000000, not "-1")"},
      {R"("ab" => "Y" points 1.5)", R"(points takes a whole number from 0 to 1000000, not "1.5")"},
      {R"("ab" => "Y" points 1000001)",
       R"(points takes a whole number from 0 to 1000000, not "1000001")"},
      {R"("ab" => "Y" hidden hidden)", "hidden is given twice"},
      {R"("ab" => "Y" points 1 points 2)", "points is given twice"},
      {R"("ab" => "Y" name "a" "b")",
       R"(unexpected text after the case: "\"b\"" (a comment starts with "//"))"},
  };
  for (const auto& c : cases) EXPECT_EQ(grade::read_case(c.line).problem, c.problem) << c.line;
}

// Every cases file that read before reads the same: each case of no name, a point, visible.
TEST(CourseCasesTest, TheExamplesCasesAreWorthAPointEachAndVisible) {
  // Counts the files really read: without the check at the end, a wrong path or a folder with no
  // cases files would pass with nothing tested.
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(TURING_SOURCE) / "examples")) {
    const fs::path file = entry.path() / "cases.txt";
    // An entry without a cases file is passed over and not counted.
    if (!fs::exists(file)) continue;
    ++files;
    for (const grade::Case& each : grade::read_cases(file.string())) {
      EXPECT_EQ(each.name, "") << file;
      EXPECT_EQ(each.points, 1U) << file;
      EXPECT_FALSE(each.hidden) << file;
    }
  }
  EXPECT_GE(files, 5U);
}

// Sets passed and the outcome independently and leaves the rest of the run at its defaults, so a
// test can pair a failed run with any outcome.
grade::GradedRun run_that(bool passed, Outcome outcome = Outcome::kHalt) {
  grade::GradedRun run;
  run.result.outcome = outcome;
  run.passed = passed;
  return run;
}

// The runs pair with the cases by position: the first two pass and earn 2 + 0 = 2, the third
// fails, and 2 + 0 + 5 = 7 were possible.
TEST(CourseScoreTest, IsThePointsOfThePassedCases) {
  std::vector<grade::Case> cases(3);
  cases[0].points = 2;
  cases[1].points = 0;
  cases[2].points = 5;
  // The machine pointer is null, so score_of has to work from the runs and the cases alone.
  const grade::GradedMachine graded{nullptr, 0, {run_that(true), run_that(true), run_that(false)}};
  const grade::Score score = grade::score_of(graded, cases);
  EXPECT_EQ(score.earned, 2U);
  EXPECT_EQ(score.possible, 7U);
  // Points of 2, 0 and 5 make the cases weighted; four cases left at their defaults do not.
  EXPECT_TRUE(grade::weighted(cases));
  EXPECT_FALSE(grade::weighted(std::vector<grade::Case>(4)));
  // Without cases: a point for the one run on the machine's own tape.
  const grade::GradedMachine own{nullptr, 0, {run_that(false, Outcome::kNever)}};
  EXPECT_EQ(grade::score_of(own, {}).earned, 0U);
  EXPECT_EQ(grade::score_of(own, {}).possible, 1U);
}

// Each case is a copy of the one before with one field changed, so a difference in the text comes
// from that field alone.
TEST(CourseHiddenTest, AHiddenCaseIsNamedWithoutItsTape) {
  grade::Case visible;
  visible.input = " ab";
  grade::Case hidden = visible;
  hidden.hidden = true;
  grade::Case named = hidden;
  named.name = "two\nletters";
  // A null pointer stands for a run without a case, which has nothing to hide.
  EXPECT_TRUE(grade::shown_whole(nullptr));
  EXPECT_TRUE(grade::shown_whole(&visible));
  EXPECT_FALSE(grade::shown_whole(&hidden));
  // The index counts from 0 and the text from 1, so 2 gives "case 3". A name's line break comes
  // out as the two characters \n, which keeps the text on one line.
  EXPECT_EQ(grade::case_name(2, visible), "case 3 \" ab\"");
  EXPECT_EQ(grade::case_name(2, hidden), "case 3");
  EXPECT_EQ(grade::case_name(2, named), "case 3 (two\\nletters)");
  // The outcome's word is told even for a hidden case, but neither its tape nor its result.
  EXPECT_EQ(grade::hidden_outcome(0, hidden, run_that(false, Outcome::kNever)),
            "hidden case 1: failed, ended by never");
  EXPECT_EQ(grade::hidden_outcome(0, named, run_that(true)),
            "hidden case 1 (two\\nletters): passed, ended by halt");
}

TEST(CourseRosterTest, NamesEachFolderByItsStudent) {
  const ScratchDir dir;
  fs::create_directories(dir.path() / "students" / "ann");
  fs::create_directories(dir.path() / "students" / "bob");
  // Takes in a comment line, an empty line, blanks before the first quote, a comment after an
  // entry, and "=>" with no blanks round it.
  dir.write(
      "roster.txt",
      "// the class\n\n  \"ann\" => \"ann@school.edu\"  // an e-mail\n\"bob\"=>\"20231187\"\n");
  const grade::Roster roster = grade::Roster::read((dir.path() / "roster.txt").string());
  const std::string students = (dir.path() / "students").string();
  // The entry is found by the folder's own name, whatever leads to it: a slash at the end or the
  // src.txt inside makes no difference.
  EXPECT_EQ(roster.student(students + "/ann"), "ann@school.edu");
  EXPECT_EQ(roster.student(students + "/ann/"), "ann@school.edu");
  EXPECT_EQ(roster.student(students + "/ann/src.txt"), "ann@school.edu");
  EXPECT_EQ(roster.student(students + "/bob"), "20231187");
  // For a folder that the roster lacks, named gives nothing while student falls back to the
  // folder's name, as it does with an empty roster.
  EXPECT_EQ(roster.named(students + "/cy"), std::nullopt);
  EXPECT_EQ(roster.student(students + "/cy"), "cy");
  EXPECT_EQ(grade::Roster().student(students + "/ann"), "ann");
  // A command file with a name other than src.txt goes by that name, not by its folder's.
  EXPECT_EQ(grade::folder_name(students + "/rewrite.txt"), "rewrite.txt");
}

TEST(CourseRosterTest, SaysWhatIsWrongWithALine) {
  const struct {
    std::string_view text;
    std::string_view problem;
  } cases[] = {
      {"ann => \"a\"\n",
       "roster.txt:1: the folder: a quote was expected here, in double quotes: \"ab\""},
      {"\"ann\" \"a\"\n",
       R"(roster.txt:1: "=>" was expected after the folder: "FOLDER" => "STUDENT")"},
      {"\"ann\" =>\n", R"(roster.txt:1: the student is missing after "=>": "FOLDER" => "STUDENT")"},
      {"\"ann\" => \"\"\n", "roster.txt:1: the folder and the student are not empty"},
      {"\"ann\" => \"a\" x\n",
       R"(roster.txt:1: unexpected text after the student: "x" (a comment starts with "//"))"},
      {"\"ann\" => \"a\"\n\"ann\" => \"b\"\n", R"(roster.txt:2: the folder "ann" is named twice)"},
  };
  const ScratchDir dir;
  // The messages begin with the path as given, so the test moves into the scratch folder to get a
  // plain "roster.txt:1:". The current folder belongs to the whole process and is put back at the
  // end for the tests that follow.
  const fs::path current = fs::current_path();
  fs::current_path(dir.path());
  for (const auto& c : cases) {
    dir.write("roster.txt", c.text);
    try {
      grade::Roster::read("roster.txt");
      // Reached only when read returns without throwing, which would otherwise pass unnoticed.
      ADD_FAILURE() << c.text;
    } catch (const grade::UsageError& error) {
      EXPECT_EQ(error.what(), c.problem) << c.text;
    }
  }
  try {
    grade::Roster::read("missing.txt");
    ADD_FAILURE() << "a roster that is not there";
  } catch (const grade::UsageError& error) {
    // Only the start is compared: a file that cannot be opened is blamed on the option, with no
    // line number to name.
    EXPECT_EQ(std::string(error.what()).rfind("option --roster: ", 0), 0U) << error.what();
  }
  fs::current_path(current);
}

TEST(CourseOptionsTest, ReadsTheCoursesOptions) {
  EXPECT_EQ(grade::parse_options({"--roster", "r.txt", "."}).roster, "r.txt");
  // Without --hidden-as, the gradescope format holds hidden cases back until after publication;
  // the next check shows the option overriding that.
  EXPECT_EQ(grade::parse_options({"--format", "gradescope", "."}).hidden_as,
            grade::HiddenAs::kAfterPublished);
  EXPECT_EQ(
      grade::parse_options({"--format", "gradescope", "--hidden-as", "hidden", "."}).hidden_as,
      grade::HiddenAs::kHidden);
}

}  // namespace
