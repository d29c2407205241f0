// Every machine in examples/ prints exactly its expected_output.txt, and does what it claims on
// its edge inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/program.h"
#include "tests/scratch.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> example_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(TURING_EXAMPLES)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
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

// What each example must leave on the tape (its last display) for an input, halting on its own.
struct EdgeCase {
  const char* example;
  const char* input;
  const char* tape;
};

const EdgeCase kEdgeCases[] = {
    {"binary_increment", " 0", " 1 "},
    {"binary_increment", " 1000", " 1001 "},
    {"binary_increment", " 10111", " 11000 "},
    {"binary_increment", " 111", "1000 "},  // the blank in front takes the carry
    {"binary_decrement", " 1", " 0 "},
    {"binary_decrement", " 10100", " 10011 "},
    {"binary_decrement", " 1000", " 0111 "},
    {"binary_decrement", " 0", " 1 "},  // zero wraps round to all ones
    {"unary_addition", "111+11", "11111  "},
    {"unary_addition", "111+", "111  "},
    {"unary_addition", "+11", "11  "},
    {"unary_addition", "+", "  "},
    {"unary_addition", "1+1", "11  "},
    {"unary_addition", "1111111+111", "1111111111  "},
    {"binary_addition", "  101+11", " 1000    "},
    {"binary_addition", "  0+0", "  0   "},
    {"binary_addition", "  1+0", "  1   "},
    {"binary_addition", "  0+1", "  1   "},
    {"binary_addition", "  11+1", " 100   "},
    {"binary_addition", "  111+111", " 1110     "},
    {"binary_addition", "    1011+1101", "   11000      "},
    {"copy_string", " abba", " abba abba"},
    {"copy_string", " ", "  "},
    {"copy_string", " a", " a a"},
    {"copy_string", " ab", " ab ab"},
    {"copy_string", " babba", " babba babba"},
    {"palindrome", " abba", "  Y   "},
    {"palindrome", " aba", "  Y  "},
    {"palindrome", " a", " Y "},
    {"palindrome", " ", "Y "},
    {"palindrome", " ab", " N  "},
    {"palindrome", " abb", " Nb  "},
    {"palindrome", " abaaba", "   Y    "},
    {"palindrome", " abbab", " Nbba  "},
    {"balanced_parentheses", " (()())", " XXXXXXY"},
    {"balanced_parentheses", " ", " Y"},
    {"balanced_parentheses", " ()", " XXY"},
    {"balanced_parentheses", " )(", " X(N"},
    {"balanced_parentheses", " (()", " (XXN"},
    {"balanced_parentheses", " ())", " XXXN"},
    {"balanced_parentheses", " (()(()))()", " XXXXXXXXXXY"},
    {"balanced_parentheses", " ((())", " (XXXXN"},
    {"busy_beaver", "  ", " 111111"},
    {"flip_bits", " 0110", " 1001 "},
    {"flip_bits", " 1", " 0 "},
    {"flip_bits", " ", "  "},
};

// The tape line of the last display: the output ends with it, its caret line, an empty line and
// "Success!".
std::string final_tape(const std::string& out) {
  const std::size_t caret = out.rfind('\n', out.size() - std::string("\n\nSuccess!\n").size() - 1);
  const std::size_t tape = out.rfind('\n', caret - 1);
  return out.substr(tape + 1, caret - tape - 1);
}

TEST(ExampleEdgeTest, EachExampleDoesWhatItClaims) {
  for (const EdgeCase& c : kEdgeCases) {
    SCOPED_TRACE(std::string(c.example) + " on \"" + c.input + "\"");
    const ScratchDir dir;
    dir.write("src.txt", read_file(fs::path(TURING_EXAMPLES) / c.example / "src.txt"));
    dir.write("input.txt", std::string(c.input) + "\n");
    const ProgramRun run = run_program(dir.path());
    ASSERT_EQ(run.out.rfind("Success!\n"), run.out.size() - 9) << run.out;
    EXPECT_EQ(run.out.find("Error"), std::string::npos) << run.out;
    EXPECT_EQ(final_tape(run.out), c.tape);
    EXPECT_EQ(run.err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, testing::ValuesIn(example_names()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
