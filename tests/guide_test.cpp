// The guide (README.md) against the program: the trace it shows for its first machine and the
// messages of its table are what the program really prints.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/machines.h"
#include "tests/program.h"
#include "tests/scratch.h"

namespace {

std::vector<std::string> guide_lines() { return lines_of(read_file(TURING_SOURCE "/README.md")); }

// The text of the first plain ``` block after the line that reads `after`.
std::string block_after(const std::vector<std::string>& lines, const std::string& after) {
  std::size_t at = 0;
  while (at < lines.size() && lines[at] != after) ++at;
  while (at < lines.size() && lines[at] != "```") ++at;
  std::string block;
  for (++at; at < lines.size() && lines[at] != "```"; ++at) block += lines[at] + "\n";
  return block;
}

// A machine that never halts is stopped once it has printed output_bytes.
ProgramRun run(const std::optional<std::string>& src, const std::string& input,
               std::size_t output_bytes = kOutputCap) {
  const ScratchDir dir;
  if (src) dir.write("src.txt", *src);
  dir.write("input.txt", input);
  return run_program(dir.path(), {output_bytes});
}

const std::string kFlipBits = read_file(TURING_EXAMPLES "/flip_bits/src.txt");

TEST(GuideTest, ShowsTheTraceThatItsFirstMachinePrints) {
  const std::vector<std::string> lines = guide_lines();
  const std::string start = block_after(lines, "It prints:");
  const std::string end = block_after(lines, "and so on, ending with:");
  ASSERT_FALSE(start.empty());
  ASSERT_FALSE(end.empty());
  const ProgramRun printed = run(kFlipBits, " 0110\n");
  EXPECT_EQ(printed.out.substr(0, start.size()), start);
  ASSERT_GE(printed.out.size(), end.size());
  EXPECT_EQ(printed.out.substr(printed.out.size() - end.size()), end);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// Each row of the table of mistakes, by how it begins, and files that make that mistake.
struct Row {
  std::string mistake;
  std::optional<std::string> src;  // none: there is no src.txt
  std::string input;
  int message = -1;                       // which of the row's messages these files make; -1: all
  std::size_t output_bytes = kOutputCap;  // where a machine that never halts is stopped
};

const Row kRows[] = {
    {"`step,0,<<,flip`", replaced(kFlipBits, "step,0,<,flip", "step,0,<<,flip"), " 0110"},
    {"`00, a, b, 01`", "00, a, b, 01\n", ""},
    {"`00,\xC3\xA9,a,b`", "00,\xC3\xA9,a,b\n", ""},
    {"a line of blanks", "00, ,#,0\n   \n", ""},
    {"`00,a,b`", "00,a,b\n", "", 0},
    {"`,a,b,01` or `00,a,b,`", ",a,b,01\n00,a,b,\n", ""},
    {"`# comment`", "# comment\n", ""},
    {"`# comment`", "/* comment */\n", ""},
    {"`00, ,<,l   # borrow`", "00, ,<,l   # borrow\nl,a,#,d\n", "a"},
    {"tabs or semicolons", "00\t \t<\tflip\n", ""},
    {"`00, ,\xE2\x86\x90,flip`", "00, ,\xE2\x86\x90,flip\n", ""},
    {"a file saved as UTF-16", kUtf16Command, ""},
    {"a file whose lines end with carriage returns alone", "00,a,b\rq,a,#,done\r", ""},
    {"`00,a,b,01,`", "00,a,b,01,\n", ""},
    {"`00, ,0,<,flip`", "00, ,0,<,flip\n", ""},
    {"`00, ,<,flip // step left`", "// a\n// b\n00, ,<,flip // step left\nflip,0,1,done\n", "0", 0},
    {"`00, ,<,flip // step left`", "// a\n// b\n00, ,<,Flip\nflip,0,1,done\n", "0", 1},
    {"`flip, ,H,done`", "// a\n00, ,<,flip\n// b\nflip,0,1,flip\nflip, ,H,done\n", "0"},
    {"`00, ,L,flip`", "00, ,<,flip\nflip,0,L,flip\n", " 0"},
    // The tutorial's machine on its tape without the blank in front: it never halts.
    {"`0110` in `input.txt`", kFlipBits, "0110", -1, 10'000},
    {"`00, ,>,00`", "00, ,>,00\n", "", 0, 10'000},
    {"`00, ,>,00`", kFlipBits, "0110", 1, 10'000},
    {"a counter that counts for ever", kCounter, kCounterTape, -1, 16 << 20},
    {"a machine that sweeps to and fro", kSweeper, " ", -1, 1 << 20},
    {"`00, ,<,flpi` and `flip,0,1,step`", "00, ,<,flpi\nflip,0,1,step\nstep,1,<,flip\n", "0"},
    {"the same state and letter twice",
     "00, ,<,q\n//\n01,a,b,q\n//\nq,a,#,q\nr,a,b,q\nr,b,a,q\ns,a,b,q\nq,a,b,q\n", "a"},
    {"a state without a command for the letter under the head",
     replaced(kFlipBits, "flip, ,#,done", ""), " 0110", 0},
    {"a state without a command for the letter under the head", "00, ,<,q5\n", "", 1},
    {"an empty `input.txt`", "00, ,#,0\n", ""},
    {"`q0, ,<,flip`", "q0, ,<,flip\n", "0"},
    {"tapes on several lines", "00, ,#,0\n", " 01\n 10\n"},
    {"an empty line at the end of `input.txt`", "00, ,#,0\n", "ab\n\n"},
    {"a command file of comments only", "// a machine\n\n", ""},
    {"a file that is missing", std::nullopt, ""},
    {"a Word, RTF or PDF file", "%PDF-1.7\n", ""},
    {"`flip,0,1,step` where no command goes to `flip`", "00, ,#,h\nflip,0,1,step\n", "", 0},
};

// The code spans of the table's second column in the row that begins with the mistake.
std::vector<std::string> messages_of(const std::vector<std::string>& lines,
                                     const std::string& mistake) {
  std::vector<std::string> spans;
  for (const std::string& line : lines) {
    if (line.rfind("| " + mistake, 0) != 0) continue;
    const std::size_t cell = line.find(" | ");
    for (std::size_t open = line.find('`', cell); open != std::string::npos;) {
      const std::size_t close = line.find('`', open + 1);
      spans.push_back(line.substr(open + 1, close - open - 1));
      open = line.find('`', close + 1);
    }
  }
  return spans;
}

// A message of the guide may leave out text as "...": the rest stands in the program's words.
void expect_said(const std::string& message, const std::string& said) {
  std::size_t from = 0;
  std::size_t at = 0;
  while (at <= message.size()) {
    std::size_t end = message.find("...", at);
    if (end == std::string::npos) end = message.size();
    std::string part = message.substr(at, end - at);
    part.erase(0, part.find_first_not_of(' '));
    part.erase(part.find_last_not_of(' ') + 1);
    if (!part.empty()) {
      const std::size_t found = said.find(part, from);
      ASSERT_NE(found, std::string::npos) << "the guide says: " << part << "\nthe program:\n"
                                          << said;
      from = found + part.size();
    }
    at = end + 3;
  }
}

TEST(GuideTest, ShowsTheMessagesThatTheProgramWrites) {
  const std::vector<std::string> lines = guide_lines();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.mistake);
    const std::vector<std::string> messages = messages_of(lines, row.mistake);
    ASSERT_FALSE(messages.empty()) << "no row of the guide begins with " << row.mistake;
    const ProgramRun printed = run(row.src, row.input, row.output_bytes);
    if (row.message >= 0) {
      ASSERT_LT(static_cast<std::size_t>(row.message), messages.size());
      expect_said(messages[static_cast<std::size_t>(row.message)], printed.err);
    } else {
      for (const std::string& message : messages) expect_said(message, printed.err);
    }
  }
}

// The results that the guide shows for turing-grade: on two examples, on a class of three, and the
// hints for a student's result that differs only in case.
TEST(GuideTest, ShowsWhatTuringGradePrints) {
  const std::vector<std::string> lines = guide_lines();
  const ProgramRun flip_bits = run_grade(TURING_SOURCE, {"examples/flip_bits"});
  const ProgramRun palindrome_cases =
      run_grade(TURING_SOURCE, {"--cases", "examples/palindrome/cases.txt", "examples/palindrome"});
  EXPECT_EQ(flip_bits.out + palindrome_cases.out, block_after(lines, "which print:"));

  const ScratchDir dir;
  const std::string palindrome = read_file(TURING_EXAMPLES "/palindrome/src.txt");
  for (const char* student : {"ann", "bob", "cy"})
    std::filesystem::create_directories(dir.path() / "students" / student);
  dir.write("cases.txt", read_file(TURING_EXAMPLES "/palindrome/cases.txt"));
  dir.write("students/ann/src.txt", palindrome);
  dir.write("students/bob/src.txt", replaced(palindrome, "first_a, ,Y,verdict\n", ""));
  dir.write("students/cy/src.txt", replaced(palindrome, "last,a, ,had_a", "last,a, had_a"));
  const ProgramRun graded = run_grade(
      dir.path(), {"--cases", "cases.txt", "students/ann", "students/bob", "students/cy"});
  EXPECT_EQ(graded.out, block_after(lines, "`last,a, had_a` for `last,a, ,had_a`, it prints:"));
  run_grade(dir.path(), {"--cases", "cases.txt", "--feedback", "feedback", "students/ann",
                         "students/bob", "students/cy"});
  EXPECT_EQ(read_file(dir.path() / "feedback" / "bob.txt"),
            block_after(lines, "`feedback/bob.txt`:"));

  std::filesystem::create_directories(dir.path() / "students" / "dee");
  dir.write("students/dee/src.txt",
            replaced(replaced(palindrome, "last, ,Y,verdict", "last, ,y,verdict"),
                     "verdict,Y,#,verdict\n", "verdict,Y,#,verdict\nverdict,y,#,verdict\n"));
  EXPECT_EQ(run_grade(dir.path(), {"--cases", "cases.txt", "students/dee"}).out,
            block_after(lines,
                        "`last, ,Y,verdict` and a command `verdict,y,#,verdict` to halt on it, it "
                        "prints:"));
}

}  // namespace
