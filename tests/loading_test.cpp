// Loading: the tape file's last line becomes the tape, the command file's lines the commands.
#include <gtest/gtest.h>

#include <vector>

#include "console/output.h"
#include "machine/turing_mashine.h"
#include "tests/scratch.h"

namespace {

using Lines = std::vector<std::string>;

// Copies every command into a string of its own, so the result stays valid when the temporary
// machine it came from is gone, and can be compared with a plain list in order.
Lines lines_of(const CommandList& commands) { return {commands.begin(), commands.end()}; }

// A line is kept up to its first "//"; a line with nothing before it is no command.
TEST(LoadingTest, CutsEachLineAtItsFirstDoubleSlash) {
  // The cut comes at the first pair of slashes: "a/b//c//d" keeps "a/b", its single slash being an
  // ordinary letter, and "///" keeps nothing.
  const struct {
    const char* line;
    const char* kept;
  } cases[] = {
      {"00,a,b,01 // go right", "00,a,b,01 "},
      {"00,a,b,01 // go right\r", "00,a,b,01 "},
      {"// heading", ""},
      {"///", ""},
      {"   // note", "   "},
      {"00,/,/,01", "00,/,/,01"},
      {"00,a,b,0/", "00,a,b,0/"},
      {"00,a,b,01//", "00,a,b,01"},
      {"a/b//c//d", "a/b"},
      {"", ""},
  };
  for (const auto& c : cases) {
    const Lines kept = lines_of(loaded_machine(std::string(c.line) + "\n", "").command_lines());
    // An empty expectation means that the line adds no entry at all, not an entry with empty text.
    // Blanks alone do count: "   // note" leaves a command of three blanks.
    EXPECT_EQ(kept, std::string_view(c.kept).empty() ? Lines{} : Lines{c.kept}) << c.line;
  }
}

TEST(LoadingTest, TheTapeIsTheLastLineWithTheHeadOnAnAppendedBlank) {
  // The head is the index of the added blank, so it equals the length of the last line: "111\n01"
  // gives the tape "01 " and head 2. A line feed at the end closes its line and opens no new one,
  // but "ab\n\n" ends with a line that is empty. A carriage return goes only when a line feed
  // follows it, and just one does: "ab\r\r\n" keeps its first.
  const struct {
    const char* input;
    const char* tape;
    std::size_t head;
  } cases[] = {
      {"101", "101 ", 3},
      {"101\n", "101 ", 3},
      {"101\r\n", "101 ", 3},
      {"111\n01", "01 ", 2},
      {"111\r\n01\r\n", "01 ", 2},
      {"", " ", 0},
      {"\n", " ", 0},
      {"\r\n", " ", 0},
      {"ab\n\n", " ", 0},
      {"a b//c", "a b//c ", 6},
      {"ab\r", "ab\r ", 3},
      {"ab\r\r\n", "ab\r ", 3},
      {"x\ra\n", "x\ra ", 3},
  };
  for (const auto& c : cases) {
    const TuringMashine machine = loaded_machine("", c.input);
    EXPECT_EQ(machine.tape_cells(), c.tape) << c.input;
    EXPECT_EQ(machine.head_cell(), c.head) << c.input;
  }
}

// Files are read in pieces of 64 KiB: lines that cross a piece's end, lines longer than a piece,
// and a carriage return and its line feed in two pieces read as any other.
TEST(LoadingTest, LinesLongerThanThePiecesTheFileIsReadIn) {
  // The sizes below are counted from this one. With piece - 1 letters in front, the next byte is
  // the last of the first piece, so "\r" and "\n", or the two slashes, fall on either side of the
  // border. If the reader's piece size changes, this must change too, or these cases no longer
  // meet a border.
  const std::size_t piece = std::size_t{1} << 16;
  const std::string long_line(3 * piece + 5, 'x');
  const struct {
    const char* name;
    std::string input;
    std::string tape;
  } cases[] = {
      {"a long last line", "ab\n" + long_line, long_line + " "},
      {"a long last line with its line feed", "ab\n" + long_line + "\r\n", long_line + " "},
      {"a long earlier line", long_line + "\nab\n", "ab "},
      {"long earlier lines, then an empty one", long_line + "\n" + long_line + "\n\n", " "},
      {"a long line between short ones", "a\n" + long_line + "\nb", "b "},
      {"a line end split between pieces", std::string(piece - 1, 'a') + "\r\nb\r\n", "b "},
      {"a carriage return at a piece's end", std::string(piece - 1, 'a') + "\r\n",
       std::string(piece - 1, 'a') + " "},
  };
  for (const auto& c : cases) {
    const TuringMashine machine = loaded_machine("", c.input);
    // Compared inside EXPECT_TRUE so that a failure prints the case's name, not lines of almost
    // 200,000 letters.
    EXPECT_TRUE(machine.tape_cells() == c.tape) << c.name;
  }
  // Long command lines, their comments cut off wherever they begin, a piece's end included.
  const struct {
    const char* name;
    std::string src;
    Lines commands;
  } commands[] = {
      {"a long comment", "// " + long_line + "\n00,a,b,01\n", {"00,a,b,01"}},
      {"a long command", "00,a,b," + long_line + "\r\n", {"00,a,b," + long_line}},
      {"a long command with a long comment",
       long_line + "//" + long_line + "\nx",
       {long_line, "x"}},
      {"a comment across the first piece's end",
       std::string(piece - 1, 'x') + "//" + long_line,
       {std::string(piece - 1, 'x')}},
      {"a comment across a later piece's end",
       "ab\n" + std::string(2 * piece - 4, 'x') + "//" + long_line + "\nc",
       {"ab", std::string(2 * piece - 4, 'x'), "c"}},
      {"long commands between short ones, their buffers taken over",
       "ab\ncd\n" + long_line + "\nef\n" + long_line + "y\n" + long_line + "z // c\ng",
       {"ab", "cd", long_line, "ef", long_line + "y", long_line + "z ", "g"}},
  };
  for (const auto& c : commands) {
    const TuringMashine machine = loaded_machine(c.src, "");
    EXPECT_TRUE(lines_of(machine.command_lines()) == c.commands) << c.name;
  }
}

// Some editors begin a UTF-8 file with a byte-order mark; it is not part of the first line.
TEST(LoadingTest, AByteOrderMarkAtTheStartOfAFileIsDropped) {
  const std::string mark = "\xEF\xBB\xBF";
  EXPECT_EQ(loaded_machine("", mark + "ab").tape_cells(), "ab ");
  EXPECT_EQ(loaded_machine("", mark).tape_cells(), " ");
  // Past the start of the file the same three bytes are ordinary letters, even at the start of a
  // line.
  EXPECT_EQ(loaded_machine("", "x\n" + mark + "ab").tape_cells(), mark + "ab ");
  EXPECT_EQ(lines_of(loaded_machine(mark + "00,a,b,01\n", "").command_lines()), Lines{"00,a,b,01"});
  // The first mark must go before the comment is looked for, or it would remain as a command of
  // its own.
  EXPECT_EQ(lines_of(loaded_machine(mark + "// note\n" + mark + "x\n", "").command_lines()),
            Lines{mark + "x"});
}

TEST(LoadingTest, EveryByteOfTheTapeLineIsALetter) {
  // The length is given because the text begins with a zero byte, at which a plain C string would
  // end.
  const std::string line("\0\t,\xff#", 5);
  const TuringMashine machine = loaded_machine("", line);
  EXPECT_EQ(machine.tape_cells(), line + " ");
}

TEST(LoadingTest, CommandsAreTheUncommentedNonEmptyLinesInFileOrder) {
  // Loading does not judge the form of a command: "x" has a single field and is kept like the
  // others.
  const struct {
    const char* src;
    Lines commands;
  } cases[] = {
      {"// machine\n\n00,a,b,01\nx\n", {"00,a,b,01", "x"}},
      {"00,a,b,01 // go right\n", {"00,a,b,01 "}},
      {"// heading\n\n///\n", {}},
      {"   // note\n", {"   "}},
      {"00,a,b,01\r\n01,b,a,00\r\n", {"00,a,b,01", "01,b,a,00"}},
      {"00,a,b,01\n01,b,a,00", {"00,a,b,01", "01,b,a,00"}},
      {"00,a,b,01\r", {"00,a,b,01\r"}},
      {"\r\n\r\n00,a,b,01", {"00,a,b,01"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lines_of(loaded_machine(c.src, "").command_lines()), c.commands) << c.src;
  }
}

TEST(LoadingTest, LeavesStopUntouchedAndPrintsNothing) {
  // Must stand before the machine is loaded, or output from loading would escape it.
  const console::Capture capture;
  const TuringMashine machine = loaded_machine("00,a,b,01\nx\n", "ab");
  EXPECT_FALSE(machine.is_stopped());
  EXPECT_EQ(capture.text(), "");
}

TEST(LoadingTest, FilesThatCannotBeOpenedLoadAsEmpty) {
  const ScratchDir dir;
  // The two files fail in different ways: src.txt does not exist, while a directory stands in the
  // place of input.txt.
  std::filesystem::create_directory(dir.path() / "input.txt");
  TuringMashine machine((dir.path() / "src.txt").string(), (dir.path() / "input.txt").string());
  // The capture starts after the constructor has run, so the messages found below come from load()
  // itself.
  testing::internal::CaptureStderr();
  machine.load();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(machine.tape_cells(), " ");
  EXPECT_EQ(machine.head_cell(), 0U);
  EXPECT_TRUE(machine.command_lines().empty());
  // Searched for rather than compared whole, as only the file's name and the system's reason are
  // fixed here.
  EXPECT_NE(errors.find("src.txt: No such file or directory\n"), std::string::npos) << errors;
  EXPECT_NE(errors.find("input.txt: Is a directory\n"), std::string::npos) << errors;
}

}  // namespace
