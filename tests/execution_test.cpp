// The execution loop: the same choice as a scan from the first command, halts, undefined
// transitions, and the proofs that a machine never halts.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

#include "console/output.h"
#include "diagnostics/exeption.h"
#include "machine/cycles.h"
#include "machine/fields.h"
#include "machine/transition_index.h"
#include "machine/turing_mashine.h"
#include "tests/machines.h"
#include "tests/scratch.h"

namespace {

struct Case {
  const char* name;
  const char* src;
  const char* input;
  const char* printed;  // everything go() prints
  const char* state;    // the state it ends in
  const char* tape;
  std::size_t head;
};

const Case kCases[] = {
    {"worked run", "00, ,<,01\n01,1,0,02\n02,0,#,03\n", "11", "11 \n ^\n\n10 \n ^\n\n10 \n ^\n\n",
     "03", "10 ", 1},
    {"no commands", "", "11", "", "00", "11 ", 2},
    {"nothing applies at the start", "01, ,>,00\n", "11",
     "Error! Undefined transition from state [00] and the letter [ ]\n", "00", "11 ", 2},
    {"nothing applies after a step", "00, ,<,01\n", "1",
     "1 \n^\n\nError! Undefined transition from state [01] and the letter [1]\n", "01", "1 ", 0},
    {"the first command that applies wins", "00, ,a,01\n00, ,b,02\n01,a,#,01\n02,b,#,02\n", "",
     "a\n^\n\na\n^\n\n", "01", "a", 0},
    {"halt at once", "00, ,#,99\n", "ab", "ab \n  ^\n\n", "99", "ab ", 2},
    {"states are compared whole", "0, ,#,x\n000, ,#,x\n00 , ,#,x\n00, ,#,y\n", "", " \n^\n\n", "y",
     " ", 0},
    {"letters are compared as bytes", "00, ,<,01\n01,A,#,x\n01,a,#,y\n", "a", "a \n^\n\na \n^\n\n",
     "y", "a ", 0},
    {"moving left at the left end", "00, ,<,01\n01, ,<,02\n02, ,#,02\n", "",
     " \n^\n\n \n^\n\n \n^\n\n", "02", " ", 0},
    {"moving right past the end appends one blank", "00, ,>,01\n01, ,>,02\n02, ,#,02\n", "",
     "  \n ^\n\n   \n  ^\n\n   \n  ^\n\n", "02", "   ", 2},
    {"a scan restarts after the last command applied", "01,x,#,h\n00, ,x,01\n", "",
     "x\n^\n\nx\n^\n\n", "h", "x", 0},
    {"the marks can be read from the tape", "00, ,<,01\n01,#,>,02\n02, ,#,03\n", "#",
     "# \n^\n\n# \n ^\n\n# \n ^\n\n", "03", "# ", 1},
    {"every byte can be written", "00, ,\x01,01\n01,\x01,\xff,02\n02,\xff,#,03\n", "",
     "\x01\n^\n\n\xff\n^\n\n\xff\n^\n\n", "03", "\xff", 0},
};

TEST(ExecutionTest, RunsUntilAHaltOrAnUndefinedTransition) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TuringMashine machine = loaded_machine(c.src, c.input);
    const TransitionIndex index(machine.command_lines());
    const console::Capture capture;
    const Run::Result result = machine.go(index);
    EXPECT_EQ(capture.text(), c.printed);
    EXPECT_EQ(Run::name_of(index, result.state), c.state);
    EXPECT_EQ(machine.tape_cells(), c.tape);
    EXPECT_EQ(machine.head_cell(), c.head);
    const bool had_commands = !machine.command_lines().empty();
    EXPECT_EQ(machine.is_stopped(), had_commands);  // only an empty list lets go() end unstopped
  }
}

