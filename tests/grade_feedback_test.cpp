// turing-grade --feedback: where each machine's file goes inside the folder, and what is said when
// a file is not written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/program.h"
#include "tests/scratch.h"

namespace {

namespace fs = std::filesystem;

// Three machines: "ann", one of the same name a folder up, and "x" a folder up. Each passes the
// first case and fails the second.
class GradeFeedbackTest : public testing::Test {
 protected:
  GradeFeedbackTest() {
    for (const char* name : {"class/ann", "ann", "x"}) {
      fs::create_directories(dir_.path() / name);
      dir_.write(std::string(name) + "/src.txt", "00, ,#,h\n");
    }
    dir_.write("cases.txt", "\"a\" => halt\n\"b\" => stuck\n");
  }

  // turing-grade run in the folder "class".
  ProgramRun grade(const std::vector<std::string>& arguments) const {
    return run_grade(dir_.path() / "class", arguments);
  }
  const fs::path& path() const { return dir_.path(); }
  void write(const std::string& name, const std::string& bytes) const { dir_.write(name, bytes); }

 private:
  const ScratchDir dir_;
};

const std::string kTable =
    "../ann: 1 of 2 cases passed\n"
    "  case 2 \"b\": expected it to get stuck, but it halted after 1 step, tape \"b\"\n"
    "ann: 1 of 2 cases passed\n"
    "  case 2 \"b\": expected it to get stuck, but it halted after 1 step, tape \"b\"\n"
    "../x: 1 of 2 cases passed\n"
    "  case 2 \"b\": expected it to get stuck, but it halted after 1 step, tape \"b\"\n"
    "0 of 3 machines passed every case\n"
    "../ann, ann, ../x: the same machine\n";

// A name that climbs out of the folder is written inside it, ".." as "parent": "../x" gets
// parent/x.txt, and "../ann" a file apart from "ann"'s.
TEST_F(GradeFeedbackTest, ANameOutsideTheFolderIsWrittenInsideIt) {
  const ProgramRun run =
      grade({"--cases", "../cases.txt", "--feedback", "out", "../ann", "ann", "../x"});
  EXPECT_EQ(run.out, kTable);
  EXPECT_EQ(run.err, "");
  const fs::path out = path() / "class" / "out";
  const std::string failure =
      ": 1 of 2 cases passed\n"
      "\n"
      "The cases that failed:\n"
      "  case 2 \"b\": expected it to get stuck, but it halted after 1 step, tape \"b\"\n";
  const std::string steps =
      "\n"
      "The first steps of case 2 \"b\":\n"
      "  step 1 (line 1): \"00\" reads \" \", halts in \"h\": \"b[ ]\"\n";
  EXPECT_EQ(read_file(out / "parent" / "ann.txt"),
            "../ann" + failure + "  picture: ann.case2.svg\n" + steps);
  EXPECT_EQ(read_file(out / "ann.txt"), "ann" + failure + "  picture: ann.case2.svg\n" + steps);
  EXPECT_EQ(read_file(out / "parent" / "x.txt"),
            "../x" + failure + "  picture: x.case2.svg\n" + steps);
  for (const fs::path picture : {"parent/ann.case2.svg", "ann.case2.svg", "parent/x.case2.svg"})
    EXPECT_EQ(read_file(out / picture).substr(0, 5), "<?xml") << picture;
  // Nothing else, and nothing beside the folder.
  EXPECT_EQ(std::count_if(fs::recursive_directory_iterator(out), fs::recursive_directory_iterator(),
                          [](const fs::directory_entry& entry) { return entry.is_regular_file(); }),
            6);
  EXPECT_FALSE(fs::exists(path() / "class" / "x.txt"));
  EXPECT_FALSE(fs::exists(path() / "x.txt"));
  EXPECT_FALSE(fs::exists(path() / "ann.txt"));
}

// Where a machine's feedback file is there already, nothing of its is written: no picture either.
TEST_F(GradeFeedbackTest, NoPictureIsDrawnBesideAFileNotWrittenOver) {
  fs::create_directories(path() / "class" / "out");
  const fs::path kept = path() / "class" / "out" / "ann.txt";
  write("class/out/ann.txt", "kept\n");
  const ProgramRun run = grade({"--cases", "../cases.txt", "--feedback", "out", "ann", "../x"});
  EXPECT_EQ(run.err,
            "turing-grade: out/ann.txt: the file is there already, and is not written over\n");
  EXPECT_EQ(read_file(kept), "kept\n");
  EXPECT_FALSE(fs::exists(path() / "class" / "out" / "ann.case2.svg"));
  EXPECT_EQ(read_file(path() / "class" / "out" / "parent" / "x.case2.svg").substr(0, 5), "<?xml");
  EXPECT_EQ(run.exit_code, 1);
}

// A feedback file that cannot be written is said so on standard error, and the table goes on.
TEST_F(GradeFeedbackTest, AFileThatCannotBeWrittenIsSaidSo) {
  if (std::getenv("TURING_RUNNER") != nullptr)
    GTEST_SKIP() << "Windows words the system's errors its own way, and has no such links";
  // The folder cannot be made under a file.
  write("class/plain.txt", "");
  const ProgramRun under_a_file =
      grade({"--cases", "../cases.txt", "--feedback", "plain.txt/out", "../ann", "ann", "../x"});
  EXPECT_EQ(under_a_file.out, kTable);
  EXPECT_EQ(under_a_file.err,
            "turing-grade: cannot write plain.txt/out: Not a directory\n"
            "turing-grade: cannot write plain.txt/out: Not a directory\n"
            "turing-grade: cannot write plain.txt/out: Not a directory\n");
  EXPECT_EQ(under_a_file.exit_code, 1);
  // A link where the file goes is not followed, even to where nothing is: it is there already.
  fs::create_directories(path() / "class" / "out");
  fs::create_symlink("nowhere/ann.txt", path() / "class" / "out" / "ann.txt");
  const ProgramRun dangling = grade({"--cases", "../cases.txt", "--feedback", "out", "ann"});
  EXPECT_EQ(dangling.out,
            "ann: 1 of 2 cases passed\n"
            "  case 2 \"b\": expected it to get stuck, but it halted after 1 step, tape \"b\"\n");
  EXPECT_EQ(dangling.err,
            "turing-grade: out/ann.txt: the file is there already, and is not written over\n");
  EXPECT_FALSE(fs::exists(path() / "class" / "out" / "nowhere"));
  EXPECT_FALSE(fs::exists(path() / "class" / "out" / "ann.case2.svg"));
}

// Machines in one folder are named by their paths below it, in every format and in their notes,
// and their feedback is laid out from there; the feedback folder is still where the program was
// started, and is named so.
TEST_F(GradeFeedbackTest, MachinesInOneFolderAreNamedBelowIt) {
  for (const char* name : {"class/year/bob", "class/year/cy"}) {
    fs::create_directories(path() / name);
    write(std::string(name) + "/src.txt", "00, ,#,h\nq,0,0,q\n");
  }
  const std::string reached =
      "/src.txt:2: command 2 has the state \"q\", which the machine never gets to: no command "
      "that it can carry out from the start goes there";
  const ProgramRun run = grade(
      {"--cases", "../cases.txt", "--feedback", "out", "year/bob", "year/cy", "--format", "tsv"});
  EXPECT_EQ(run.out,
            "machine\tcase\toutcome\tsteps\thead\ttape\tverdict\treason\tname\tvisibility\tpoints\t"
            "score\tpossible\n"
            "bob\t1\thalt\t1\t1\ta \tpass\t\t\tvisible\t1\t1\t2\n"
            "bob\t2\thalt\t1\t1\tb \tfail\t\t\tvisible\t1\t1\t2\n"
            "cy\t1\thalt\t1\t1\ta \tpass\t\t\tvisible\t1\t1\t2\n"
            "cy\t2\thalt\t1\t1\tb \tfail\t\t\tvisible\t1\t1\t2\n");
  EXPECT_EQ(run.err,
            "turing-grade: bob: bob" + reached + "\nturing-grade: cy: cy" + reached + "\n");
  const fs::path out = path() / "class" / "out";
  EXPECT_EQ(read_file(out / "bob.txt").substr(0, 24), "bob: 1 of 2 cases passed");
  EXPECT_TRUE(fs::exists(out / "cy.case2.svg"));
  EXPECT_FALSE(fs::exists(out / "year"));
  // Again: the files are there already, and are named below where the program was started.
  const ProgramRun again =
      grade({"--cases", "../cases.txt", "--feedback", "out", "year/bob", "year/cy"});
  EXPECT_EQ(again.err,
            "turing-grade: out/bob.txt: the file is there already, and is not written over\n"
            "turing-grade: out/cy.txt: the file is there already, and is not written over\n");
  // By absolute paths, and as command files: the same folder, the files named below it.
  const ProgramRun files =
      grade({"--cases", "../cases.txt", (path() / "class/year/bob/src.txt").string(),
             (path() / "class/year/cy/src.txt").string()});
  EXPECT_EQ(files.out.substr(0, 32), "bob/src.txt: 1 of 2 cases passed") << files.out;
  EXPECT_NE(files.out.find("\ncy/src.txt: 1 of 2 cases passed\n"), std::string::npos) << files.out;
}

// A hidden case that failed as a visible one did is no part of its group, its causes or its
// first steps: the feedback tells it only by its number, its name and how it ended, and draws no
// picture of it. The teacher's table groups the two.
TEST_F(GradeFeedbackTest, AHiddenCaseStaysHiddenInTheGroupedFeedback) {
  write("hidden.txt", "\"bq\" => \"x\" name \"secret\" hidden\n\"aq\" => \"x\"\n");
  const ProgramRun run = grade({"--cases", "../hidden.txt", "--feedback", "out", "ann"});
  EXPECT_NE(run.out.find("cases 1-2 failed alike"), std::string::npos) << run.out;
  const fs::path out = path() / "class" / "out";
  const std::string feedback = read_file(out / "ann.txt");
  EXPECT_EQ(feedback.find("bq"), std::string::npos) << feedback;
  EXPECT_EQ(feedback.find("case 1:"), std::string::npos) << feedback;
  EXPECT_EQ(feedback.find("cases 1"), std::string::npos) << feedback;
  EXPECT_NE(feedback.find("\nWhat to fix:\n  case 2: "), std::string::npos) << feedback;
  EXPECT_NE(feedback.find("\n  case 2 \"aq\": expected it to halt with \"x\""), std::string::npos)
      << feedback;
  EXPECT_NE(feedback.find("\n  hidden case 1 (secret): failed, ended by halt\n"), std::string::npos)
      << feedback;
  EXPECT_NE(feedback.find("\nThe first steps of case 2 \"aq\":\n"), std::string::npos) << feedback;
  EXPECT_TRUE(fs::exists(out / "ann.case2.svg"));
  EXPECT_FALSE(fs::exists(out / "ann.case1.svg"));
}

// Where the program works in the machines' folder, the files that options name relative to where it
// was started are still those: the cases, the roster, the page and the feedback folder.
TEST_F(GradeFeedbackTest, FilesNamedByOptionsAreWhereTheProgramWasStarted) {
  for (const char* name : {"class/year/bob", "class/year/cy"}) {
    fs::create_directories(path() / name);
    write(std::string(name) + "/src.txt", "00, ,#,h\n");
  }
  write("class/roster.txt", "\"bob\" => \"bob@school.edu\"\n\"cy\" => \"cy@school.edu\"\n");
  const ProgramRun run =
      grade({"--cases", "../cases.txt", "--roster", "roster.txt", "--html", "page.html",
             "--feedback", "out", "--format", "gradebook", "year/bob", "year/cy"});
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("\nbob@school.edu,bob,"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\ncy@school.edu,cy,"), std::string::npos) << run.out;
  const std::string page = read_file(path() / "class" / "page.html");
  EXPECT_NE(page.find("href=\"out/bob.txt\""), std::string::npos);
  EXPECT_NE(page.find("href=\"out/cy.case2.svg\""), std::string::npos);
  EXPECT_TRUE(fs::exists(path() / "class" / "out" / "cy.case2.svg"));
  EXPECT_FALSE(fs::exists(path() / "class" / "year" / "page.html"));
  // A page that cannot be written is named as given.
  const ProgramRun unwritten =
      grade({"--cases", "../cases.txt", "--html", "roster.txt/page.html", "year/bob", "year/cy"});
  EXPECT_EQ(unwritten.err, "turing-grade: cannot write roster.txt/page.html: Not a directory\n");
}

// Machines that share no folder, or one machine alone, are named as given.
TEST_F(GradeFeedbackTest, MachinesInNoOneFolderAreNamedAsGiven) {
  fs::create_directories(path() / "class" / "year" / "bob");
  write("class/year/bob/src.txt", "00, ,#,h\n");
  EXPECT_EQ(grade({"--cases", "../cases.txt", "year/bob"}).out.substr(0, 30),
            "year/bob: 1 of 2 cases passed\n");
  const ProgramRun two = grade({"--cases", "../cases.txt", "year/bob", "ann"});
  EXPECT_EQ(two.out.substr(0, 30), "year/bob: 1 of 2 cases passed\n");
  EXPECT_NE(two.out.find("\nann: 1 of 2 cases passed\n"), std::string::npos);
}

}  // namespace
