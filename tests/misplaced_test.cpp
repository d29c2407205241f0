// Where src.txt is missing or cannot be read: which file near it is named, and which never is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/program.h"
#include "tests/scratch.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMissing = "turing: cannot open src.txt: No such file or directory\n";
constexpr const char* kMachine = "00, ,#,h\n";
// The start of the trace that every run here prints: no commands, so the tape is shown once.
constexpr const char* kNoCommands = "0 errors\n1 \n ^\n\nSuccess!\n";

// Only a file near the name is named: not a folder, not a name that goes on without a dot, not a
// folder below where several folders hold one (they are likely several machines), and a folder
// below only where it holds one.
TEST(MisplacedTest, OnlyAFileThatMayBeMeantIsNamed) {
  const struct {
    const char* name;
    std::vector<const char*> folders;
    std::vector<const char*> files;
    std::string said;
  } cases[] = {
      {"a folder with the ending added", {"src.txt.txt"}, {}, kMissing},
      {"the name going on without a dot", {}, {"src.txtold"}, kMissing},
      {"two folders below that each hold one", {"a", "b"}, {"a/src.txt", "b/src.txt"}, kMissing},
      {"one folder of two below that holds one",
       {"a", "b"},
       {"a/src.txt", "b/input.txt"},
       "turing: cannot open src.txt: No such file or directory\n"
       "turing: src.txt: there is no such file, but there is \"a/src.txt\", one folder down, as a "
       "zip may unpack; run the machine there, or move its files up\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchDir dir;
    for (const char* folder : c.folders) fs::create_directory(dir.path() / folder);
    for (const char* file : c.files) dir.write(file, kMachine);
    dir.write("input.txt", "1\n");
    const ProgramRun run = run_program(dir.path(), {.input_at_end = true});
    EXPECT_EQ(run.out, kNoCommands);
    EXPECT_EQ(run.err, c.said);
    EXPECT_EQ(run.exit_code, 1);
  }
}

// A Word file of before 2007 is a compound file, known by its first eight bytes.
TEST(MisplacedTest, AnOldWordDocumentIsSaidSo) {
  const ScratchDir dir;
  dir.write("src.txt", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12));
  dir.write("input.txt", "1\n");
  const ProgramRun run = run_program(dir.path(), {.input_at_end = true});
  EXPECT_EQ(run.out, kNoCommands);
  EXPECT_EQ(run.err,
            "turing: src.txt: the file is an old Word document, not plain text, so it is not read; "
            "save it as plain text (\".txt\" in the editor's Save As), or write it in a plain text "
            "editor such as Notepad\n");
  EXPECT_EQ(run.exit_code, 1);
}

// A file that is there but cannot be read is not named as where it may be instead.
TEST(MisplacedTest, AnUnreadableFileIsNotNamedAsFoundInstead) {
  if (std::getenv("TURING_RUNNER") != nullptr) GTEST_SKIP() << "the runner keeps its own rights";
  const ScratchDir dir;
  dir.write("src.txt", kMachine);
  dir.write("input.txt", "1\n");
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read |
                                  fs::perms::others_exec | fs::perms::group_read |
                                  fs::perms::group_exec);
  fs::permissions(dir.path() / "src.txt", fs::perms::none);
  fs::permissions(dir.path() / "input.txt", fs::perms::all);
  const ProgramRun run = run_program(dir.path(), {.input_at_end = true, .unprivileged = true});
  EXPECT_EQ(run.out, kNoCommands);
  EXPECT_EQ(run.err, "turing: cannot open src.txt: Permission denied\n");
  EXPECT_EQ(run.exit_code, 1);
}

}  // namespace
