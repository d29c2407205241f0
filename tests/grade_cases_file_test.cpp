// turing-grade's cases file as an editor may save it: UTF-16 is named as such.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/program.h"
#include "tests/scratch.h"

namespace {

namespace fs = std::filesystem;

// Notepad's "Unicode" puts a zero byte beside each letter: the message says what the file is and
// how to save it, as turing says of a command file.
TEST(GradeCasesFileTest, ACasesFileSavedAsUtf16IsSaidToBeSo) {
  const ScratchDir dir;
  fs::create_directories(dir.path() / "idle");
  dir.write("idle/src.txt", "00, ,#,h\n");
  const struct {
    const char* saved_as;
    std::string bytes;
  } cases[] = {
      {"UTF-16, little end first",
       std::string("\xFF\xFE\"\0a\0\"\0 \0=\0>\0 \0h\0a\0l\0t\0\n\0", 28)},
      {"UTF-16, big end first", std::string("\xFE\xFF\0\"\0a\0\"\0 \0=\0>\0 \0h\0a\0l\0t\0\n", 28)},
      {"UTF-16 without a byte-order mark",
       std::string("\"\0a\0\"\0 \0=\0>\0 \0h\0a\0l\0t\0\n\0", 26)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved_as);
    dir.write("cases.txt", c.bytes);
    const ProgramRun run = run_grade(dir.path(), {"--cases", "cases.txt", "idle"});
    EXPECT_EQ(run.err,
              "turing-grade: cases.txt:1: the line holds zero bytes, as a file saved as UTF-16 has "
              "between its letters; save the file as UTF-8\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.exit_code, 2);
  }
}

}  // namespace
