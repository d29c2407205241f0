// Where the notes stand and how many there are; what each says is in the end-to-end table.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "tests/program.h"
#include "tests/scratch.h"

namespace {

// With both streams in one place, each note stands right after the line it explains.
TEST(NotesTest, StandRightAfterTheOutputTheyExplain) {
  const ScratchDir dir;
  dir.write("src.txt", "00,a\n00, ,#,done\n00,ab,b,c\n");
  dir.write("input.txt", "a");
  RunLimit limit;
  limit.error_with_output = true;
  const ProgramRun run = run_program(dir.path(), limit);
  EXPECT_EQ(run.out,
            "Error in 1 line\n"
            "turing: src.txt:1: command 1: too few fields, 2 of 4; a command is four fields, "
            "state,read letter,write letter,next state\n"
            "Error in 3 line\n"
            "turing: src.txt:3: command 3: the read letter \"ab\" is 2 bytes; a letter is exactly "
            "one byte\n"
            "2 errors\n");
}

// A generated file with many of one mistake: a handful of notes, then how many more there were.
TEST(NotesTest, AFewOfEachKindThenHowManyMore) {
  std::string src = "00, ,#,done\n";
  for (int i = 0; i < 100'000; ++i) src += "00, ,<,again\n";
  const ScratchDir dir;
  dir.write("src.txt", src);
  dir.write("input.txt", "a");
  const ProgramRun run = run_program(dir.path());
  EXPECT_EQ(run.out, "0 errors\na \n ^\n\na \n ^\n\nSuccess!\n");
  const std::vector<std::string> lines = lines_of(run.err);
  ASSERT_EQ(lines.size(), 6U) << run.err;
  EXPECT_EQ(lines[0].rfind("turing: src.txt:2: command 2 is never used: command 1, on line 1,", 0),
            0U);
  EXPECT_EQ(lines[4].rfind("turing: src.txt:6: command 6 is never used", 0), 0U);
  EXPECT_EQ(lines[5], "turing: src.txt: 99995 more commands that are never used");
}

// Fields of megabytes are shown by their start and length: the notes stay a few lines.
TEST(NotesTest, HugeFieldsAreCutShort) {
  const std::string field(std::size_t{10} << 20, 'a');
  std::string src;
  for (int i = 0; i < 6; ++i) src += "00," + field + ",b,c\n";
  const ScratchDir dir;
  dir.write("src.txt", src);
  dir.write("input.txt", "");
  const ProgramRun run = run_program(dir.path());
  EXPECT_EQ(run.out,
            "Error in 1 line\nError in 2 line\nError in 3 line\nError in 4 line\n"
            "Error in 5 line\nError in 6 line\n6 errors\n");
  EXPECT_LT(run.err.size(), 2000U);
  EXPECT_NE(run.err.find("\"... (10485760 bytes) is 10485760 bytes"), std::string::npos) << run.err;
}

}  // namespace
