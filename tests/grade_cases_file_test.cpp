// turing-grade's cases file as an editor may save it: UTF-16 is named as such.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/program.h"
#include "tests/scratch.h"

namespace {

namespace fs = std::filesystem;

// The text of code points below 0x10000 in UTF-16, each unit little end or big end first.
std::string utf16(std::u16string_view text, bool little_end) {
  std::string bytes;
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes += little_end ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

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
      {"UTF-16, little end first", utf16(u"\uFEFF\"a\" => halt\n", true)},
      {"UTF-16, big end first", utf16(u"\uFEFF\"a\" => halt\n", false)},
      {"UTF-16 without a byte-order mark", utf16(u"\"a\" => halt\n", true)},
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
