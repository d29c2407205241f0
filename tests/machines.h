// Machines that several tests run.
#pragma once

#include <cstddef>
#include <iterator>
#include <random>
#include <string>

#include "machine/transition_index.h"

// What turing says before the run of a machine in src.txt that has no command with the write
// letter "#", such as the ones below.
inline constexpr const char* kNoHaltNote =
    "src.txt: no command has the write letter \"#\", and only \"#\" halts the machine: it can "
    "never halt, only get stuck or run for ever";

// Never halts, and repeats neither itself nor itself shifted, so nothing can say so: it counts in
// binary for ever, the lowest digit first, right of the mark on its tape, kCounterTape.
inline constexpr const char* kCounter =
    "00, ,<,ret\ninc,0,1,ret\ninc, ,1,ret\ninc,1,0,c\nc,0,>,inc\n"
    "ret,1,<,ret\nret,0,<,ret\nret,x,>,inc\n";
inline constexpr const char* kCounterTape = "x";

// Sweeps right to the end of the tape, adds "a" there and sweeps back to its mark at the left end,
// for ever: a row of "a" one longer every round.
inline constexpr const char* kSweeper = "00, ,m,r\nr,m,>,r\nr,a,>,r\nr, ,a,l\nl,a,<,l\nl,m,>,r\n";

// The command "00, ,#,q" saved as UTF-16 (Notepad's "Unicode"): a byte-order mark and a zero byte
// after each letter.
inline const std::string kUtf16Command(
    "\xFF\xFE"
    "0\0"
    "0\0"
    ",\0"
    " \0"
    ",\0"
    "#\0"
    ",\0"
    "q\0"
    "\n\0",
    20);

// Well formed commands, as validation lets through: a comma needs no escape as a letter, and a
// name with a leading comma can only be a next state.
inline std::string random_machine(std::mt19937& random) {
  static const char* const kStates[] = {"00", "01", "1", "00 ", "\xff", "q", ",x"};
  static const char kReads[] = {' ', 'a', 'b', ',', '#', '\x80', '\xff'};
  static const char kWrites[] = {' ', 'a', 'b', ',', '\x80', '\xff', '>', '<', '>', '<', '#'};
  const auto pick = [&random](const auto& choices, std::size_t count) {
    return choices[std::uniform_int_distribution<std::size_t>(0, count - 1)(random)];
  };
  std::string src;
  const int count = std::uniform_int_distribution<int>(1, 30)(random);
  for (int i = 0; i < count; ++i) {
    src += std::string(pick(kStates, std::size(kStates) - 1)) + "," +
           pick(kReads, std::size(kReads)) + "," + pick(kWrites, std::size(kWrites)) + "," +
           pick(kStates, std::size(kStates)) + "\n";
  }
  return src;
}

// A machine of few states and letters, each command there or not; or, every other time, the
// sweeper with one command changed, which may sweep for a while and then halt, or bounce in
// another way.
inline std::string random_sweeper(std::mt19937& random) {
  static const char* const kStates[] = {"00", "r", "l", "m"};
  static const char kLetters[] = {' ', 'a', 'm'};
  static const char kActions[] = {' ', 'a', 'm', '<', '>', '<', '>', '#'};
  const auto pick = [&random](const auto& choices) {
    return choices[std::uniform_int_distribution<std::size_t>(0, std::size(choices) - 1)(random)];
  };
  const auto command = [&](const char* state, char letter) {
    return std::string(state)
        .append(",")
        .append(1, letter)
        .append(",")
        .append(1, pick(kActions))
        .append(",")
        .append(pick(kStates))
        .append("\n");
  };
  std::string src;
  if (std::uniform_int_distribution<int>(0, 1)(random) == 0) {
    for (const char* state : kStates)
      for (const char letter : kLetters)
        if (std::uniform_int_distribution<int>(0, 9)(random) != 0) src += command(state, letter);
    return src;
  }
  // The sweeper's six commands, one of them replaced.
  const std::string sweeper = kSweeper;
  const int changed = std::uniform_int_distribution<int>(0, 5)(random);
  std::size_t begin = 0;
  for (int line = 0; line < 6; ++line) {
    const std::size_t end = sweeper.find('\n', begin) + 1;
    const std::string original = sweeper.substr(begin, end - begin);
    src += line == changed ? command(pick(kStates), pick(kLetters)) : original;
    begin = end;
  }
  return src;
}

// Whether the machine halts or meets an undefined transition within that many steps from the
// start state, the head on that cell of the tape: a plain simulation, apart from the program's,
// that knows no proofs.
inline bool stops_within(const TransitionIndex& index, std::string tape, std::size_t head,
                         std::size_t steps) {
  TransitionIndex::Id state = index.state_id("00");
  for (std::size_t step = 0; step < steps; ++step) {
    const auto* command = index.find(state, tape[head]);
    if (command == nullptr || command->action == '#') return true;
    state = command->next_state;
    if (command->action == '>') {
      if (++head == tape.size()) tape.push_back(' ');
    } else if (command->action == '<') {
      head -= head > 0 ? 1 : 0;
    } else {
      tape[head] = command->action;
    }
  }
  return false;
}
