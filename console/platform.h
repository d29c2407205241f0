// The few things about the console that differ from one operating system to another.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

namespace console::platform {

// Standard output and standard error take bytes as they are: a line feed stays one byte.
void use_binary_output();

bool output_is_terminal();
bool error_is_terminal();

// Whether standard input is a terminal that another process group has in its foreground, as a
// background job's is: a read from it would stop the program until it is brought to the front.
bool input_is_elsewhere_in_front();

// Whether standard input and standard error are both terminals (consoles): a person is there to
// read a line and press a key.
bool input_and_error_are_terminals();

// Writes every byte to standard output: 0, or the errno of the write that failed (a full disk, a
// closed output, a reader gone while SIGPIPE is ignored). Once a termination signal has arrived,
// it writes in order as fast as the reader takes the bytes, for about a second after the signal;
// once a byte is given up, no later byte is written, so the output never has a gap. On Windows,
// where no SIGPIPE ends the program, a reader that went away is a write error like any other.
int write_output(std::string_view bytes);

// Goes on reading the file at that offset from its start, however large; false where it cannot.
bool seek(std::FILE* file, std::uint64_t offset);

// Writes the bytes to standard error, as far as it takes them.
void write_error(std::string_view bytes);

// From now on SIGINT, SIGTERM, and SIGHUP and SIGXCPU where the system has them, are only noted,
// the first time one arrives; the program ends on it itself once its output is written. A
// SIGTERM, SIGHUP or SIGXCPU that comes second is let be (coreutils' timeout sends two); Ctrl-C
// after any earlier signal, or any third signal, ends it at once (on Windows, any second event
// does). A signal that the program was started with ignored stays ignored. SIGXFSZ is ignored, so
// that a write past a limit on file size fails and is reported.
void defer_termination_signals();
// From now on a write past a limit on file size (ulimit -f) fails with EFBIG, to be reported,
// instead of SIGXFSZ ending the program in the middle of a line: as defer_termination_signals()
// makes it, for a program that leaves the termination signals as they are.
void fail_writes_past_a_file_size_limit();
// The signals are handled again as they were before defer_termination_signals().
void restore_termination_signals();
// The signal that arrived since defer_termination_signals(), or 0. Read on every line written.
inline std::atomic<int> noted_signal{0};
inline int pending_signal() { return noted_signal.load(std::memory_order_relaxed); }
// Ends the program as the signal would have.
[[noreturn]] void end_by_signal(int signal);
// While set, a termination signal that the program catches ends it at once instead of being noted.
inline std::atomic<bool> signals_end_at_once{false};
// The signal's name as a person knows it: "SIGTERM", or on Windows "Ctrl-C".
std::string_view signal_name(int signal);
// Calls start with the termination signals and the timer's blocked in this thread, so that the
// threads it starts never take them: they come to this thread, whose wait on a reader they cut
// short. The mask is as before when it returns or throws.
void with_signals_kept_here(const std::function<void()>& start);

}  // namespace console::platform
