// The built program run in a scratch directory: its whole standard output, byte for byte, and the
// notes on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/machines.h"
#include "tests/program.h"
#include "tests/scratch.h"

namespace {

// Files in, standard output and standard error out. A note is given as its line without
// "turing: ", where "..." stands for any text; there must be exactly these notes, in this order.
struct Case {
  // Passed to SCOPED_TRACE, so that a failure tells which case it came from; the checks are the
  // same lines of code for the whole table.
  std::string name;
  // An empty string is not the same as none: it writes an empty file, which has a note of its own,
  // while none also makes the expected exit status 1. A source with zero bytes is built with its
  // length, since a plain literal would end at the first of them; the one in the table is 17
  // bytes. A hex escape takes every hex digit that follows, so the byte-order mark is a literal of
  // its own in front of the "00".
  std::optional<std::string> src;    // none: there is no src.txt
  // The last line of this text is the tape, and the line end after it adds no further line:
  // "xx\r\n11\r\n" gives the tape 11, while "ab\n\n" ends in an empty line and gives only the
  // blank. Whether this file exists has no part in the expected exit status, which depends on src
  // alone.
  std::optional<std::string> input;  // none: there is no input.txt
  // The number in "Error in 2 line" counts commands, with comments and empty lines left out, while
  // a note names the line of the file: in "// a comment\n\n00,a,b,01\n00,ab,b,01\n" the malformed
  // command is 2 here and src.txt:4 in the note. Once a command is malformed, the output ends with
  // the count of errors and no trace follows.
  std::string out;
  // In the order of the program's work: what loading the files found, then the doubts about the
  // commands, then what came up in the run. An empty list is a check too: such a case fails as
  // soon as the program says anything on standard error.
  std::vector<std::string> notes;
};

// Builds what the program prints for one state of the tape: the tape, a line with the caret under
// the cell head, counted from 0, and an empty line. The tape passed in has to include the blank
// after the letters: display("ab ", 2) is "ab \n  ^\n\n". The caret is placed by bytes, so a
// carriage return or a zero byte on the tape counts as one cell.
std::string display(const std::string& tape, std::size_t head) {
  return tape + "\n" + std::string(head, ' ') + "^\n\n";
}

// Joined into expected notes about too few fields and about an empty state. It holds no "...", so
// inside a pattern it has to appear word for word.
const std::string kShape = "a command is four fields, state,read letter,write letter,next state";
// Expected where input.txt exists but has no bytes at all; a file of line ends alone gets another
// note, and a file that is not there a third. In the lists below it comes ahead of the notes on
// the commands, and its place counts.
const std::string kEmptyTape = "input.txt: the file is empty, so the tape holds only the blank";
const std::string kComments = "// flips the bits\n\n// first the end\n";

// Notes of the cases below whose lines are long, named so that every note of a case is one item.
const std::string kFlipIgnored =
    R"(src.txt:1: command 1: the text after the next state "<" is ignored: ",flip"; a step )"
    "either writes or moves, so writing and moving take two commands";
// Stands last in its case, after the note that no command has the state "done": it belongs to the
// explanation of the stop, when the letter H is under the head and nothing applies to it.
const std::string kHWritten =
    R"(src.txt:1: command 1 writes the letter "H" on the tape, and no command reads it: to move, )"
    R"(the write letter is "<" or ">", and to halt it is "#")";
// Comes from the check of the commands before the run. The explanation at the stop then names the
// same state again, so the case that uses this expects both notes.
const std::string kGoesToDone =
    R"(src.txt:1: command 1 goes to the state "done", which has no commands: the machine would )"
    R"(stop there with an undefined transition, and only the write letter "#" halts it)";

// How to read a trace: the start is not shown, each step carried out shows the tape once, and the
// end shows it once more. In the first case the head starts on the blank after "11"; step 1 moves
// it left to cell 1, step 2 writes 0 over the 1, step 3 halts, and the end repeats the tape: 3
// steps, 4 displays. An undefined transition is no step: it prints its error line, then the tape
// once. "Success!" ends the output in that case as well, so only the error line tells the two ends
// apart.
const Case kCases[] = {
    // The trace.
    {"worked run",
     "00, ,<,01\n01,1,0,02\n02,0,#,03\n",
     "11",
     "0 errors\n11 \n ^\n\n10 \n ^\n\n10 \n ^\n\n10 \n ^\n\nSuccess!\n",
     {}},
    {"halt shows the tape twice", "00, ,#,01", "1", "0 errors\n1 \n ^\n\n1 \n ^\n\nSuccess!\n", {}},
    {"nothing applies",
     "00,a,b,00",
     "ab",
     "0 errors\nError! Undefined transition from state [00] and the letter [ ]\nab \n  ^\n\n"
     "Success!\n",
     {kNoHaltNote,
      R"(src.txt: the state "00" has commands only for the letter "a", none for " " (the blank))"}},
    {"no command for the start: the first command's state is named",
     "// a machine that starts in q0\nq0, ,#,done\n",
     "",
     "0 errors\nError! Undefined transition from state [00] and the letter [ ]\n \n^\n\nSuccess!\n",
     {kEmptyTape,
      R"(src.txt:2: no command has the state "00", the state that the machine starts in; the )"
      R"(first command, on line 2, has the state "q0", and every machine starts in "00")"}},
    {"a state without commands for the letter",
     "00, ,<,q\nq,a,b,q\nq,b,a,q\n",
     "c",
     "0 errors\nc \n^\n\nError! Undefined transition from state [q] and the letter [c]\nc \n^\n\n"
     "Success!\n",
     {kNoHaltNote,
      R"(src.txt: the state "q" has commands only for the letters "a", "b", none for "c")"}},
    {"a command that is never used",
     "00, ,<,q\n// the same again\n00, ,#,q\nq,a,#,q\n",
     "a",
     "0 errors\na \n^\n\na \n^\n\na \n^\n\nSuccess!\n",
     {R"(src.txt:3: command 2 is never used: command 1, on line 1, has the same state "00" and )"
      R"(read letter " ", and the first command that applies is the one carried out)"}},
    // A halt in a command that is never used: that note says why it never applies, and no
    // command is said to lack the halt.
    {"a halt only in a command that is never used",
     "00, ,<,q\n00, ,#,q\n",
     "a",
     "0 errors\na \n^\n\nError! Undefined transition from state [q] and the letter [a]\na \n^\n\n"
     "Success!\n",
     {R"(src.txt:2: command 2 is never used: command 1, on line 1, has the same state "00" and )"
      R"(read letter " ", and the first command that applies is the one carried out)",
      R"(src.txt:1: command 1 goes to the state "q", which has no commands...)",
      R"(src.txt: no command has the state "q")"}},

    // Malformed commands: counted among the commands, named by their lines.
    {"every malformed command is reported",
     "00,a,b,01\n00,ab,b,01\n01,a,b\n01,b,a,00\n,a,b,01\n",
     "ab",
     "Error in 2 line\nError in 3 line\nError in 5 line\n3 errors\n",
     {R"(src.txt:2: command 2: the read letter "ab" is 2 bytes; a letter is exactly one byte)",
      "src.txt:3: command 3: too few fields, 3 of 4; " + kShape + "...",
      "src.txt:5: command 5: the state is empty: the line begins with a comma; " + kShape}},
    {"numbered among the kept commands",
     "// a comment\n\n00,a,b,01\n00,ab,b,01\n",
     "ab",
     "Error in 2 line\n1 errors\n",
     {"src.txt:4: command 2: the read letter \"ab\" is 2 bytes..."}},
    {"the tenth command",
     "a,a,a,a\na,a,a,a\na,a,a,a\na,a,a,a\na,a,a,a\na,a,a,a\na,a,a,a\na,a,a,a\na,a,a,a\nx\n",
     "",
     "Error in 10 line\n1 errors\n",
     {kEmptyTape, "src.txt:10: command 10: too few fields, 1 of 4; ..."}},
    {"a letter of two bytes",
     kComments + "00, ,<,flip\nflip,0,1,step\nstep,0,<<,flip\n",
     "0",
     "Error in 3 line\n1 errors\n",
     {R"(src.txt:6: command 3: the write letter "<<" is 2 bytes; a letter is exactly one byte)"}},
    {"a letter outside ASCII",
     "00,\xC3\xA9,a,b\n",
     "",
     "Error in 1 line\n1 errors\n",
     {kEmptyTape,
      "src.txt:1: command 1: the read letter \"\xC3\xA9\" is 2 bytes; a letter is exactly one "
      "byte, and a character outside ASCII takes several"}},
    {"blanks",
     "00, ,#,done\n   \n\t// note\n",
     "",
     "Error in 2 line\nError in 3 line\n2 errors\n",
     {kEmptyTape,
      "src.txt:2: command 2: only blanks on the line, and a line that is not empty is a command; "
      "delete them (also any before a \"//\" comment); the same for command 3 (line 3)"}},
    {"an empty next state",
     "00,a,b,\n",
     "",
     "Error in 1 line\n1 errors\n",
     {kEmptyTape,
      "src.txt:1: command 1: the next state is empty: the line ends with the comma after the write "
      "letter"}},
    {"an empty letter: three fields",
     "00,,b,01\n",
     "",
     "Error in 1 line\n1 errors\n",
     {kEmptyTape, "src.txt:1: command 1: too few fields, 3 of 4; " + kShape +
                      R"(; the read letter is likely missing: a blank letter is written as a )"
                      R"(space, "00, ,<,q")"}},
    {"the blank letter forgotten",
     "00,<,flip\n",
     "",
     "Error in 1 line\n1 errors\n",
     {kEmptyTape, "src.txt:1: command 1: too few fields, 3 of 4; ..."}},
    {"the write letter forgotten",
     "00,a,flip\n",
     "",
     "Error in 1 line\n1 errors\n",
     {kEmptyTape,
      "src.txt:1: command 1: too few fields, 3 of 4; ...; the write letter is likely "
      "missing"}},
    {"a comma written as an empty letter",
     "00,,b,c,01\n",
     "",
     "Error in 1 line\n1 errors\n",
     {kEmptyTape,
      R"(src.txt:1: command 1: the read letter ",b" is 2 bytes; a letter is exactly one byte )"
      R"((a comma right after a separating comma is data: ",," is the letter comma; the blank )"
      R"(is written as a space: ", ,"))"}},
    {"comments of other languages",
     "# a comment\n; another\n-- and one more\n% and the last\n",
     "",
     "Error in 1 line\nError in 2 line\nError in 3 line\nError in 4 line\n4 errors\n",
     {kEmptyTape,
      R"(src.txt:1: command 1: a comment starts with "//" here; other languages' comments...)"
      "; the same for command 2 (line 2), command 3 (line 3) and command 4 (line 4)"}},
    {"one mistake on many lines",
     "00,<,q\n00 , a, q\n00 , b, q\n00 , c, q\n00 , d, q\n00 , e, q\nq,a,b\n",
     "",
     "Error in 1 line\nError in 2 line\nError in 3 line\nError in 4 line\nError in 5 line\n"
     "Error in 6 line\nError in 7 line\n7 errors\n",
     {kEmptyTape,
      "src.txt:1: command 1: too few fields, 3 of 4; a command is four fields, state,read letter,"
      "write letter,next state; the read letter is likely missing: a blank letter is written as a "
      "space, \"00, ,<,q\"",
      "src.txt:2: command 2: too few fields, 3 of 4; a command is four fields, state,read letter,"
      "write letter,next state; the write letter is likely missing; the same for command 3 (line "
      "3), command 4 (line 4), command 5 (line 5) and 1 more",
      "src.txt:7: command 7: too few fields, 3 of 4; ...; the next state is likely missing"}},
    {"a comma at the end of every line",
     "00, ,>,q,\nq, ,#,end,\n",
     "",
     "0 errors\n  \n ^\n\n  \n ^\n\n  \n ^\n\nSuccess!\n",
     {kEmptyTape,
      "src.txt:1: command 1: the comma at the end of the line is ignored; delete it (a spreadsheet "
      "may add one to every line); the same for command 2 (line 2)"}},

    // Notations of other tools and editors, each named with its fix.
    {"tabs between the fields",
     "00\t \t<\tq\n",
     "a",
     "Error in 1 line\n1 errors\n",
     {"src.txt:1: command 1: no comma on the line, but tabs between the fields; a command's fields "
      "are separated by commas: \"00, ,<,q\""}},
    {"semicolons between the fields",
     "00; ;<;q\n",
     "a",
     "Error in 1 line\n1 errors\n",
     {"src.txt:1: command 1: no comma on the line, but semicolons between the fields; ..."}},
    {"an arrow for a move",
     "00, ,\xE2\x86\x90,q\nq, ,->,q\n",
     "a",
     "Error in 1 line\nError in 2 line\n2 errors\n",
     {"src.txt:1: command 1: the write letter \"\xE2\x86\x90\" is an arrow; a move left is written "
      "\"<\", and a letter is exactly one byte",
      "src.txt:2: command 2: the write letter \"->\" is an arrow; a move right is written "
      "\">\"..."}},
    {"a file saved as UTF-16",
     kUtf16Command,
     "a",
     "Error in 1 line\nError in 2 line\n2 errors\n",
     {"src.txt:1: command 1: the line holds zero bytes, as a file saved as UTF-16 has between its "
      "letters; save the file as UTF-8; the same for command 2 (line 2)"}},
    {"carriage returns alone as line ends",
     "00,a,b\rq,a,#,done\r",
     "a",
     "Error in 1 line\n1 errors\n",
     {"src.txt:1: command 1: the line holds carriage returns: the file's lines end with carriage "
      "returns alone, as old Mac editors save them, so they read as one line; save it with LF or "
      "CRLF line ends"}},
    {"a C comment",
     "/* flips */\n00, ,#,q\n",
     "a",
     "Error in 1 line\n1 errors\n",
     {"src.txt:1: command 1: a comment starts with \"//\" here; other languages' comments are read "
      "as commands"}},
    {"a comment of another language after the next state",
     "00, ,<,l   # borrow\nl,a,#,d\n",
     "a",
     "0 errors\na \n^\n\nError! Undefined transition from state [l   # borrow] and the letter "
     "[a]\na \n^\n\nSuccess!\n",
     {"src.txt:1: command 1: the next state \"l   # borrow\" holds what other languages begin a "
      "comment with; here a comment starts with \"//\"",
      "src.txt:1: command 1 goes to the state \"l   # borrow\", which has no commands...",
      "src.txt:2: command 2 has the state \"l\", which the machine never gets to...",
      "src.txt: no command has the state \"l   # borrow\""}},

    // Well formed, but likely not what was meant.
    {"blanks before a comment",
     "00, ,<,flip // step left\nflip,0,#,done\n",
     "0",
     "0 errors\n0 \n^\n\nError! Undefined transition from state [flip ] and the letter [0]\n0 \n"
     "^\n\nSuccess!\n",
     {R"(src.txt:1: command 1 goes to the state "flip ", which has no commands: the machine would )"
      R"(stop there with an undefined transition, and only the write letter "#" halts it; "flip" )"
      R"(on line 2 has commands, and names are compared byte for byte, and blanks before a "//" )"
      "comment stay in the command",
      R"(src.txt: no command has the state "flip ", but "flip" on line 2 has; ...)"}},
    {"an indented state",
     "00, ,<,flip\n  flip,0,#,done\n",
     "0",
     "0 errors\n0 \n^\n\nError! Undefined transition from state [flip] and the letter [0]\n0 \n"
     "^\n\nSuccess!\n",
     {R"(src.txt:1: command 1 goes to the state "flip", which has no commands...; "  flip" on )"
      "line 2 has commands...",
      R"(src.txt: no command has the state "flip", but "  flip" on line 2 has...)"}},
    // The note before the run and the note at the stop name the same look-alike.
    {"a next state that differs by case",
     "00, ,<,Flip\nflip,0,#,done\n",
     "0",
     "0 errors\n0 \n^\n\nError! Undefined transition from state [Flip] and the letter [0]\n0 \n"
     "^\n\nSuccess!\n",
     {R"(src.txt:1: command 1 goes to the state "Flip", which has no commands...; "flip" on line )"
      "2 has commands...",
      R"(src.txt: no command has the state "Flip", but "flip" on line 2 has; names are compared )"
      R"(byte for byte, so case counts)"}},
    {"many commands that go to one state without commands: one note",
     "00, ,#,x\na,0,1,gone\na,1,0,gone\nb,0,1,gone\nb,1,0,other\nc,0,1,gone\nc,1,1,gone\n"
     "d,0,0,gone\n",
     "",
     "0 errors\n \n^\n\n \n^\n\nSuccess!\n",
     {kEmptyTape,
      R"(src.txt:2: command 2 goes to the state "gone"...; so do command 3 (line 3), command 4...)",
      R"(src.txt:5: command 5 goes to the state "other", which has no commands...)",
      R"(src.txt:2: command 2 has the state "a", which the machine never gets to...)",
      R"(src.txt:4: command 4 has the state "b", which the machine never gets to...)",
      R"(src.txt:6: command 6 has the state "c", which the machine never gets to...)",
      R"(src.txt:8: command 8 has the state "d", which the machine never gets to...)"}},
    {"a state mistyped where commands go: the state it was meant for is got to from nowhere else",
     "00, ,<,flpi\nflip,0,1,step\nstep,1,<,flip\nflip, ,#,done\n",
     "0",
     "0 errors\n0 \n^\n\nError! Undefined transition from state [flpi] and the letter [0]\n0 \n"
     "^\n\nSuccess!\n",
     {"src.txt:1: command 1 goes to the state \"flpi\", which has no commands: the machine would "
      "stop there with an undefined transition, and only the write letter \"#\" halts it; "
      "\"flip\" on line 2 has commands: is \"flpi\" mistyped?",
      "src.txt:3: command 3 has the state \"step\", which the machine never gets to...",
      "src.txt: no command has the state \"flpi\", but \"flip\" on line 2 has: is \"flpi\" "
      "mistyped?"}},
    // Where the state meant is got to from elsewhere, the note on the command names it too.
    {"a state mistyped where commands go: the state it was meant for has commands",
     "00, ,a,step\nstep,a,>,dnoe\nstep,b,>,done\ndone, ,#,end\n",
     "",
     "0 errors\na\n^\n\na \n ^\n\nError! Undefined transition from state [dnoe] and the letter [ "
     "]\n"
     "a \n ^\n\nSuccess!\n",
     {kEmptyTape,
      "src.txt:2: command 2 goes to the state \"dnoe\", which has no commands: the machine would "
      "stop there with an undefined transition, and only the write letter \"#\" halts it; "
      "\"done\" on line 4 has commands: is \"dnoe\" mistyped?",
      "src.txt: no command has the state \"dnoe\", but \"done\" on line 4 has: is \"dnoe\" "
      "mistyped?"}},
    // Of several states near the name, the notes name the same one: one that looks alike before
    // any slip, and of the slips the one whose first command comes first in the list, though
    // another was named earlier in the file.
    {"of several states a slip from a next state without commands, the one with the first command",
     "00, ,a,step\nstep,a,>,dnoe\nstep,b,>,done\ndnos,a,#,end\ndone, ,#,end\n",
     "",
     "0 errors\na\n^\n\na \n ^\n\nError! Undefined transition from state [dnoe] and the letter [ "
     "]\na \n ^\n\nSuccess!\n",
     {kEmptyTape,
      "src.txt:2: command 2 goes to the state \"dnoe\", which has no commands: the machine would "
      "stop there with an undefined transition, and only the write letter \"#\" halts it; "
      "\"dnos\" on line 4 has commands: is \"dnoe\" mistyped?",
      "src.txt: no command has the state \"dnoe\", but \"dnos\" on line 4 has: is \"dnoe\" "
      "mistyped?"}},
    {"a next state a letter longer than a state with commands",
     "00, ,<,fliip\nflip,0,#,done\n",
     "0",
     "0 errors\n0 \n^\n\nError! Undefined transition from state [fliip] and the letter [0]\n0 \n"
     "^\n\nSuccess!\n",
     {"src.txt:1: command 1 goes to the state \"fliip\", which has no commands: the machine would "
      "stop there with an undefined transition, and only the write letter \"#\" halts it; "
      "\"flip\" on line 2 has commands: is \"fliip\" mistyped?",
      "src.txt: no command has the state \"fliip\", but \"flip\" on line 2 has: is \"fliip\" "
      "mistyped?"}},
    {"a next state a letter shorter than a state with commands",
     "00, ,<,flp\nflip,0,#,done\n",
     "0",
     "0 errors\n0 \n^\n\nError! Undefined transition from state [flp] and the letter [0]\n0 \n"
     "^\n\nSuccess!\n",
     {"src.txt:1: command 1 goes to the state \"flp\", which has no commands: the machine would "
      "stop there with an undefined transition, and only the write letter \"#\" halts it; "
      "\"flip\" on line 2 has commands: is \"flp\" mistyped?",
      "src.txt: no command has the state \"flp\", but \"flip\" on line 2 has: is \"flp\" "
      "mistyped?"}},
    {"a state that differs by case is named before an earlier one a slip away",
     "00, ,a,step\nstep,a,>,dnoe\ndone,a,#,end\nDNOE, ,#,end\n",
     "",
     "0 errors\na\n^\n\na \n ^\n\nError! Undefined transition from state [dnoe] and the letter [ "
     "]\na \n ^\n\nSuccess!\n",
     {kEmptyTape,
      "src.txt:2: command 2 goes to the state \"dnoe\", which has no commands: the machine would "
      "stop there with an undefined transition, and only the write letter \"#\" halts it; "
      "\"DNOE\" on line 4 has commands, and names are compared byte for byte, so case counts",
      "src.txt:3: command 3 has the state \"done\", which the machine never gets to: no command "
      "that it can carry out from the start goes there; commands go to \"dnoe\", which has no "
      "commands: is that \"done\" mistyped?",
      "src.txt: no command has the state \"dnoe\", but \"DNOE\" on line 4 has; names are compared "
      "byte for byte, so case counts"}},
    // A command that is never carried out gets no note beyond "never used", whatever else is there.
    {"a command never used that goes nowhere",
     "00, ,#,x\n00, ,a,nowhere\n",
     "",
     "0 errors\n \n^\n\n \n^\n\nSuccess!\n",
     {kEmptyTape,
      "src.txt:2: command 2 is never used: command 1, on line 1, has the same state "
      R"("00" and read letter " ", and the first command that applies is the one )"
      "carried out"}},
    {"a command never used that goes nowhere, beside one that does",
     "00, ,#,x\n00, ,a,nowhere\n00,b,c,gone\n",
     "",
     "0 errors\n \n^\n\n \n^\n\nSuccess!\n",
     {kEmptyTape, "src.txt:2: command 2 is never used...",
      R"(src.txt:3: command 3 goes to the state "gone", which has no commands...)"}},
    {"five fields",
     "00, ,0,<,flip\n",
     "",
     "0 errors\n0\n^\n\nError! Undefined transition from state [<] and the letter [0]\n0\n^\n\n"
     "Success!\n",
     {kEmptyTape, kFlipIgnored,
      R"(src.txt:1: command 1 goes to the state "<", which has no commands...)", kNoHaltNote,
      R"(src.txt: no command has the state "<")"}},
    {"a halt written as a letter",
     "00, ,H,done\n",
     "",
     "0 errors\nH\n^\n\nError! Undefined transition from state [done] and the letter [H]\nH\n^\n\n"
     "Success!\n",
     {kEmptyTape, kGoesToDone, kNoHaltNote, R"(src.txt: no command has the state "done")",
      kHWritten}},
    {"a move written as a letter",
     "00, ,L,a\na,0,#,e\n",
     "",
     "0 errors\nL\n^\n\nError! Undefined transition from state [a] and the letter [L]\nL\n^\n\n"
     "Success!\n",
     {kEmptyTape, R"(src.txt: the state "a" has commands only for the letter "0", none for "L")",
      R"(src.txt:1: command 1 writes the letter "L" on the tape, and no command reads it...)"}},
    {"a move letter that a command reads is a letter",
     "00, ,r,a\na,r,#,e\n",
     "",
     "0 errors\nr\n^\n\nr\n^\n\nr\n^\n\nSuccess!\n",
     {kEmptyTape}},
    {"an indented command for one letter",
     "00, ,<,flip\nflip,0,#,e\n\tflip,1,#,e\n",
     "1",
     "0 errors\n1 \n^\n\nError! Undefined transition from state [flip] and the letter [1]\n1 \n"
     "^\n\nSuccess!\n",
     {R"(src.txt:3: command 3 has the state "\tflip", which the machine never gets to: no command )"
      "that it can carry out from the start goes there",
      R"(src.txt: the state "flip" has commands only for the letter "0", none for "1"; "\tflip" on )"
      R"(line 3 has one, and names are compared byte for byte...)"}},
    {"a move left at the left end, said once",
     "00, ,<,a\na,1,<,b\nb,1,<,c\nc,1,#,end\n",
     "1",
     "0 errors\n" + display("1 ", 0) + display("1 ", 0) + display("1 ", 0) + display("1 ", 0) +
         display("1 ", 0) + "Success!\n",
     {R"(src.txt:2: command 2 moves left from cell 0, the left end of the tape, so the head stays )"
      R"(where it is (the tape never grows to the left); a tape that the machine reads leftwards )"
      R"(needs a blank in front of it, as in " 1")"}},
    {"a move left at the left end, on a tape too long to show whole",
     "00, ,<,a\na,1,<,a\na,0,<,b\nb,0,#,end\n",
     "0" + std::string(40, '1'),
     [] {
       // The 41 letters of input.txt and the blank after them: 42 cells, numbered 0 to 41, with
       // the head starting on 41. One tape serves all the displays, since the commands of this
       // machine move and halt but write nothing. The note quotes only the beginning of the tape
       // that it proposes: the blank, the 0 and 38 of the 40 ones, 40 bytes together.
       const std::string tape = "0" + std::string(40, '1') + " ";
       std::string out = "0 errors\n";
       // The condition compares before it decrements, so the body sees 40 down to 0: 41 displays,
       // one for the first move off the blank and 40 for the moves over the ones. A loop that
       // tested head >= 0 would never end, as the type is unsigned.
       for (std::size_t head = 41; head-- > 0;) out += display(tape, head);
       // Three more displays with the head on cell 0: the move left that leaves it there, the
       // halt, and the tape shown again at the end.
       return out + display(tape, 0) + display(tape, 0) + display(tape, 0) + "Success!\n";
     }(),
     {"src.txt:3: command 3 moves left from cell 0...; a tape that the machine reads leftwards "
      "needs a blank in front of it, as in \" 0" +
      std::string(38, '1') + "\"..."}},
    {"a name that differs by case, on a branch never taken",
     "00, ,#,end\n00,a,<,Flip\nflip,a,#,q\n",
     "",
     "0 errors\n \n^\n\n \n^\n\nSuccess!\n",
     {kEmptyTape,
      R"(src.txt:2: command 2 goes to the state "Flip", which has no commands...; "flip" on line 3 )"
      "has commands..."}},

    // The files as editors and systems leave them.
    {"no commands",
     "",
     "ab",
     "0 errors\nab \n  ^\n\nSuccess!\n",
     {"src.txt: the file is empty, so the machine has no commands"}},
    {"comments only",
     "// a machine\n\n",
     "ab",
     "0 errors\nab \n  ^\n\nSuccess!\n",
     {"src.txt: no commands: every line is empty or a comment"}},
    {"an empty tape file",
     "00, ,#,end\n",
     "",
     "0 errors\n \n^\n\n \n^\n\nSuccess!\n",
     {kEmptyTape}},
    {"a tape file of one empty line",
     "00, ,#,end\n",
     "\n",
     "0 errors\n \n^\n\n \n^\n\nSuccess!\n",
     {"input.txt: no letters on any line, so the tape holds only the blank"}},
    {"a tape file of empty lines",
     "00, ,#,end\n",
     "\r\n\n",
     "0 errors\n \n^\n\n \n^\n\nSuccess!\n",
     {"input.txt: no letters on any line, so the tape holds only the blank"}},
    {"no command file",
     std::nullopt,
     "ab",
     "0 errors\nab \n  ^\n\nSuccess!\n",
     {"cannot open src.txt: No such file or directory"}},
    {"no files at all",
     std::nullopt,
     std::nullopt,
     "0 errors\n \n^\n\nSuccess!\n",
     {"cannot open src.txt: No such file or directory",
      "cannot open input.txt: No such file or directory"}},
    {"an empty line at the end of the tape file",
     "00, ,#,done\n",
     "ab\n\n",
     "0 errors\n \n^\n\n \n^\n\nSuccess!\n",
     {"input.txt:2: the tape is the last line of the file, and that line is empty; the lines "
      "before it are not read, so the tape holds only the blank"}},
    {"a byte-order mark",
     "\xEF\xBB\xBF"
     "00, ,<,q\nq,a,#,q\n",
     "\xEF\xBB\xBF"
     "a",
     "0 errors\na \n^\n\na \n^\n\na \n^\n\nSuccess!\n",
     {}},
    {"carriage return line feed files",
     "// increment\r\n00, ,<,01\r\n01,1,0,02\r\n02,0,#,03\r\n",
     "xx\r\n11\r\n",
     "0 errors\n11 \n ^\n\n10 \n ^\n\n10 \n ^\n\n10 \n ^\n\nSuccess!\n",
     {"input.txt:2: the tape is this line, the last of the file; the lines before it hold letters "
      "too, but they are not read"}},
    {"a lone carriage return is a letter",
     "00, ,<,01\n01,\r,#,02\n",
     "a\r",
     "0 errors\na\r \n ^\n\na\r \n ^\n\na\r \n ^\n\nSuccess!\n",
     {}},
    {"carriage return, carriage return, line feed",
     "00, ,#,1\r\r\n",
     "a\r\r\n",
     "0 errors\n" + display("a\r ", 2) + display("a\r ", 2) + "Success!\n",
     {}},
    {"a carriage return ends the tape file",
     "00, ,#,1\n",
     "x\r",
     "0 errors\n" + display("x\r ", 2) + display("x\r ", 2) + "Success!\n",
     {}},
    {"lines that end in carriage returns alone are one line",
     "// x\r00, ,#,1\n",
     "ab",
     "0 errors\n" + display("ab ", 2) + "Success!\n",
     {"src.txt: no commands: every line is empty or a comment"}},
    {"NUL bytes",
     std::string("00, ,\0,1\n1,\0,#,2\n", 17),
     std::string("a\0", 2),
     "0 errors\n" + display(std::string("a\0\0", 3), 2) + display(std::string("a\0\0", 3), 2) +
         display(std::string("a\0\0", 3), 2) + "Success!\n",
     {}},
};

// Whether the line is the pattern, "..." in it standing for any text.
bool matches(std::string_view line, std::string_view pattern) {
  // The dots cut the pattern into pieces: the first is tied to the start of the line, the last to
  // its end, and those between must follow in order. A gap may also be empty, so "ab..." matches
  // "ab". Three dots in a note cannot be asked for literally.
  const std::size_t first = pattern.find("...");
  // Without a gap the whole line has to be equal. The return also keeps npos from being used as a
  // position below.
  if (first == std::string_view::npos) return line == pattern;
  // substr stops at the end of the line, so a line shorter than the first piece compares unequal
  // here, and the remove_prefix that follows never takes off more than there is.
  if (line.substr(0, first) != pattern.substr(0, first)) return false;
  line.remove_prefix(first);
  // The 3 is the length of "...". With the pattern "a...b...c" and the line "a1b2c", what remains
  // now is "b...c" to be found in "1b2c".
  pattern.remove_prefix(first + 3);
  // Each turn uses up one "..." of the pattern, so the loop ends; the piece left over then is the
  // last one, which has a rule of its own.
  for (std::size_t next; (next = pattern.find("...")) != std::string_view::npos;) {
    // The first place found is enough: a later one would leave less of the line for the pieces
    // that follow, never more. In the example "b" is found at 1, so 1 + 1 bytes go and "2c"
    // remains for "c".
    const std::size_t at = line.find(pattern.substr(0, next));
    if (at == std::string_view::npos) return false;
    line.remove_prefix(at + next);
    pattern.remove_prefix(next + 3);
  }
  // The last piece must end the line, as "c" ends "2c". The sizes are compared first because the
  // subtraction is unsigned: for a line shorter than the piece it would wrap around, and substr
  // throws when its start lies past the end. The comparison also keeps the last piece off text
  // that an earlier piece has used. A pattern that ends in "..." leaves an empty piece here, which
  // fits whatever remains.
  return line.size() >= pattern.size() && line.substr(line.size() - pattern.size()) == pattern;
}

// Runs the program once for each case and compares standard output, exit status and notes. The
// checks are EXPECT and not ASSERT, so a case that fails does not keep the later ones from
// running.
TEST(EndToEndTest, PrintsExactlyTheTraceAndNotesOnlyOnStandardError) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Made inside the loop, so that a case does not start with the files of the one before: a
    // src.txt left behind would be read in the cases that expect there to be none.
    const ScratchDir dir;
    if (c.src) dir.write("src.txt", *c.src);
    if (c.input) dir.write("input.txt", *c.input);
    const ProgramRun run = run_program(dir.path());
    // std::string compares by length, so the zero bytes of a tape are compared too and do not cut
    // the text short. On a failure the output is printed as it is, with the carets under their
    // cells, where EXPECT_EQ would print it escaped.
    EXPECT_TRUE(run.out == c.out) << run.out;
    // A command file that cannot be read is a failure (status 1), though the trace is as ever.
    EXPECT_EQ(run.exit_code, c.src ? 0 : 1);
    const std::vector<std::string> notes = lines_of(run.err);
    EXPECT_EQ(notes.size(), c.notes.size()) << run.err;
    // The loop below uses one index for both lists, so with unequal lengths it could read past the
    // end of the shorter one. Only this case is left; the check above has already reported it,
    // with the whole of standard error.
    if (notes.size() != c.notes.size()) continue;
    for (std::size_t i = 0; i < notes.size(); ++i)
      EXPECT_TRUE(matches(notes[i], "turing: " + c.notes[i])) << notes[i];
    // The last note too has to finish its line. An empty string has no last character, and back()
    // on it is undefined, so empty() is asked first.
    EXPECT_TRUE(run.err.empty() || run.err.back() == '\n');
  }
}

