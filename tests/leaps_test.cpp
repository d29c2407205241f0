// A quiet run's leaps over sweeps: the same outcome, steps, tape, head and left end as step by
// step.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "console/output.h"
#include "machine/transition_index.h"
#include "machine/turing_mashine.h"
#include "tests/machines.h"
#include "tests/scratch.h"

namespace {

// Mostly sweeps: moves that stay in their state, and writes whose next state moves back, over
// letters that come in long runs; now and then a halt, a move that leaves, or no command.
std::string random_leaper(std::mt19937& random) {
  static const char* const kStates[] = {"00", "q", "r", "s"};
  static const char kLetters[] = {' ', 'a', 'b'};
  static const char kActions[] = {'<', '>', '#', ' ', 'a', 'b'};
  static const char kMoves[] = {'<', '>'};
  const auto pick = [&random](const auto& choices) {
    return choices[std::uniform_int_distribution<std::size_t>(0, std::size(choices) - 1)(random)];
  };
  const auto line = [](const char* from, char letter, char action, const char* to) {
    return std::string(from) + "," + letter + "," + action + "," + to + "\n";
  };
  std::string src;
  for (const char* state : kStates) {
    for (const char letter : kLetters) {
      switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0:
        case 1:  // a sweep over the letter
          src += line(state, letter, pick(kMoves), state);
          break;
        case 2:  // a rewrite, its move back there or not
        case 3: {
          const char* back = pick(kStates);
          const char written = pick(kLetters);
          src += line(state, letter, written, back);
          src += line(back, written, pick(kMoves), state);
          break;
        }
        case 4:
          src += line(state, letter, pick(kActions), pick(kStates));
          break;
        default:
          break;
      }
    }
  }
  return src;
}

// A tape of runs of a, b and blanks, up to 480 letters.
std::string random_tape(std::mt19937& random) {
  static const char kLetters[] = {' ', 'a', 'b'};
  std::string tape;
  const int runs = std::uniform_int_distribution<int>(0, 8)(random);
  for (int run = 0; run < runs; ++run)
    tape.append(std::uniform_int_distribution<std::size_t>(1, 60)(random),
                kLetters[std::uniform_int_distribution<std::size_t>(0, 2)(random)]);
  return tape;
}

// Commands of states that a run never enters: past 64 states the index keeps no dense table.
const std::string& unused_states() {
  static const std::string unused = [] {
    std::string commands;
    for (int state = 0; state < 70; ++state) {
      const std::string number = std::to_string(state);
      commands.append("s").append(number).append(",a,a,s").append(number).append("\n");
    }
    return commands;
  }();
  return unused;
}

struct Ended {
  Run::Result result;
  std::string tape;
  std::size_t head;
};

Ended run_on(const TransitionIndex& index, const std::string& tape, Run::Bounds bounds,
             bool leaps) {
  TuringMashine machine = TuringMashine::on_tape(tape);
  bounds.leaps = leaps;
  const Run::Result result = machine.run_quietly(index, bounds);
  return {result, machine.tape_cells(), machine.head_cell()};
}

// A run with the notes, which name the loaded machine's commands: how it ended, and the notes.
auto noted_run(const TuringMashine& loaded, const TransitionIndex& index, const std::string& tape,
               Run::Bounds bounds, bool leaps) {
  const console::Capture notes;
  TuringMashine machine = TuringMashine::on_tape(tape);
  bounds.leaps = leaps;
  const Run::Result result = machine.run_noted(index, bounds, {loaded.command_lines(), "src.txt"});
  return std::tuple(result.ending, result.steps, result.state, result.left_end,
                    machine.tape_cells(), machine.head_cell(), notes.notes());
}

