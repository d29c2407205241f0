// The progress line of a long grading: how far it has got and about how long is left.
#include "grade/progress.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressTest, SaysTheMachinesDoneTheTimeAndAnEstimate) {
  using std::chrono::milliseconds;
  const struct {
    std::size_t done;
    std::size_t machines;
    milliseconds elapsed;
    const char* line;
  } cases[] = {
      {0, 200, milliseconds(1200), "0 of 200 machines, 2 s"},
      {37, 200, milliseconds(12'000), "37 of 200 machines, 12 s, about 53 s left"},
      {199, 200, milliseconds(1000), "199 of 200 machines, 1 s, about 1 s left"},
      {1, 1, milliseconds(1500), "1 of 1 machine, 2 s"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(grade::progress_line(c.done, c.machines, c.elapsed), c.line);
}

}  // namespace
