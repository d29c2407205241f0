// The passes that print nothing for a while, over millions of commands perhaps: each ends the
// program as soon as a termination signal is pending, instead of finishing first.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include "console/output.h"
#include "console/platform.h"
#include "machine/transition_index.h"
#include "machine/turing_mashine.h"
#include "machine/warnings.h"
#include "tests/scratch.h"

namespace {

// Two commands with the same state and letter, so that the warnings have something to look at.
const TuringMashine kMachine = loaded_machine("00,a,b,01\n00,a,c,01\n", "a");

TEST(SignalChecksTest, EveryLongPassEndsOnAPendingSignal) {
  const struct {
    const char* pass;
    std::function<void()> run;
  } cases[] = {
      {"validation",
       [] {
         TuringMashine machine = kMachine;
         console::platform::noted_signal = SIGTERM;
         machine.errors_test();
       }},
      {"the index",
       [] {
         console::platform::noted_signal = SIGTERM;
         const TransitionIndex index(kMachine.command_lines());
       }},
      {"the warnings",
       [] {
         const CommandList& commands = kMachine.command_lines();
         const TransitionIndex index(commands);
         console::platform::noted_signal = SIGTERM;
         warn_about_commands(commands, index, "src.txt");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pass);
    EXPECT_EXIT(
        {
          const console::OutputGuard guard;
          const console::Capture capture;
          c.run();
        },
        testing::KilledBySignal(SIGTERM), "");
  }
}

}  // namespace