// The plain run and the one with leaps end alike.
void expect_alike(const TransitionIndex& index, const std::string& tape, const Run::Bounds& bound,
                  std::size_t& left_ends, std::size_t (&endings)[4]) {
  SCOPED_TRACE("steps " + std::to_string(bound.steps) + ", cells " + std::to_string(bound.cells));
  const Ended plain = run_on(index, tape, bound, false);
  const Ended leapt = run_on(index, tape, bound, true);
  ASSERT_EQ(leapt.result.ending, plain.result.ending);
  ASSERT_EQ(leapt.result.steps, plain.result.steps);
  ASSERT_EQ(leapt.result.state, plain.result.state);
  ASSERT_EQ(leapt.result.left_end, plain.result.left_end);
  ASSERT_EQ(leapt.tape, plain.tape);
  ASSERT_EQ(leapt.head, plain.head);
  left_ends += plain.result.left_end ? 1 : 0;
  ++endings[static_cast<int>(plain.result.ending)];
}

// Runs with and without leaps end alike: to a far bound, at every bound on steps in a stretch of
// 300 (each offset within the leaps there), and at bounds on cells just past the tape.
TEST(LeapsTest, AQuietRunEndsAsItDoesStepByStep) {
  std::mt19937 random(20261219);
  const console::Capture capture;
  std::size_t left_ends = 0;
  std::size_t endings[4] = {};
  for (int n = 0; n < 600; ++n) {
    const std::string src = n % 3 == 0   ? random_leaper(random)
                            : n % 3 == 1 ? random_sweeper(random)
                                         : random_machine(random);
    SCOPED_TRACE(src);
    TuringMashine loaded = loaded_machine(src, "");
    if (loaded.is_stopped()) continue;
    const TransitionIndex index(loaded.command_lines());
    for (int t = 0; t < 3; ++t) {
      const std::string tape = random_tape(random);
      SCOPED_TRACE("tape \"" + tape + "\"");
      const Run::Bounds far{.steps = 20'000, .cells = 1'000};
      const std::size_t steps = run_on(index, tape, far, false).result.steps;
      // With the notes, which are those of the plain run too.
      ASSERT_EQ(noted_run(loaded, index, tape, far, true),
                noted_run(loaded, index, tape, far, false));
      std::vector<Run::Bounds> bounds = {far, {.steps = 2'000'000}};
      const std::size_t from = std::uniform_int_distribution<std::size_t>(0, steps)(random);
      for (std::size_t limit = from; limit <= from + 300; ++limit)
        bounds.push_back({.steps = limit, .cells = 1'000});
      for (std::size_t cells = tape.size() + 1; cells <= tape.size() + 5; ++cells)
        bounds.push_back({.steps = 20'000, .cells = cells});
      for (const Run::Bounds& bound : bounds) {
        expect_alike(index, tape, bound, left_ends, endings);
        if (testing::Test::HasFatalFailure()) return;
      }
    }
  }
  // Each way of ending, and the left end, came up often.
  EXPECT_GT(left_ends, 1'000U);
  for (const std::size_t ended : endings) EXPECT_GT(ended, 1'000U);
}

// Sweeps of each kind over hundreds of cells, to each end of the tape, end alike at every bound
// on steps up to a step past their end.
TEST(LeapsTest, EveryBoundWithinALongSweepEndsAlike) {
  const std::string& unused = unused_states();
  const std::string rewrites =
      "00, ,<,l\nl,a,<,l\nl,x,>,w\nw,a,b,m\nm,b,>,w\nw, ,<,v\nv,b,a,n\nn,a,<,v\nv,x,#,h\n";
  const struct {
    const char* name;
    std::string src;
    std::string tape;
  } kSweeps[] = {
      {"left to the left end", "00, ,<,l\nl,a,<,l\nl,b,<,l\n",
       std::string(300, 'a') + std::string(200, 'b')},
      {"left, then right over the tape and on, growing it",
       "00, ,<,l\nl,a,<,l\nl,b,>,r\nr,a,>,r\nr, ,>,r\n", "b" + std::string(400, 'a')},
      {"to and fro, growing the tape", kSweeper, ""},
      {"rewrites right, then left", rewrites, "x" + std::string(400, 'a')},
      {"rewrites right, then left, without the dense table", rewrites + unused,
       "x" + std::string(400, 'a')},
      {"rewrites that write what they read",
       "00, ,<,v\nv,a,a,n\nn,a,<,v\nv,b,>,w\nw,a,a,m\n"
       "m,a,>,w\n",
       "b" + std::string(400, 'a')},
  };
  const console::Capture capture;
  std::size_t left_ends = 0;
  std::size_t endings[4] = {};
  for (const auto& sweep : kSweeps) {
    SCOPED_TRACE(sweep.name);
    TuringMashine loaded = loaded_machine(sweep.src, "");
    const TransitionIndex index(loaded.command_lines());
    const std::size_t steps = run_on(index, sweep.tape, {.steps = 5'000}, false).result.steps;
    for (std::size_t limit = 0; limit <= steps + 1; ++limit) {
      expect_alike(index, sweep.tape, {.steps = limit}, left_ends, endings);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

// Counters, whose low digits go round the same steps each time the carry has left them, so that a
// run finds stretches of the tape it has seen: with leaps they end as step by step, quiet or with
// their notes, to a far bound and at bounds within the stretches found.
TEST(LeapsTest, ACounterThatGoesRoundItsLowDigitsEndsAsStepByStep) {
  const std::string& unused = unused_states();
  // The lowest digit last, the carry going left into the blanks in front.
  const std::string carry_left =
      "00, ,<,inc\ninc,1,0,l\nl,0,<,inc\ninc,0,1,r\ninc, ,1,r\nr,0,>,r\nr,1,>,r\nr, ,<,inc\n";
  const std::string blanks(40, ' ');
  const bool low_digits_right = true;
  const struct {
    const char* name;
    std::string src;
    std::string tape;
    bool low_digits_right;
  } kCounters[] = {
      {"carry left, 20 digits", carry_left, std::string(blanks).append(20, '0'), low_digits_right},
      {"carry left, 37 digits", carry_left, std::string(blanks).append(37, '0'), low_digits_right},
      {"carry left, 37 digits, without the dense table", std::string(carry_left).append(unused),
       std::string(blanks).append(37, '0'), low_digits_right},
      {"carry left, halting as the carry runs past its 17 digits",
       "00, ,<,inc\ninc,1,0,l\nl,0,<,inc\ninc,0,1,r\ninc, ,#,h\nr,0,>,r\nr,1,>,r\nr, ,<,inc\n",
       std::string(" ").append(17, '0'), low_digits_right},
      {"carry left in base 3, 25 digits",
       "00, ,<,inc\ninc,2,0,l\nl,0,<,inc\ninc,0,1,r\ninc,1,2,r\ninc, ,1,r\nr,0,>,r\nr,1,>,r\n"
       "r,2,>,r\nr, ,<,inc\n",
       std::string(blanks).append(25, '0'), low_digits_right},
      {"carry right, growing the tape", kCounter, kCounterTape, !low_digits_right},
      {"carry right from 30 digits", kCounter, std::string("x").append(30, '0'), !low_digits_right},
  };
  std::mt19937 random(20270103);
  const console::Capture capture;
  std::size_t left_ends = 0;
  std::size_t endings[4] = {};
  for (const auto& counter : kCounters) {
    SCOPED_TRACE(counter.name);
    TuringMashine loaded = loaded_machine(counter.src, "");
    const TransitionIndex index(loaded.command_lines());
    constexpr std::size_t kFar = 1'500'000;
    std::vector<Run::Bounds> bounds = {{.steps = kFar}};
    for (int n = 0; n < 8; ++n)
      bounds.push_back({.steps = std::uniform_int_distribution<std::size_t>(0, kFar)(random)});
    // Where the carry leaves the stretch of the 16 lowest digits, which a stretch found again
    // ends at or near: the bounds just before and after the first few times.
    std::vector<std::size_t> carries;
    bool beyond = false;
    const Run::Watcher watcher = [&](const Run::Seen& seen) {
      const std::size_t from_low_end =
          counter.low_digits_right ? seen.tape.size() - 1 - seen.head : seen.head;
      if (!beyond && from_low_end >= 16 && carries.size() < 6) carries.push_back(seen.step);
      beyond = from_low_end >= 16;
    };
    TuringMashine watched = TuringMashine::on_tape(counter.tape);
    watched.run_noted(index, {.steps = kFar, .leaps = false}, {loaded.command_lines(), "src.txt"},
                      &watcher);
    for (const std::size_t carry : carries)
      for (std::size_t bound = carry - 2; bound <= carry + 2; ++bound)
        bounds.push_back({.steps = bound});
    for (const Run::Bounds& bound : bounds) {
      expect_alike(index, counter.tape, bound, left_ends, endings);
      if (testing::Test::HasFatalFailure()) return;
      // With the notes, which are those of the plain run too.
      ASSERT_EQ(noted_run(loaded, index, counter.tape, bound, true),
                noted_run(loaded, index, counter.tape, bound, false));
    }
  }
  // Some ran to their bound and the one that can halted.
  EXPECT_GT(endings[static_cast<int>(Run::Ending::kLimit)], 50U);
  EXPECT_GT(endings[static_cast<int>(Run::Ending::kHalt)], 0U);
}

// A watched run whose watcher must see only every k-th step and the last makes the others as a
// quiet run does: it sees those as a run that sees every step does, and ends alike, notes and all.
TEST(LeapsTest, AWatcherThatKeepsSomeStepsSeesThemAsAmongAll) {
  std::mt19937 random(20270104);
  struct Watched {
    std::vector<std::string> kept;
    Run::Result result;
    std::string tape;
    std::size_t head;
    std::string notes;
  };
  const auto watch = [](const TuringMashine& loaded, const TransitionIndex& index,
                        const std::string& tape, Run::Bounds bounds, std::size_t every,
                        std::size_t last) {
    Watched watched;
    const console::Capture notes;
    TuringMashine machine = TuringMashine::on_tape(tape);
    bounds.seen_last = last;
    const Run::Watcher watcher = [&](const Run::Seen& seen) {
      if (seen.step % every != 0 && seen.step != last) return;
      watched.kept.push_back(std::to_string(seen.step) + " " + std::to_string(seen.command) + " " +
                             std::string(seen.state) + " " + std::string(seen.next_state) + " " +
                             seen.letter + seen.action + " " + std::to_string(seen.head) + " " +
                             seen.tape);
    };
    watched.result =
        machine.run_noted(index, bounds, {loaded.command_lines(), "src.txt"}, &watcher);
    watched.tape = machine.tape_cells();
    watched.head = machine.head_cell();
    watched.notes = notes.notes();
    return watched;
  };
  struct Machine {
    std::string src;
    std::string tape;
    std::size_t steps;
  };
  std::vector<Machine> machines = {
      {kCounter, kCounterTape, 1'500'000},
      {"00, ,<,inc\ninc,1,0,l\nl,0,<,inc\ninc,0,1,r\ninc, ,1,r\nr,0,>,r\nr,1,>,r\nr, ,<,inc\n",
       std::string(20, ' ').append(20, '0'), 1'500'000}};
  for (int n = 0; n < 150; ++n)
    machines.push_back(
        {n % 2 == 0 ? random_leaper(random) : random_sweeper(random), random_tape(random), 20'000});
  const console::Capture capture;
  std::size_t sampled = 0;
  for (const Machine& machine : machines) {
    SCOPED_TRACE(machine.src + "tape \"" + machine.tape + "\"");
    TuringMashine loaded = loaded_machine(machine.src, "");
    if (loaded.is_stopped()) continue;
    const TransitionIndex index(loaded.command_lines());
    const Run::Bounds bounds{.steps = machine.steps, .cells = 1'000};
    const std::size_t last = run_on(index, machine.tape, bounds, false).result.steps;
    for (const std::size_t every : {std::size_t{7}, std::size_t{1000}, last + 1}) {
      SCOPED_TRACE("every " + std::to_string(every));
      Run::Bounds some = bounds;
      some.seen_every = every;
      const Watched all = watch(loaded, index, machine.tape, bounds, every, last);
      const Watched kept = watch(loaded, index, machine.tape, some, every, last);
      ASSERT_EQ(kept.kept, all.kept);
      ASSERT_EQ(kept.result.ending, all.result.ending);
      ASSERT_EQ(kept.result.steps, all.result.steps);
      ASSERT_EQ(kept.result.state, all.result.state);
      ASSERT_EQ(kept.result.left_end, all.result.left_end);
      ASSERT_EQ(kept.tape, all.tape);
      ASSERT_EQ(kept.head, all.head);
      ASSERT_EQ(kept.notes, all.notes);
      sampled += all.kept.size();
    }
  }
  EXPECT_GT(sampled, 10'000U);
}

// Sweeps whose leaps meet each end of the tape and each bound, with what the run ends with.
TEST(LeapsTest, ALeapStopsWhereAPlainStepMustBeMade) {
  using Ending = Run::Ending;
  const struct {
    const char* name;
    const char* src;
    const char* tape;
    Run::Bounds bounds;
    std::size_t steps;
    const char* final_tape;
    std::size_t head;
    Ending ending;
    bool left_end;
  } kRuns[] = {
      {"left to cell 0, then the left end",
       "00, ,<,l\nl,a,<,l\nl, ,#,h\n",
       "aaaa",
       {.steps = 7},
       7,
       "aaaa ",
       0,
       Ending::kLimit,
       true},
      {"a bound inside a left sweep",
       "00, ,<,l\nl,a,<,l\n",
       "aaaa",
       {.steps = 3},
       3,
       "aaaa ",
       1,
       Ending::kLimit,
       false},
      {"right to the last cell, then the tape grows",
       "00, ,<,l\nl,a,<,l\nl,b,>,r\nr,a,>,r\nr, ,>,r\n",
       "baaa",
       {.steps = 20, .cells = 7},
       10,
       "baaa   ",
       6,
       Ending::kLimit,
       false},
      {"a rewrite right, stopped between its two steps",
       "00, ,<,l\nl,a,<,l\nl,b,>,w\nw,a,c,m\nm,c,>,w\n",
       "baaaa",
       {.steps = 11},
       11,
       "bccca ",
       3,
       Ending::kLimit,
       false},
      {"a rewrite left to cell 0, then the left end",
       "00, ,<,w\nw,a,c,m\nm,c,<,w\nw,c,#,h\n",
       "aaaa",
       {.steps = 100},
       10,
       "cccc ",
       0,
       Ending::kHalt,
       true},
      {"a rewrite that writes what it reads",
       "00, ,<,w\nw,a,a,m\nm,a,<,w\nw,b,#,h\n",
       "baa",
       {.steps = 100},
       6,
       "baa ",
       0,
       Ending::kHalt,
       false},
  };
  for (const auto& run : kRuns) {
    SCOPED_TRACE(run.name);
    TuringMashine loaded = loaded_machine(run.src, "");
    const TransitionIndex index(loaded.command_lines());
    const Ended leapt = run_on(index, run.tape, run.bounds, true);
    EXPECT_EQ(leapt.result.ending, run.ending);
    EXPECT_EQ(leapt.result.steps, run.steps);
    EXPECT_EQ(leapt.tape, run.final_tape);
    EXPECT_EQ(leapt.head, run.head);
    EXPECT_EQ(leapt.result.left_end, run.left_end);
  }
}

}  // namespace
