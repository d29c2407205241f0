// What the program says on standard error about the mistakes people make most: each note names
// the file and line, while standard output stays exactly the trace.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "tests/program.h"
#include "tests/scratch.h"

namespace {

struct Case {
  const char* name;
  std::string src;
  std::string input;
  std::string out;                 // the whole of standard output
  std::vector<std::string> notes;  // what the notes say, in order: a part of each line
};

const std::string kComments = "// flips the bits\n\n// first the end\n";

const Case kCases[] = {
    {"a letter of two bytes",
     kComments + "00, ,<,flip\nflip,0,1,step\nstep,0,<<,flip\n",
     "0",
     "Error in 3 line\n1 errors\n",
     {"src.txt:6: command 3: the write letter \"<<\" is 2 bytes; a letter is exactly one byte"}},
    {"a letter outside ASCII",
     "00,\xC3\xA9,a,b\n",
     "",
     "Error in 1 line\n1 errors\n",
     {"src.txt:1: command 1: the read letter \"\xC3\xA9\" is 2 bytes",
      "a character outside ASCII takes several"}},
    {"blanks",
     "00, ,#,done\n   \n\t// note\n",
     "",
     "Error in 2 line\nError in 3 line\n2 errors\n",
     {"src.txt:2: command 2: only blanks on the line", "src.txt:3: command 3: only blanks"}},
    {"too few fields",
     "00,a\n",
     "",
     "Error in 1 line\n1 errors\n",
     {"src.txt:1: command 1: too few fields, 2 of 4; a command is four fields, "
      "state,read letter,write letter,next state"}},
    {"an empty state",
     ",a,b,01\n",
     "",
     "Error in 1 line\n1 errors\n",
     {"src.txt:1: command 1: the state is empty"}},
    {"an empty next state",
     "00,a,b,\n",
     "",
     "Error in 1 line\n1 errors\n",
     {"src.txt:1: command 1: the next state is empty"}},
    {"a comma written as an empty letter",
     "00,,b,01\n",
     "",
     "Error in 1 line\n1 errors\n",
     {"the read letter \",b\" is 2 bytes", "a comma right after a separating comma is data"}},
    {"blanks before a comment",
     "00, ,<,flip // step left\nflip,0,1,done\n",
     "0",
     "0 errors\n0 \n^\n\nError! Undefined transition from state [flip ] and the letter [0]\n0 \n"
     "^\n\nSuccess!\n",
     {R"(src.txt:1: command 1: no command has the state "flip " that it goes to, but "flip" has)",
      "blanks before a \"//\" comment stay in the command",
      R"(src.txt: no command has the state "flip ", but "flip" has)"}},
    {"an indented state",
     "00, ,<,flip\n  flip,0,1,done\n",
     "0",
     "0 errors\n0 \n^\n\nError! Undefined transition from state [flip] and the letter [0]\n0 \n"
     "^\n\nSuccess!\n",
     {R"(src.txt:1: command 1: no command has the state "flip" that it goes to, but "  flip" has)",
      R"(src.txt: no command has the state "flip", but "  flip" has)"}},
    {"five fields",
     "00, ,0,<,flip\n",
     "",
     "0 errors\n0\n^\n\nError! Undefined transition from state [<] and the letter [0]\n0\n^\n\n"
     "Success!\n",
     {R"(src.txt:1: command 1: the text after the next state "<" is ignored: ",flip")",
      "a step either writes or moves", "src.txt: no command has the state \"<\""}},
    {"a command that is never used",
     "00, ,<,q\n// the same again\n00, ,#,q\nq,a,#,q\n",
     "a",
     "0 errors\na \n^\n\na \n^\n\na \n^\n\nSuccess!\n",
     {"src.txt:3: command 2 is never used: command 1, on line 1, has the same state \"00\" and "
      "read letter \" \""}},
    {"a state without commands",
     "00, ,<,q\nq,a,b,r\nq,b,a,r\n",
     "c",
     "0 errors\nc \n^\n\nError! Undefined transition from state [q] and the letter [c]\nc \n^\n\n"
     "Success!\n",
     {R"(src.txt: the state "q" has commands only for the letters "a", "b", none for "c")"}},
    {"no command for the start",
     "01, ,#,done\n",
     "",
     "0 errors\nError! Undefined transition from state [00] and the letter [ ]\n \n^\n\nSuccess!\n",
     {"src.txt: no command has the state \"00\", the state that the machine starts in"}},
    {"a byte-order mark",
     "\xEF\xBB\xBF"
     "00, ,<,q\nq,a,#,q\n",
     "\xEF\xBB\xBF"
     "a",
     "0 errors\na \n^\n\na \n^\n\na \n^\n\nSuccess!\n",
     {}},
    {"an empty line at the end of the tape file",
     "00, ,#,done\n",
     "ab\n\n",
     "0 errors\n \n^\n\n \n^\n\nSuccess!\n",
     {"input.txt:2: the tape is the last line of the file, and that line is empty"}},
    {"comments only",
     "// a machine\n\n",
     "ab",
     "0 errors\nab \n  ^\n\nSuccess!\n",
     {"src.txt: no commands: every line is empty or a comment"}},
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TEST(NotesTest, SayWhatIsWrongAndWhereOnStandardErrorOnly) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const ScratchDir dir;
    dir.write("src.txt", c.src);
    dir.write("input.txt", c.input);
    const ProgramRun run = run_program(dir.path());
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.exit_code, 0);
    // Every note is one line of its own; each expected part stands in order.
    std::size_t from = 0;
    for (const std::string& part : c.notes) {
      const std::size_t at = run.err.find(part, from);
      ASSERT_NE(at, std::string::npos) << part << "\nin\n" << run.err;
      from = at + part.size();
    }
    for (const std::string& line : lines_of(run.err))
      EXPECT_EQ(line.rfind("turing: ", 0), 0U) << line;
    if (c.notes.empty()) {
      EXPECT_EQ(run.err, "");
    }
  }
}

// With both streams in one place, each note stands right after the line it explains.
TEST(NotesTest, StandRightAfterTheOutputTheyExplain) {
  const ScratchDir dir;
  dir.write("src.txt", "00,a\n00, ,#,done\n00,ab,b,c\n");
  dir.write("input.txt", "");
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
  dir.write("input.txt", "");
  const ProgramRun run = run_program(dir.path());
  EXPECT_EQ(run.out, "0 errors\n \n^\n\n \n^\n\nSuccess!\n");
  const std::vector<std::string> lines = lines_of(run.err);
  ASSERT_EQ(lines.size(), 6U) << run.err;
  EXPECT_EQ(lines[0].rfind("turing: src.txt:2: command 2 is never used: command 1, on line 1,", 0),
            0U);
  EXPECT_EQ(lines[4].rfind("turing: src.txt:6: command 6 is never used", 0), 0U);
  EXPECT_EQ(lines[5], "turing: src.txt: 99995 more commands that are never used");
}

}  // namespace
