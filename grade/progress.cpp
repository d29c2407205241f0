// The progress line: written over with a carriage return, and taken away with blanks, which every
// terminal and console understands.
#include "grade/progress.h"

#include "console/platform.h"
#include "diagnostics/notes.h"

namespace grade {

// The clock starts when the object is built, through the initializer of start_, so the elapsed
// time and the estimate count from there.
Progress::Progress(std::size_t machines, bool on_a_terminal)
    : machines_(machines), on_a_terminal_(on_a_terminal) {}

void Progress::update(std::size_t done) {
  const Clock::time_point now = Clock::now();
  if (!on_a_terminal_ || now - start_ < kQuietFor || now - shown_at_ < kEvery) return;
  std::string line("\rturing-grade: ");
  line.append(progress_line(done, machines_,
                            std::chrono::duration_cast<std::chrono::milliseconds>(now - start_)));
  // The carriage return fills no column, so it is not counted. After a text of 52 columns, one of
  // 50 gets two blanks to cover the old end.
  const std::size_t length = line.size() - 1;
  if (length < shown_length_) line.append(shown_length_ - length, ' ');
  console::platform::write_error(line);
  shown_length_ = length;
  shown_at_ = now;
}

void Progress::clear() {
  // Zero also where no line was ever shown, so a second call, such as the destructor's, writes
  // nothing.
  if (shown_length_ == 0) return;
  std::string blanks(1, '\r');
  blanks.append(shown_length_, ' ').push_back('\r');
  console::platform::write_error(blanks);
  shown_length_ = 0;
}

std::string progress_line(std::size_t done, std::size_t machines,
                          std::chrono::milliseconds elapsed) {
  const auto seconds = [](long long milliseconds) {
    return std::to_string((milliseconds + 999) / 1000) + " s";
  };
  std::string line = std::to_string(done) + " of " + notes::counted(machines, "machine") + ", " +
                     seconds(elapsed.count());
  // The bounds keep the division from a zero and the unsigned subtraction from wrapping. With 37
  // of 200 done in 11800 ms, 11800 * 163 / 37 is 51983 ms, given as 52 s.
  if (done > 0 && done < machines)
    line += ", about " +
            seconds(elapsed.count() * static_cast<long long>(machines - done) /
                    static_cast<long long>(done)) +
            " left";
  return line;
}

}  // namespace grade