// The trace of the machine "00, ,>,00" on an empty tape, up to at least that many bytes: step k
// shows k + 1 blanks with the caret under the last.
std::string never_halting_trace(std::size_t bytes) {
  // What the program prints when no command is malformed; these 9 bytes count towards the size
  // that the loop tests.
  std::string trace = "0 errors\n";
  // Step k adds 2k + 5 bytes: k + 1 blanks, k blanks and the caret, and three newlines. After n
  // steps the trace therefore has (n + 3) * (n + 3) bytes. The size is tested only between steps,
  // so the result ends with a whole step and may be longer than asked for: with 100'000 the loop
  // stops after 314 steps, at 100,489 bytes.
  for (std::size_t step = 1; trace.size() < bytes; ++step) {
    // The first display comes after the first move, so it has two cells and the caret under cell
    // 1; a display of the starting position would shift the whole trace.
    trace += std::string(step + 1, ' ') + "\n" + std::string(step, ' ') + "^\n\n";
  }
  return trace;
}

// Loops, as a person meets them: each said once while the machine runs, with the lines and
// states of the commands that make it; the trace goes on unchanged.
TEST(EndToEndTest, LoopsAreSaidWithTheirCommands) {
  // None of these machines halts, so a case cannot be judged by how its run ends: it gives the
  // amount of output to wait for and the note that must have been written by then.
  const struct {
    const char* name;
    std::string src;
    std::string input;
    // Has to reach past the step at which the note is due. For the counter that is step 69632;
    // with at most 15 cells a display takes at most 33 bytes, so some 2.3 million bytes come
    // first, and 16 << 20 is well beyond them. The other notes are due within the first few steps,
    // so 1 << 16 is plenty.
    std::size_t output_bytes;
    // Compared with the last note as a whole and not as a pattern, so dots have no special meaning
    // here. A step number means the moment after that step: for "00, ,>,00" the head is on cell 2
    // after step 2 and on cell 3 after step 3, both times on the newest blank, which is the "1
    // cell further right" of its note.
    std::string note;  // the line after the notes of loading, all of it
  } cases[] = {
      {"a repeat", "00, ,<,a\na, ,x,b\nb,x, ,a\n", "", 1 << 16,
       "src.txt: the machine never halts: after step 3 it has the same state, head and tape as "
       "after step 1, so it repeats those 2 steps for ever, with the commands on lines 2 and 3 "
       "(the states \"a\" and \"b\"); stop it with Ctrl-C"},
      {"a machine that runs off to the right", "00, ,>,00\n", "", 1 << 16,
       "src.txt: the machine never halts: after step 3 it is in the same state as after step 2, "
       "with the head 1 cell further right on a blank just added to the tape, and it never went "
       "back left of where it was then, so it repeats that step further right for ever, with the "
       "command on line 1 (the state \"00\"); stop it with Ctrl-C"},
      {"a machine that sweeps to and fro over a tape that grows", kSweeper, " ", 1 << 16,
       "src.txt: the machine never halts: after step 6 it is in the same state as after step 2, "
       "on a blank just added to the tape, and the tape is what it was then with its row of "
       "\"a\" one longer (1 instead of 0); every round crosses the row the same way and makes it "
       "one longer, so it sweeps to and fro for ever, with the commands on lines 3, 4, 5 and 6 "
       "(the states \"r\" and \"l\"); stop it with Ctrl-C"},
      {"a counter that counts for ever", kCounter, kCounterTape, 16 << 20,
       "src.txt: the machine has made 69632 steps and goes on: the last 4096 carried out the "
       "commands on lines 2, 4, 5, 6, 7 and 8 (the states \"inc\", \"c\" and \"ret\"), and the "
       "tape has grown from 2 to 15 cells; if it should have halted by now, look at what those "
       "commands do; stop it with Ctrl-C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchDir dir;
    dir.write("src.txt", c.src);
    dir.write("input.txt", c.input);
    const ProgramRun run = run_program(dir.path(), {c.output_bytes});
    // A program that ended early, through a halt or a failure, falls short here. ASSERT leaves the
    // whole test, so the cases after this one are not run then.
    ASSERT_GE(run.out.size(), c.output_bytes);
    const std::vector<std::string> notes = lines_of(run.err);
    // back() on an empty vector is undefined, so the test has to stop here and not just record a
    // failure.
    ASSERT_FALSE(notes.empty()) << run.err;
    // The notes of loading and of the checks come before this one and are not compared here;
    // nothing may come after it while the machine runs on.
    EXPECT_EQ(notes.back(), "turing: " + c.note) << run.err;
    // A note repeated in every round would still be the last one and pass the check above; only
    // the count shows the repetition.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), notes.back()), 1) << run.err;
  }
}

// Compares one endless machine in full, the trace from its first byte and the whole of standard
// error, where the test of the loops looks only at the last note and at the amount of output.
TEST(EndToEndTest, AMachineThatNeverHaltsKeepsPrinting) {
  const ScratchDir dir;
  dir.write("src.txt", "00, ,>,00\n");
  dir.write("input.txt", "");
  const std::string expected = never_halting_trace(100'000);
  const ProgramRun run = run_program(dir.path(), {expected.size()});
  ASSERT_GE(run.out.size(), expected.size());
  // The program may have printed more than was asked for by the time it is stopped, so only the
  // first expected.size() bytes are compared. The ASSERT before it makes a short output fail on
  // its length, without printing two long texts.
  EXPECT_EQ(run.out.substr(0, expected.size()), expected);
  // The whole text is compared, so the order and the number of the notes are fixed: the empty tape
  // from loading, the lack of a halt from the check of the commands, the loop from the run.
  EXPECT_EQ(
      run.err,
      "turing: " + kEmptyTape + "\nturing: " + kNoHaltNote +
          "\nturing: src.txt: the machine never halts: after step 3 it is in the same state as "
          "after step 2, with the head 1 cell further right on a blank just added to the tape, "
          "and it never went back left of where it was then, so it repeats that step further "
          "right for ever, with the command on line 1 (the state \"00\"); stop it with Ctrl-C\n");
  // The machine does not end by itself, so there is no status of its own to expect; -1 lies
  // outside 0 to 255, the range of an exit status.
  EXPECT_EQ(run.exit_code, -1);
}

// The machine never halts, so only the signal ends it, at a moment that differs from run to run.
// The output may thus have any length, but it has to be an exact beginning of the trace and end
// with a whole line.
TEST(EndToEndTest, ATerminationSignalStillWritesWhatIsBuffered) {
  // SIGXCPU is what a limit on CPU time sends (ulimit -t). Wine tells a Windows program of SIGINT
  // as of Ctrl-C, and Windows ends such a program with STATUS_CONTROL_C_EXIT (0xC000013A), of which
  // the last byte is the exit status.
  const bool windows = std::getenv("TURING_RUNNER") != nullptr;
  // By default each of these signals ends a process at once, without flushing what its output
  // buffers hold, so the checks below can hold for buffered output only if the program writes it
  // out itself. Both arms name the vector type because the conditional operator takes no bare
  // braces.
  const std::vector<int> signals =
      windows ? std::vector<int>{SIGINT} : std::vector<int>{SIGINT, SIGTERM, SIGHUP, SIGXCPU};
  for (const int signal : signals) {
    SCOPED_TRACE(signal);
    const ScratchDir dir;
    dir.write("src.txt", "00, ,>,00\n");
    dir.write("input.txt", "");
    const ProgramRun run = run_into_file(dir.path(), signal);
    // Into a file the program can write megabytes before the signal arrives.
    const std::string expected = never_halting_trace(run.out.size());
    // The expected trace is built after the run, when the length is known. It is at least that
    // long and ends with a whole step, so it is cut to the length of the output, which may stop in
    // the middle of a step.
    EXPECT_EQ(run.out, expected.substr(0, run.out.size()));
    // An empty output would pass the comparison above, as an empty text begins every trace. ASSERT
    // is needed, since back() must have a last character.
    ASSERT_FALSE(run.out.empty());
    // The output may break off between the lines of a step, but not inside a line.
    EXPECT_EQ(run.out.back(), '\n');
    if (windows) {
      // 58, the low byte of 0xC000013A; an exit status passed on by a POSIX system keeps only 8
      // bits.
      EXPECT_EQ(run.exit_code, 0x3a);
    } else {
      // The program has to end by the signal itself and not by exiting with a status after
      // catching it, so that a shell or another parent process can see what ended it.
      EXPECT_EQ(run.end_signal, signal);
    }
  }
}

// A command file that is not where it is looked for, or that is a document, is not run; the note
// says where it is or what it is.
TEST(EndToEndTest, AMisplacedOrNonTextCommandFileIsSaidSo) {
  const struct {
    const char* name;
    // Where the bytes are put, relative to the scratch directory. The rows with another name or a
    // folder test how a misplaced file is found; the rows with plain "src.txt" test how the
    // contents are recognised.
    const char* file;
    // Bytes that contain zeros are given with their length, as the constructor from a plain
    // literal would stop at the first zero. The file name inside them decides the expected
    // wording: "[Content_Types].xml" makes it a Word document, "mimetype" an OpenDocument
    // document, "palindrome/src.txt" a zip archive, and without a name the note leaves it at Word
    // or OpenDocument.
    std::string bytes;
    // Searched for within standard error, so other notes may stand around it. It includes the
    // newline, so the note must end where this text ends.
    std::string said;
  } cases[] = {
      {"an ending added", "src.txt.txt", "00, ,#,h\n",
       "turing: src.txt: there is no such file, but there is \"src.txt.txt\"; rename it to "
       "\"src.txt\" (Windows hides the ending that it adds, so it showed as \"src.txt\")\n"},
      {"another case", "SRC.TXT", "00, ,#,h\n",
       "turing: src.txt: there is no such file, but there is \"SRC.TXT\"; rename it to "
       "\"src.txt\"\n"},
      {"one folder down", "palindrome/src.txt", "00, ,#,h\n",
       "turing: src.txt: there is no such file, but there is \"palindrome/src.txt\", one folder "
       "down, as a zip may unpack; run the machine there, or move its files up\n"},
      {"a Word document", "src.txt", std::string("PK\x03\x04\x14\0\x06\0", 8),
       "turing: src.txt: the file is a Word or OpenDocument document, not plain text, so it is not "
       "read; save it as plain text (\".txt\" in the editor's Save As), or write it in a plain "
       "text editor such as Notepad\n"},
      {"a Word document by its first part", "src.txt",
       std::string("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0\0\0\0\0\0\0\0\0\0\0\0\0\x13\0\0\0"
                   "[Content_Types].xml",
                   49),
       "turing: src.txt: the file is a Word document, not plain text, so it is not read; save it "
       "as plain text (\".txt\" in the editor's Save As), or write it in a plain text editor such "
       "as Notepad\n"},
      {"an OpenDocument document", "src.txt",
       std::string("PK\x03\x04\x0a\0\0\0\0\0\0\0!\0\0\0\0\0\0\0\0\0\0\0\0\0\x08\0\0\0"
                   "mimetype",
                   38),
       "turing: src.txt: the file is an OpenDocument document, not plain text, so it is not read; "
       "save it as plain text (\".txt\" in the editor's Save As), or write it in a plain text "
       "editor such as Notepad\n"},
      {"a zip archive", "src.txt",
       std::string("PK\x03\x04\x0a\0\0\0\0\0\0\0!\0\0\0\0\0\0\0\0\0\0\0\0\0\x12\0\0\0"
                   "palindrome/src.txt",
                   48),
       "turing: src.txt: the file is a zip archive, not plain text, so it is not read; unpack it, "
       "and run the machine in the folder that holds its src.txt\n"},
      {"a PDF", "src.txt", "%PDF-1.7\n",
       "turing: src.txt: the file is a PDF document, not plain text, so it is not read; save it as "
       "plain text (\".txt\" in the editor's Save As), or write it in a plain text editor such as "
       "Notepad\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Windows (the program under Wine) finds a name in any case.
    if (std::getenv("TURING_RUNNER") != nullptr && std::string_view(c.file) == "SRC.TXT") continue;
    const ScratchDir dir;
    // Has to come before the write, since a file cannot be created in a folder that does not
    // exist. For "palindrome/src.txt" it makes the folder; for a name without a folder the parent
    // is the scratch directory itself, and create_directories accepts one that is already there.
    std::filesystem::create_directories((dir.path() / c.file).parent_path());
    dir.write(c.file, c.bytes);
    dir.write("input.txt", "1\n");
    const ProgramRun run = run_program(dir.path(), {.input_at_end = true});
    // This is the output of a machine without commands: no step, and the tape once. Had the
    // misplaced "00, ,#,h" been run, its halt would show the tape a second time; had a document
    // been read as commands, there would be an "Error in 1 line".
    EXPECT_EQ(run.out, "0 errors\n1 \n ^\n\nSuccess!\n");
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    // The exit status is what tells a script of the failure, as standard output ends with
    // "Success!" here too.
    EXPECT_EQ(run.exit_code, 1);
  }
}

// Arguments change nothing but a note: the machine of the current directory runs as ever.
TEST(EndToEndTest, ArgumentsAreNotRead) {
  const ScratchDir dir;
  dir.write("src.txt", "00, ,#,01\n");
  dir.write("input.txt", "1");
  // No other/src.txt is created, so a program that followed the second argument would have no
  // commands and show the tape once. The two displays expected below come from the halt of "00,
  // ,#,01" in the current directory.
  const ProgramRun run = run_program(dir.path(), {}, {false, {"--help", "other/src.txt"}});
  EXPECT_EQ(run.out, "0 errors\n1 \n ^\n\n1 \n ^\n\nSuccess!\n");
  // The whole of standard error: one note for both arguments together, not one for each.
  EXPECT_EQ(run.err,
            "turing: the arguments are not read: turing takes none, and runs the machine of "
            "src.txt on the tape of input.txt in the current directory\n");
  // Arguments that are not read do not count as a failure, unlike a src.txt that cannot be read,
  // which gives 1.
  EXPECT_EQ(run.exit_code, 0);
}

// A background job waits for no key: nobody would press it, and reading would stop the job.
TEST(EndToEndTest, InTheBackgroundOfATerminalEndsWithoutWaiting) {
  const ScratchDir dir;
  dir.write("src.txt", "00, ,#,01\n");
  dir.write("input.txt", "1");
  // A background job that reads from its terminal is sent SIGTTIN, which stops it by default. It
  // would then not end at all, so the exit status 0 expected below also shows that nothing was
  // read.
  const ProgramRun run = run_in_background(dir.path());
  EXPECT_EQ(run.out, "0 errors\n1 \n ^\n\n1 \n ^\n\nSuccess!\n");
  EXPECT_EQ(run.exit_code, 0);
}

// With standard error on the terminal too, the wait says so, lest the program look hung.
TEST(EndToEndTest, OnATerminalTheWaitForAKeyIsSaid) {
  const ScratchDir dir;
  dir.write("src.txt", "00, ,#,01\n");
  dir.write("input.txt", "1");
  // Used both in the call and in the expected output, so the two cannot come to differ. In the
  // output it stands after "Success!", so the trace is complete before the wait begins.
  const std::string note = "turing: press Enter to close\n";
  const ProgramRun run = run_in_terminal(dir.path(), note, true);
  // Both streams go to the same terminal and arrive as one text, so the note is expected here and
  // run.err stays empty.
  EXPECT_EQ(run.out, "0 errors\n1 \n ^\n\n1 \n ^\n\nSuccess!\n" + note);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_code, 0);
}

// Runs the machine and the tape of the case "worked run" and expects the same four displays:
// writing to a terminal must add nothing to the bytes that go into a file or a pipe.
TEST(EndToEndTest, OnATerminalPrintsTheSameBytesAndWaitsForAKey) {
  const ScratchDir dir;
  dir.write("src.txt", "00, ,<,01\n01,1,0,02\n02,0,#,03\n");
  dir.write("input.txt", "11");
  const ProgramRun run = run_in_terminal(dir.path(), "Success!\n");
  EXPECT_EQ(run.out, "0 errors\n11 \n ^\n\n10 \n ^\n\n10 \n ^\n\n10 \n ^\n\nSuccess!\n");
  // With standard error kept apart from the terminal, the wait is not announced: "press Enter to
  // close" is expected neither here nor in run.out, unlike in the test above.
  EXPECT_EQ(run.err, "");
  // The program ends normally once the wait is over; waiting for the key does not change the
  // status of a run that went well.
  EXPECT_EQ(run.exit_code, 0);
}

}  // namespace
