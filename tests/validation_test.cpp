// Validation: which commands are well formed. How malformed ones are reported and counted is in
// the end-to-end table.
#include <gtest/gtest.h>

#include "console/output.h"
#include "machine/turing_mashine.h"
#include "tests/scratch.h"

namespace {

// Loads each command as a one-line file of its own, runs errors_test() on it and judges acceptance
// by the exact text printed, so one case cannot affect the count of another.
TEST(ValidationTest, ChecksTheShapeOnly) {
  const struct {
    const char* command;
    // A comma can itself be the letter: "00,,,b,01" passes with ',' as the letter read, while
    // "00,,b,01" is one comma short and fails.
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
    // Starts after loading, so the comparison covers only what errors_test() prints.
    const console::Capture capture;
    machine.errors_test();
    EXPECT_EQ(capture.text(), c.accepted ? "0 errors\n" : "Error in 1 line\n1 errors\n")
        << c.command;
  }
}

}  // namespace
