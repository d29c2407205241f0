// Validation: every malformed command is reported by its place among the commands, then counted.
#include <gtest/gtest.h>

#include "console/output.h"
#include "machine/turing_mashine.h"
#include "tests/scratch.h"

namespace {

struct Case {
  const char* name;
  const char* src;
  const char* printed;
  bool stopped;
};

const Case kCases[] = {
    {"all well formed", "00,a,b,01\n01,b,a,00\n", "0 errors\n", false},
    {"no commands", "// only a comment\n\n", "0 errors\n", false},
    {"three malformed", "00,a,b,01\n00,ab,b,01\n01,a,b\n01,b,a,00\n,a,b,01\n",
     "Error in 2 line\nError in 3 line\nError in 5 line\n3 errors\n", true},
    {"numbered among the kept commands", "// a comment\n\n00,a,b,01\n00,ab,b,01\n",
     "Error in 2 line\n1 errors\n", true},
    {"blanks only", "   // note\n", "Error in 1 line\n1 errors\n", true},
    {"tenth command",
     "a,a,a,a\na,a,a,a\na,a,a,a\na,a,a,a\na,a,a,a\na,a,a,a\na,a,a,a\na,a,a,a\na,a,a,a\nx\n",
     "Error in 10 line\n1 errors\n", true},
};

TEST(ValidationTest, ReportsEachMalformedCommandThenTheCount) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TuringMashine machine = loaded_machine(c.src, "ab");
    const console::Capture capture;
    machine.errors_test();
    EXPECT_EQ(capture.text(), c.printed);
    EXPECT_EQ(machine.is_stopped(), c.stopped);
  }
}

TEST(ValidationTest, ChecksTheShapeOnly) {
  const struct {
    const char* command;
    bool accepted;
  } cases[] = {
      {"00, ,1,00", true},     {"00,,,b,01", true},         {"00,a,,,01", true},
      {"00,a,x,01", true},     {"00,a,b,01,xyz", true},     {"00 ,a,b,01", true},
      {"00,a,b,,x", true},     {"00,a,b,01 // move", true}, {"00,#,<,99", true},
      {"00, a, b, 01", false}, {"00,,b,01", false},         {"00,a,b,", false},
      {"00,a,b", false},       {",a,b,01", false},          {"00,ab,b,01", false},
      {"00,a,bc,01", false},   {",,,,,,,", false},
  };
  for (const auto& c : cases) {
    TuringMashine machine = loaded_machine(c.command, "");
    const console::Capture capture;
    machine.errors_test();
    EXPECT_EQ(capture.text(), c.accepted ? "0 errors\n" : "Error in 1 line\n1 errors\n")
        << c.command;
  }
}

}  // namespace
