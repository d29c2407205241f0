// turing-grade's copies: machines that are one machine once comments, blanks at the ends of
// fields, line ends, the order of commands that cannot both apply and the names of states are set
// aside are found as such; machines that differ in one command never are.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "grade/copies.h"
#include "grade/prepared_machine.h"
#include "tests/grade_folder.h"
#include "tests/program.h"

namespace {

class GradeCopiesTest : public GradeFolderTest {
 protected:
  // The canonical form of the machine of these commands.
  std::string form_of(const std::string& commands) {
    std::string name = "m";
    name.append(std::to_string(++made_));
    machine(name, commands);
    const grade::PreparedMachine prepared((dir().path() / name).string(), false);
    EXPECT_FALSE(prepared.not_run()) << commands;
    return grade::canonical_form(prepared.commands());
  }

 private:
  int made_ = 0;
};

// Moves right over "a"s, writes "b" on the blank, moves back and halts on an "a".
constexpr const char* kBase =
    "00,a,>,00\n"
    "00, ,b,01\n"
    "01,b,<,02\n"
    "02,a,#,02\n"
    "02,b,>,02\n";

struct Variant {
  const char* what;
  const char* commands;
};

TEST_F(GradeCopiesTest, TheSameMachineWrittenOtherwiseHasOneForm) {
  const Variant kSame[] = {
      {"states renamed", "00,a,>,00\n00, ,b,next\nnext,b,<,yy\nyy,a,#,yy\nyy,b,>,yy\n"},
      {"commands reordered", "02,b,>,02\n01,b,<,02\n00, ,b,01\n02,a,#,02\n00,a,>,00\n"},
      {"renamed and reordered", "q,b,>,q\np,b,<,q\n00, ,b,p\nq,a,#,q\n00,a,>,00\n"},
      {"comments, blank lines and CRLF",
       "// ann's machine\r\n00,a,>,00 // loop\r\n\r\n00, ,b,01\r\n01,b,<,02\r\n02,a,#,02\r\n"
       "02,b,>,02\r\n"},
      {"blanks at the ends of states",
       "00 ,a,>,00\n00, ,b,01\t\n 01,b,<,02\n02,a,#,02 \n02,b,>,02\n"},
      {"a command hidden by an earlier one",
       "00,a,>,00\n00, ,b,01\n01,b,<,02\n02,a,#,02\n"
       "02,b,>,02\n00,a,b,01\n"},
  };
  const std::string base = form_of(kBase);
  for (const Variant& same : kSame) EXPECT_EQ(form_of(same.commands), base) << same.what;
}

TEST_F(GradeCopiesTest, MachinesThatDifferInOneCommandHaveOtherForms) {
  const Variant kOther[] = {
      {"another write letter", "00,a,>,00\n00, ,c,01\n01,b,<,02\n02,a,#,02\n02,b,>,02\n"},
      {"a blank written", "00,a,>,00\n00, , ,01\n01,b,<,02\n02,a,#,02\n02,b,>,02\n"},
      {"another move", "00,a,>,00\n00, ,b,01\n01,b,>,02\n02,a,#,02\n02,b,>,02\n"},
      {"another read letter", "00,A,>,00\n00, ,b,01\n01,b,<,02\n02,a,#,02\n02,b,>,02\n"},
      {"another next state", "00,a,>,00\n00, ,b,01\n01,b,<,01\n02,a,#,02\n02,b,>,02\n"},
      {"a halt where a move was", "00,a,>,00\n00, ,b,01\n01,b,<,02\n02,a,#,02\n02,b,#,02\n"},
      {"a command more", "00,a,>,00\n00, ,b,01\n01,b,<,02\n02,a,#,02\n02,b,>,02\n01,a,#,01\n"},
      {"a command less", "00,a,>,00\n00, ,b,01\n01,b,<,02\n02,a,#,02\n"},
      {"the start state renamed", "s,a,>,s\ns, ,b,01\n01,b,<,02\n02,a,#,02\n02,b,>,02\n"},
      {"a command more in a state never reached",
       "00,a,>,00\n00, ,b,01\n01,b,<,02\n02,a,#,02\n"
       "02,b,>,02\nzz,a,#,zz\n"},
      {"two commands that both apply swapped",
       "00,a,>,00\n00, ,b,01\n01,b,<,02\n02,a,>,02\n"
       "02,a,#,02\n02,b,>,02\n"},
  };
  const std::string base = form_of(kBase);
  for (const Variant& other : kOther) EXPECT_NE(form_of(other.commands), base) << other.what;
}

// The states that no walk from the start reaches are compared as written: renamed there, two
// machines are not called copies, which is the safe side.
TEST_F(GradeCopiesTest, StatesNeverReachedAreComparedByTheirNames) {
  const std::string base = std::string(kBase);
  EXPECT_EQ(form_of(base + "zz,a,#,zz\n"), form_of("zz,a,#,zz\n" + base));
  EXPECT_NE(form_of(base + "zz,a,#,zz\n"), form_of(base + "yy,a,#,yy\n"));
  EXPECT_NE(form_of("0,a,>,0\n"), form_of("1,a,>,1\n"));
}

// Two commands that both apply keep their order: only the first is carried out.
TEST_F(GradeCopiesTest, TheFirstOfTwoCommandsThatBothApplyCounts) {
  EXPECT_NE(form_of("00,a,>,00\n00,a,#,00\n"), form_of("00,a,#,00\n00,a,>,00\n"));
  EXPECT_EQ(form_of("00,a,>,00\n00,a,#,00\n"), form_of("00,a,>,00\n"));
}

// The groups come in the order of their first machines, each in the order of its machines; a
// machine that is not run is in none, even beside one of the same text, nor one without commands.
TEST_F(GradeCopiesTest, TheGroupsAreInTheOrderOfTheMachines) {
  machine("ann", kBase);
  machine("ben", "00,a,>,00\n");
  machine("cat", "// mine\n00,a,>,00\n00, ,b,x\nx,b,<,y\ny,a,#,y\ny,b,>,y\n");
  machine("dan", "00,a,>,00 // right\n");
  machine("eve", "00,a\n");
  machine("fay", "00,a\n");
  machine("gus", "00,a,>,01\n");
  machine("hal", "");
  machine("ivy", "// nothing yet\n");
  std::deque<grade::PreparedMachine> machines;
  for (const char* name : {"ann", "ben", "cat", "dan", "eve", "fay", "gus", "hal", "ivy"})
    // cppcheck-suppress useStlAlgorithm ; a prepared machine never moves, so it is built in place
    machines.emplace_back((dir().path() / name).string(), false);
  const grade::CopyGroups groups = grade::copies_among(machines);
  ASSERT_EQ(groups.size(), 2U);
  EXPECT_EQ(groups[0], (std::vector<std::string>{machines[0].name(), machines[2].name()}));
  EXPECT_EQ(groups[1], (std::vector<std::string>{machines[1].name(), machines[3].name()}));
  EXPECT_EQ(grade::copies_line({"ann", "ben", "jon"}), "ann, ben, jon: the same machine");
}

// The table says the copies after its count of machines; --format copies says only them, a line a
// group, each name a tab-separated field with the escapes of the values.
TEST_F(GradeCopiesTest, TheTableAndTheListSayTheGroups) {
  machine("ann", kBase);
  machine("ben", "00,a,>,00\n");
  machine("c\td", "q,b,>,q\np,b,<,q\n00, ,b,p\nq,a,#,q\n00,a,>,00\n");
  machine("dan", "00,a,>,00\r\n");
  dir().write("cases.txt", "\"a\" => \"ab\"\n");
  const ProgramRun table = grade({"--cases", "cases.txt", "ann", "ben", "c\td", "dan"});
  EXPECT_EQ(
      table.out,
      "ann: 1 of 1 case passed\n"
      "ben: 0 of 1 case passed\n"
      "  case 1 \"a\": expected it to halt with \"ab\", but it got stuck at the start, tape \"a\"\n"
      "  case 1: ben/src.txt: the state \"00\" has commands only for the letter \"a\", none "
      "for \" \" (the blank)\n"
      "  ben/src.txt: no command has the write letter \"#\", and only \"#\" halts the machine: "
      "it can never halt, only get stuck or run for ever\n"
      "c\\td: 1 of 1 case passed\n"
      "dan: 0 of 1 case passed\n"
      "  case 1 \"a\": expected it to halt with \"ab\", but it got stuck at the start, tape \"a\"\n"
      "  case 1: dan/src.txt: the state \"00\" has commands only for the letter \"a\", none "
      "for \" \" (the blank)\n"
      "  dan/src.txt: no command has the write letter \"#\", and only \"#\" halts the machine: "
      "it can never halt, only get stuck or run for ever\n"
      "2 of 4 machines passed every case\n"
      "ann, c\\td: the same machine\n"
      "ben, dan: the same machine\n");
  const ProgramRun list =
      grade({"--format", "copies", "--cases", "cases.txt", "ann", "ben", "c\td", "dan"});
  EXPECT_EQ(list.out, "ann\tc\\td\nben\tdan\n");
  // The formats for programs say the notes apart.
  EXPECT_EQ(list.err,
            "turing-grade: ben: ben/src.txt: no command has the write letter \"#\", and only \"#\" "
            "halts the machine: it can never halt, only get stuck or run for ever\n"
            "turing-grade: dan: dan/src.txt: no command has the write letter \"#\", and only \"#\" "
            "halts the machine: it can never halt, only get stuck or run for ever\n");
}

}  // namespace
