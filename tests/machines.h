// Machines that several tests run.
#pragma once

#include <iterator>
#include <random>
#include <string>

// Never halts, and repeats neither itself nor itself shifted, so nothing can say so: it counts in
// binary for ever, the lowest digit first, right of the mark on its tape, kCounterTape.
inline constexpr const char* kCounter =
    "00, ,<,ret\ninc,0,1,ret\ninc, ,1,ret\ninc,1,0,c\nc,0,>,inc\n"
    "ret,1,<,ret\nret,0,<,ret\nret,x,>,inc\n";
inline constexpr const char* kCounterTape = "x";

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
