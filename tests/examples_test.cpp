// Every machine in examples/ prints exactly its expected_output.txt. (What each leaves on its
// other tapes is in its cases.txt, which the tests of turing-grade check.)
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/program.h"
#include "tests/scratch.h"

namespace {

namespace fs = std::filesystem;

// Runs the program once per test on each directory under TURING_EXAMPLES and compares what it
// prints with that directory's expected_output.txt. The names gathered here become the parameters
// of both tests, so adding a directory adds its tests without a change to the code. Each test
// copies src.txt and input.txt into a scratch directory through a conversion, and the program runs
// on those copies.
std::vector<std::string> example_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(TURING_EXAMPLES)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives its entries in no specified order; sorting keeps the order of the
  // tests the same everywhere.
  std::sort(names.begin(), names.end());
  return names;
}

class ExampleTest : public testing::TestWithParam<std::string> {};

// Runs the example, its files first passed through convert.
template <typename Convert>
ProgramRun run_example(const fs::path& example, Convert convert) {
  const ScratchDir dir;
  for (const char* name : {"src.txt", "input.txt"}) {
    dir.write(name, convert(read_file(example / name)));
  }
  return run_program(dir.path());
}

std::string with_carriage_returns(const std::string& text) {
  std::string converted;
  for (const char byte : text) {
    // "a\nb" becomes "a\r\nb"; a line that already ended in "\r\n" would get a second '\r'.
    if (byte == '\n') converted.push_back('\r');
    converted.push_back(byte);
  }
  return converted;
}

TEST_P(ExampleTest, PrintsItsExpectedOutput) {
  const fs::path example = fs::path(TURING_EXAMPLES) / GetParam();
  const ProgramRun run = run_example(example, [](const std::string& text) { return text; });
  EXPECT_EQ(run.out, read_file(example / "expected_output.txt"));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_code, 0);
}

TEST_P(ExampleTest, PrintsTheSameFromFilesWithCarriageReturns) {
  const fs::path example = fs::path(TURING_EXAMPLES) / GetParam();
  const ProgramRun run = run_example(example, with_carriage_returns);
  EXPECT_EQ(run.out, read_file(example / "expected_output.txt"));
  EXPECT_EQ(run.exit_code, 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, testing::ValuesIn(example_names()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           // The directory name becomes part of the test's name, so it may hold
                           // only letters, digits and underscores.
                           return info.param;
                         });

}  // namespace