TEST(ExecutionTest, EachStepWritesOrMovesOrHaltsThenDisplays) {
  const struct {
    const char* command;
    const char* tape;
    std::size_t head;
    bool stopped;
  } cases[] = {
      {"00, ,>,n", "ab  ", 3, false}, {"00, ,<,n", "ab ", 1, false}, {"00, ,#,n", "ab ", 2, true},
      {"00, ,x,n", "abx", 2, false},  {"00, ,,,n", "ab,", 2, false},
  };
  for (const auto& c : cases) {
    // The head on the blank after "ab".
    TuringMashine machine = loaded_machine(std::string(c.command) + "\n", "ab");
    const TransitionIndex index(machine.command_lines());
    const console::Capture capture;
    const Run::Result result = machine.go(index, 1);
    EXPECT_EQ(machine.tape_cells(), c.tape) << c.command;
    EXPECT_EQ(machine.head_cell(), c.head) << c.command;
    EXPECT_EQ(machine.is_stopped(), c.stopped) << c.command;
    EXPECT_EQ(Run::name_of(index, result.state), "n") << c.command;
    EXPECT_EQ(capture.text(), std::string(c.tape) + "\n" + std::string(c.head, ' ') + "^\n\n");
  }
}

// The loop as a plain scan over the list, from the first command at every step, apart from the
// program's: what it prints, and where it ends.
struct Scan {
  std::string printed;
  std::string state{"00"};
  std::string tape;
  std::size_t head;
};
Scan scan(const TuringMashine& machine, std::size_t step_limit) {
  Scan scan{{}, "00", machine.tape_cells(), machine.head_cell()};
  const CommandList& commands = machine.command_lines();
  for (std::size_t steps = 0; steps < step_limit; ++steps) {
    const auto applies = [&scan](std::string_view command) {
      const fields::Fields split = fields::split(command).fields;
      return split[fields::kState] == scan.state &&
             split[fields::kReadLetter].front() == scan.tape[scan.head];
    };
    const auto command = std::find_if(commands.begin(), commands.end(), applies);
    if (command == commands.end()) {
      scan.printed += "Error! Undefined transition from state [" + scan.state +
                      "] and the letter [" + scan.tape[scan.head] + "]\n";
      break;
    }
    const fields::Fields split = fields::split(*command).fields;
    const char action = split[fields::kWriteLetter].front();
    if (action == '>') {
      if (++scan.head == scan.tape.size()) scan.tape.push_back(' ');
    } else if (action == '<') {
      scan.head -= scan.head > 0 ? 1 : 0;
    } else if (action != '#') {
      scan.tape[scan.head] = action;
    }
    scan.state = split[fields::kNextState];
    scan.printed += scan.tape + "\n" + std::string(scan.head, ' ') + "^\n\n";
    if (action == '#') break;
  }
  return scan;
}

template <typename Run>
std::string printed_by(Run run) {
  const console::Capture capture;
  run();
  return capture.text();
}

TEST(ExecutionTest, TheIndexChoosesTheCommandThatAScanWould) {
  std::mt19937 random(20261214);
  const std::size_t step_limit = 200;
  for (int trial = 0; trial < 3000; ++trial) {
    const std::string src = random_machine(random);
    TuringMashine machine = loaded_machine(src, std::string("ab ,\x80#\xff").substr(0, trial % 8));
    SCOPED_TRACE(src);
    const Scan scanned = scan(machine, step_limit);
    const TransitionIndex index(machine.command_lines());
    Run::Result result{};
    ASSERT_EQ(printed_by([&] { result = machine.go(index, step_limit); }), scanned.printed);
    ASSERT_EQ(Run::name_of(index, result.state), scanned.state);
    ASSERT_EQ(machine.tape_cells(), scanned.tape);
    ASSERT_EQ(machine.head_cell(), scanned.head);
  }
}

// The number of tape displays in a trace: each ends with its caret line and an empty line.
std::size_t displays_in(const std::string& trace) {
  std::size_t count = 0;
  for (std::size_t at = trace.find("^\n\n"); at != std::string::npos;
       at = trace.find("^\n\n", at + 1))
    ++count;
  return count;
}

