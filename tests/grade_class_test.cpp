// A class graded with --feedback, as a teacher grades one: a dozen students of the flipping of
// bits, each with one of the usual mistakes. Every failing student's file names the true cause in
// its first lines, is short, and says no line twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/grade_folder.h"
#include "tests/machines.h"
#include "tests/program.h"
#include "tests/scratch.h"

namespace {

namespace fs = std::filesystem;

// Replaces the first line that is `line` with `by`.
std::string with(std::string text, const std::string& line, const std::string& by) {
  const std::size_t at = text.find(line + "\n");
  if (at != std::string::npos) text.replace(at, line.size(), by);
  return text;
}

struct Student {
  std::string name;
  std::string file;   // the command file's name in the student's folder
  std::string bytes;  // its bytes
  std::string cause;  // what the first lines of the feedback must say
};

class GradeClassTest : public GradeFolderTest {};

TEST_F(GradeClassTest, EachFailingStudentIsToldTheTrueCauseFirst) {
  std::ifstream example(fs::path(TURING_EXAMPLES) / "flip_bits" / "src.txt", std::ios::binary);
  const std::string flip((std::istreambuf_iterator<char>(example)),
                         std::istreambuf_iterator<char>());
  ASSERT_NE(flip.find("flip, ,#,done\n"), std::string::npos);
  std::string tabs = flip;
  std::replace(tabs.begin(), tabs.end(), ',', '\t');
  const std::vector<Student> students = {
      {"ann", "src.txt", flip, ""},
      // Writes and moves in one command, as in another course's notation.
      {"bob", "src.txt",
       with(with(flip, "flip,0,1,step", "flip,0,1,<,flip"), "flip,1,0,step", "flip,1,0,<,flip"),
       "the text after the next state \"<\" is ignored"},
      {"cat", "src.txt", "", "the file is empty"},
      // Writes a blank where it should halt.
      {"dan", "src.txt", with(flip, "flip, ,#,done", "flip, , ,done"),
       "no command has the write letter \"#\""},
      {"eve", "src.txt", tabs, "tabs between the fields"},
      {"fay", "src.txt.txt", flip, "rename it to \"src.txt\""},
      // A state's name mistyped in one command.
      {"gus", "src.txt", with(flip, "step,1,<,flip", "step,1,<,Flip"),
       "\"flip\" on line 5 has commands, and names are compared byte for byte, so case counts"},
      // Leaves a mark in front of the result.
      {"hal", "src.txt", with(flip, "flip, ,#,done", "flip, ,x,done\ndone,x,#,done"),
       "the result is the expected one with the letter \"x\" left before it"},
      // Walks on left where it should halt.
      {"ivy", "src.txt", with(flip, "flip, ,#,done", "flip, ,<,flip"),
       "no command has the write letter \"#\""},
      {"jon", "src.txt", kUtf16Command, "save the file as UTF-8"},
      // Flips only the zeros.
      {"kim", "src.txt", with(flip, "flip,1,0,step", "flip,1,1,step"),
       "but it halted after 10 steps, tape \"1111\""},
      {"lea", "src.txt", "{\\rtf1\\ansi 00, ,<,flip\\par}\n", "the file is an RTF document"},
      {"max", "src.txt",
       std::string("PK\x03\x04\x0a\0\0\0\0\0\0\0!\0\0\0\0\0\0\0\0\0\0\0\0\0\x07\0\0\0src.txt", 37),
       "the file is a zip archive, not plain text, so it is not read; unpack it"},
  };
  dir().write("cases.txt",
              "\" 0110\" => \"1001\"\n\" 1\" => \"0\"\n\" 0\" => \"1\"\n\" \" => \"\"\n"
              "\" 111\" => \"000\"\n\" 10\" => \"01\"\n");
  std::vector<std::string> arguments = {"--cases", "cases.txt", "--feedback", "out"};
  for (const Student& student : students) {
    fs::create_directories(dir().path() / "class" / student.name);
    dir().write("class/" + student.name + "/" + student.file, student.bytes);
    arguments.push_back("class/" + student.name);
  }
  grade(arguments);
  for (const Student& student : students) {
    SCOPED_TRACE(student.name);
    // Named below the folder that holds the class, and its feedback laid out from there.
    const std::string text = read_file(dir().path() / "out" / (student.name + ".txt"));
    const std::vector<std::string> lines = lines_of(text);
    if (student.cause.empty()) {
      EXPECT_EQ(text, "ann: 6 of 6 cases passed\n");
      continue;
    }
    // In the first lines: the verdict, a heading and the first cause or two.
    const auto first_end = lines.begin() + std::min<std::ptrdiff_t>(std::ssize(lines), 5);
    EXPECT_TRUE(std::any_of(lines.begin(), first_end, [&](const std::string& line) {
      return line.find(student.cause) != std::string::npos;
    })) << text;
    EXPECT_LE(lines.size(), 40U) << text;
    for (const std::string& line : lines) {
      if (!line.empty()) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
      }
    }
  }
}

}  // namespace
