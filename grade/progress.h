// How far a long grading has got, for a person at a terminal: one line on standard error that
// rewrites itself, gone at the end.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace grade {

class Progress {
 public:
  // Of that many machines; shown only where standard error is a terminal, and only once the work
  // has gone on for a second.
  Progress(std::size_t machines, bool on_a_terminal);
  // The line is taken away however the work ends.
  ~Progress() { clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // The machines whose results are written so far; called now and then.
  void update(std::size_t done);
  // Takes the line away, before anything else is written to the terminal, and at the end.
  void clear();

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kQuietFor{1};
  static constexpr std::chrono::milliseconds kEvery{250};

  std::size_t machines_;
  bool on_a_terminal_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point shown_at_{};
  std::size_t shown_length_ = 0;
};

// "37 of 200 machines, 12 s, about 52 s left": the estimate from the machines done so far, each
// time in whole seconds rounded up.
std::string progress_line(std::size_t done, std::size_t machines,
                          std::chrono::milliseconds elapsed);

}  // namespace grade