// A quiet run ends with the configuration that the shown run displays after as many steps, and
// ends as the trace says.
TEST(ExecutionTest, AQuietRunEndsWhereTheTraceSays) {
  using Ending = Run::Ending;
  std::mt19937 random(20261215);
  for (int trial = 0; trial < 3000; ++trial) {
    const std::string src = random_machine(random);
    const std::string input = std::string("ab ,\x80#\xff").substr(0, trial % 8);
    SCOPED_TRACE(src);
    TuringMashine quiet = loaded_machine(src, input);
    TuringMashine shown = quiet;
    const TransitionIndex index(shown.command_lines());
    const Run::Result result = quiet.run_quietly(index, {.steps = 300, .cells = 12});
    // Finding no command is a step of the shown loop, though it displays nothing.
    const std::size_t tried = result.steps + (result.ending == Ending::kStuck ? 1 : 0);
    Run::Result shown_result{};
    const std::string trace = printed_by([&] { shown_result = shown.go(index, tried); });
    ASSERT_EQ(displays_in(trace), result.steps);
    ASSERT_EQ(quiet.tape_cells(), shown.tape_cells());
    ASSERT_EQ(quiet.head_cell(), shown.head_cell());
    ASSERT_EQ(result.state, shown_result.state);
    const bool undefined = trace.find("Error! Undefined transition") != std::string::npos;
    ASSERT_EQ(result.ending == Ending::kStuck, undefined);
    ASSERT_EQ(result.ending == Ending::kHalt, shown.is_stopped() && !undefined);
    if (result.ending == Ending::kLimit) {
      ASSERT_TRUE(result.steps == 300 || quiet.tape_cells().size() == 12);
    }
  }
}

// Each way a quiet run ends, with its steps and final configuration.
TEST(ExecutionTest, AQuietRunEndsAtAHaltNoCommandAProofOrABound) {
  using Ending = Run::Ending;
  const struct {
    const char* name;
    const char* src;
    const char* input;
    Run::Bounds bounds;
    Ending ending;
    std::size_t steps;
    const char* tape;
    std::size_t head;
  } kRuns[] = {
      {"halt", "00, ,<,01\n01,1,0,02\n02,0,#,03\n", "11", {}, Ending::kHalt, 3, "10 ", 1},
      {"no command at the start", "01, ,>,00\n", "11", {}, Ending::kStuck, 0, "11 ", 2},
      {"no commands at all", "", "11", {}, Ending::kStuck, 0, "11 ", 2},
      {"no command after a step", "00, ,<,01\n", "1", {}, Ending::kStuck, 1, "1 ", 0},
      {"a repeat", "00, ,<,01\n01,a,>,00\n", "a", {}, Ending::kNeverHalts, 3, "a ", 0},
      {"the step bound", kCounter, kCounterTape, {.steps = 50}, Ending::kLimit, 50, nullptr, 0},
      {"the tape bound", "00, ,>,00\n", "ab", {.cells = 6}, Ending::kLimit, 3, "ab    ", 5},
      {"a halt on the last step allowed",
       "00, ,#,00\n",
       "",
       {.steps = 1},
       Ending::kHalt,
       1,
       " ",
       0},
  };
  for (const auto& run : kRuns) {
    SCOPED_TRACE(run.name);
    TuringMashine machine = loaded_machine(run.src, run.input);
    const console::Capture capture;
    const auto result = machine.run_quietly(TransitionIndex(machine.command_lines()), run.bounds);
    EXPECT_EQ(result.ending, run.ending);
    EXPECT_EQ(result.steps, run.steps);
    if (run.tape != nullptr) {
      EXPECT_EQ(machine.tape_cells(), run.tape);
      EXPECT_EQ(machine.head_cell(), run.head);
    }
    EXPECT_EQ(capture.text() + capture.notes(), "");
  }
}

}  // namespace

namespace {

// The notes of loading and of at most that many steps (whose trace the capture holds whole).
std::string notes_of_run(const std::string& src, const std::string& input, std::size_t steps) {
  const console::Capture capture;
  TuringMashine machine = loaded_machine(src, input);
  machine.go(TransitionIndex(machine.command_lines()), steps);
  return capture.notes();
}

const std::string kNeverHalts = "src.txt: the machine never halts: ";

// The notes hold no line that begins with kind where said is empty; else exactly one, which holds
// said.
void expect_note_once(const std::string& notes, const std::string& kind, const std::string& said) {
  const std::size_t at = notes.find(kind);
  if (said.empty()) {
    EXPECT_EQ(at, std::string::npos) << notes;
    return;
  }
  ASSERT_NE(at, std::string::npos) << notes;
  const std::string note = notes.substr(at, notes.find('\n', at) - at);
  EXPECT_NE(note.find(said), std::string::npos) << note;
  EXPECT_EQ(notes.find(kind, at + 1), std::string::npos) << "said once";
}

// A machine whose state, head and tape come back never halts, and is said to; so is one that comes
// back to the same state on a new blank further right with the cells it went back over as before.
// One that halts, or that never repeats itself (a counter that counts for ever), is not.
// A tape is copied for the proofs only up to kLargestTapeCopied cells: past it a machine that
// repeats itself runs on to the bound, at no cost of a copy.
TEST(ExecutionTest, ATapeTooLargeToCopyIsNotProvenNeverToHalt) {
  const struct {
    std::size_t letters;  // and the blank after them
    Run::Ending ending;
  } kTapes[] = {
      {kLargestTapeCopied - 1, Run::Ending::kNeverHalts},
      {kLargestTapeCopied, Run::Ending::kLimit},
  };
  for (const auto& tape : kTapes) {
    SCOPED_TRACE(tape.letters);
    TuringMashine machine =
        loaded_machine("00, ,<,01\n01,a,>,00\n", std::string(tape.letters, 'a'));
    const auto result =
        machine.run_quietly(TransitionIndex(machine.command_lines()), {.steps = 100'000});
    EXPECT_EQ(result.ending, tape.ending);
  }
}

TEST(ExecutionTest, AMachineThatRepeatsItselfIsSaidNeverToHalt) {
  const std::string flip_bits =
      "00, ,<,flip\nflip,0,1,step\nflip,1,0,step\nstep,0,<,flip\nstep,1,<,flip\nflip, ,#,done\n";
  // Bounces between two walls 100 cells apart: a cycle of 202 steps.
  const std::string bouncer = "00, ,<,start\nstart,x,<,L\nL,a,<,L\nL,x,>,R\nR,a,>,R\nR,x,<,L\n";
  const std::string walls = std::string("x").append(100, 'a').append("x");
  // Writes "a" on each new blank, steps back two cells and on to the next new blank.
  const std::string two_back =
      "00,a,>,00\n00, ,a,r1\nr1,a,<,l1\nl1,a,<,l2\nl2,a,>,m1\nm1,a,>,m2\nm2,a,>,00\n";
  // Writes "a" on each new blank, steps back one cell and on to the next new blank.
  const std::string one_back = "00,a,>,00\n00, ,a,r1\nr1,a,<,l1\nl1,a,>,m1\nm1,a,>,00\n";
  // Writes "a" on each new blank, goes back to the mark 101 cells behind and moves it one cell on.
  const std::string drags_a_mark =
      "00, ,a,L\nL,a,<,L\nL,m,a,M\nM,a,>,N\nN,a,m,R\nR,m,>,R\nR,a,>,R\nR, ,a,L\n";
  // Moves left twice from cell 1, staying at cell 0 on the second move, marks cell 0 and goes right
  // to a new blank in the state it had on cell 1; there, two moves left find the mark, and it
  // halts. Shifted right, the run would not have met the left end, so this is no repeat.
  const std::string meets_the_left_end =
      "00, , ,s\ns, ,>,A\nA, ,<,B\nB, ,<,C\nC, ,m,C2\nC2,m,>,D\nD, ,>,A\nC,m,#,halt\n";
  // Comes back to the state it had on a new blank, one cell further right, but with a blank where
  // the letter "a" stood two cells behind; there, it stops at an undefined transition.
  const std::string other_letters_behind =
      "00, , ,s\ns, ,>,A\nA, ,<,B\nB, ,<,C\nC,a,b,C1\nC1,b,>,D\nD, ,>,E\nE, ,>,A\n";
  // Comes back to state A on a new blank, one cell further right, having gone back to the cell
  // just left of where it was then, which now holds "z" instead of "y": there, it is stuck.
  const std::string other_letter_just_behind =
      "00, ,y,S\nS,y,>,A\nA, ,<,B\nB,y,>,C\nC, ,z,D\nD,z,>,A\n";
  // The same, with a row of two letters, and each sweep rewrites the row on its way.
  const std::string zig_zag =
      "00, ,m,r\nr,m,>,r\nr,a,A,r1\nr1,A,>,r\nr,b,B,r2\nr2,B,>,r\nr, ,a,r3\nr3,a,>,r4\n"
      "r4, ,b,l\nl,b,<,l\nl,a,<,l\nl,A,a,l\nl,B,b,l\nl,m,>,r\n";
  // Each round turns one "f" into "a" on its way right; with none left it halts.
  const std::string burns_fuel =
      "00, ,m,r\nr,m,>,r\nr,a,>,r\nr,f,a,r2\nr, ,#,done\nr2,a,>,r2\nr2,f,>,r2\nr2, ,a,l\n"
      "l,a,<,l\nl,f,<,l\nl,m,>,r\n";
  // Machines that sweep to and fro over a row that grows, and halt: each is what a bouncer proof
  // would take for endless if it let that one thing pass. The first two mark the left end and go
  // on from there; each round the row is crossed in a cycle of six states, so its length decides
  // the state a crossing ends in.
  const std::string right_crossing_changes_state =
      "00, ,m,l\nl,m,>,r0\nl,a,<,l\nr0, ,a,w\nr1, ,a,w\nr2, ,a,w\nr3, ,a,w\nr4, ,a,w\n"
      "r5, ,#,done\nw,a,>,b\nb, ,<,l\nr0,a,>,r1\nr1,a,>,r2\nr2,a,>,r3\nr3,a,>,r4\nr4,a,>,r5\n"
      "r5,a,>,r0\n";
  const std::string left_crossing_changes_state =
      "00, ,m,r\nr,m,>,r\nr,a,>,r\nr, ,a,w\nw,a,>,b\nb, ,<,l0\nl0,a,<,l1\nl1,a,<,l2\n"
      "l2,a,<,l3\nl3,a,<,l4\nl4,a,<,l5\nl5,a,<,l0\nl0,m,>,r\nl1,m,>,r\nl2,m,>,r\nl3,m,>,r\n"
      "l4,m,>,r\nl5,m,#,done\n";
  // The rest start on "m", write "c", then add a row of "a" behind it, a cell each round; so the
  // first two rounds cross no "a", and the third does, the way that the proof, from the first
  // two, would have to take for any number of them.
  const std::string sweeps = "00, ,c,w\nw,c,>,b\nw,a,>,b\nb, ,<,l\nl,c,<,l\n";
  const std::string halts_inside_a_crossing =
      sweeps + "l,a,<,l\nl,m,>,r\nr,c,>,r\nr,a,#,s\ns,a,>,r\nr, ,a,w\n";
  const std::string crossing_changes_the_row =
      sweeps + "l,a,<,l\nl,A,#,done\nl,m,>,r\nr,c,>,r\nr,a,A,t\nt,A,>,r\nr, ,a,w\n";
  const std::string right_crossing_turns_back =
      sweeps + "l,a,<,l\nl,m,>,s\ns,c,>,r\nr, ,a,w\nr,a,<,r\nr,c,#,done\n";
  const std::string left_crossing_turns_back =
      sweeps + "l,a,>,l\nl, ,#,done\nl,m,>,r\nr,c,>,r\nr,a,>,r\nr, ,a,w\n";
  // Adds "ba" at the right end and sweeps back to cell 0, where the left end keeps the head on the
  // first copy: a row that starts at the left end, which no proof takes as it stands. Proven
  // later, from records where the row starts one cell further right.
  const std::string row_at_the_left_end =
      "00, ,a,w3\nw3,a,>,b\nb, ,<,l\nl,a,<,x\nx,b,<,l\nl,b,b,r\nr,b,>,r2\nr2,a,>,r\n"
      "r, ,b,w1\nw1,b,>,w2\nw2, ,a,w3\n";
  const struct {
    const char* name;
    std::string src;
    std::string input;
    std::string said;  // a part of the note, or nothing when there must be none
    std::size_t steps = 100'000;
  } cases[] = {
      {"a tape without its blank in front", flip_bits, "0110",
       "after step 21 it has the same state, head and tape as after step 17, so it repeats those 4 "
       "steps for ever, with the commands on lines 2, 3, 4 and 5 (the states \"flip\" and "
       "\"step\"); stop it with Ctrl-C"},
      {"a cycle of 202 steps", bouncer, walls, ", so it repeats those 202 steps for ever"},
      {"a machine that stays where it is", "00, ,<,00\n", "",
       "after step 2 it has the same state, head and tape as after step 1, so it repeats that "
       "step for ever"},
      {"a machine that runs away to the right", "00, ,>,00\n", "",
       "after step 3 it is in the same state as after step 2, with the head 1 cell further right "
       "on a blank just added to the tape, and it never went back left of where it was then, so "
       "it repeats that step further right for ever, with the command on line 1 (the state "
       "\"00\"); stop it with Ctrl-C",
       1'000},
      {"a machine that steps back between new blanks", two_back, "aa",
       "after step 12 it is in the same state as after step 6, with the head 1 cell further right "
       "on a blank just added to the tape, and the 2 cells left of the head, as far as it went "
       "back in between, hold what those left of it held then, so it repeats those 6 steps "
       "further right for ever",
       1'000},
      {"a machine that steps back one cell between new blanks", one_back, "a",
       "after step 8 it is in the same state as after step 4, with the head 1 cell further right "
       "on a blank just added to the tape, and the 1 cell left of the head, as far as it went back "
       "in between, holds what the one left of it held then, so it repeats those 4 steps further "
       "right for ever",
       1'000},
      {"a repeat further right of 206 steps", drags_a_mark, "m" + std::string(100, 'a'),
       "1 cell further right on a blank just added to the tape, and the 101 cells left of the "
       "head, as far as it went back in between, hold what those left of it held then, so it "
       "repeats those 206 steps further right for ever",
       10'000},
      {"a machine that sweeps to and fro over a tape that grows", kSweeper, "",
       "after step 6 it is in the same state as after step 2, on a blank just added to the tape, "
       "and the tape is what it was then with its row of \"a\" one longer (1 instead of 0); every "
       "round crosses the row the same way and makes it one longer, so it sweeps to and fro for "
       "ever, with the commands on lines 3, 4, 5 and 6 (the states \"r\" and \"l\")",
       1'000},
      {"a sweeper that marks its way", zig_zag, "", "so it sweeps to and fro for ever", 10'000},
      {"a sweeper that burns fuel and then halts", burns_fuel, "fff", ""},
      {"a halting machine", flip_bits, " 0110", ""},
      {"a counter that counts for ever", kCounter, kCounterTape, ""},
      {"a machine that halts after meeting the left end", meets_the_left_end, "", ""},
      {"a machine that halts after other letters behind", other_letters_behind, "xa", ""},
      {"a machine that halts after another letter just behind", other_letter_just_behind, "x", "",
       1'000},
      {"a crossing rightwards that ends in another state", right_crossing_changes_state, "", ""},
      {"a crossing leftwards that ends in another state", left_crossing_changes_state, "", ""},
      {"a crossing that halts", halts_inside_a_crossing, "m", ""},
      {"a crossing that changes the row", crossing_changes_the_row, "m", ""},
      {"a crossing rightwards that turns back", right_crossing_turns_back, "m", ""},
      {"a crossing leftwards that turns back", left_crossing_turns_back, "m", ""},
      {"a row from the left end", row_at_the_left_end, "b",
       "after step 8704 it is in the same state as after step 8442", 10'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_note_once(notes_of_run(c.src, c.input, c.steps), kNeverHalts, c.said);
  }
}

}  // namespace

namespace {

// A run still going at step 69632 without a proof says what its last 4096 steps carried out and how
// the tape grew, once, at that step; a run that ends before, or that is proven never to halt, does
// not.
TEST(ExecutionTest, ARunThatGoesOnForLongSaysWhatItsLastStepsDid) {
  const std::string long_run = "src.txt: the machine has made 69632 steps and goes on";
  const struct {
    const char* name;
    std::string src;
    std::string input;
    std::size_t steps;
    std::string said;  // the note's whole line, or nothing when there must be none
  } cases[] = {
      {"a counter that counts for ever", kCounter, kCounterTape, 100'000,
       long_run +
           ": the last 4096 carried out the commands on lines 2, 4, 5, 6, 7 and 8 (the states "
           "\"inc\", \"c\" and \"ret\"), and the tape has grown from 2 to 15 cells; if it should "
           "have halted by now, look at what those commands do; stop it with Ctrl-C"},
      {"a machine proven never to halt", "00, ,<,a\na, ,<,b\nb, ,x,a\na,x, ,b\n", "", 100'000, ""},
      {"a run that is bounded before that step", kCounter, kCounterTape, 69'631, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_note_once(notes_of_run(c.src, c.input, c.steps), long_run, c.said);
  }
}

}  // namespace

namespace {

// A state's name may be hundreds of megabytes: the run's final state is where the commands spell
// it, not a copy.
TEST(ExecutionTest, TheFinalStateStandsInTheCommands) {
  const std::string name(1000, 'n');
  TuringMashine machine = loaded_machine(std::string("00, ,#,").append(name).append("\n"), "");
  const TransitionIndex index(machine.command_lines());
  const std::string_view state = Run::name_of(index, machine.go(index).state);
  ASSERT_EQ(state, name);
  const std::string_view text = machine.command_lines().text();
  EXPECT_GE(state.data(), text.data());
  EXPECT_LE(state.data() + name.size(), text.data() + text.size());
}

}  // namespace

namespace {

// No proof is ever given for a machine that halts: machines of few states, half of them the
// sweeper with one command changed (many sweep for a while, some then halt), and a plain
// simulation far past each proof.
TEST(ExecutionTest, NoMachineThatStopsIsProvenNeverToHalt) {
  using Ending = Run::Ending;
  std::mt19937 random(20261215);
  const char* const inputs[] = {"", "a", "ab", "ba b"};
  std::size_t proven = 0;
  for (int trial = 0; trial < 4'000; ++trial) {
    const std::string src = random_sweeper(random);
    const std::string input = inputs[trial % 4];
    TuringMashine machine = loaded_machine(src, input);
    const std::string tape = machine.tape_cells();
    const TransitionIndex index(machine.command_lines());
    if (machine.run_quietly(index, {.steps = 3'000}).ending != Ending::kNeverHalts) continue;
    ++proven;
    ASSERT_FALSE(stops_within(index, tape, tape.size() - 1, 20'000)) << src << "on " << input;
  }
  EXPECT_GT(proven, 200U);  // the proofs are given often enough to be tried here
}

}  // namespace
