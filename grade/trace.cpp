// The lines of a traced run.
#include "grade/trace.h"

#include <algorithm>
#include <set>
#include <string>

#include "diagnostics/notes.h"
#include "diagnostics/quoting.h"
#include "grade/wording.h"
#include "machine/step.h"

namespace grade {

namespace {

// The tape in quotes with the head's cell in brackets, around the head where it is long:
// " 01[1]0 ".
std::string with_head(const std::string& tape, std::size_t head) {
  constexpr std::size_t kAround = 30;
  // Tested first because the subtraction is unsigned and would wrap. With head 50 on 100 cells,
  // from is 20 and to is 81: thirty cells on either side, and dots at both ends.
  const std::size_t from = head > kAround ? head - kAround : 0;
  const std::size_t to = std::min(tape.size(), head + kAround + 1);
  std::string text = from > 0 ? "...\"" : "\"";
  // The head must lie on the tape. On its last cell, head + 1 equals the size, which substr
  // accepts, and the length comes to 0.
  text += visible(std::string_view(tape).substr(from, head - from)) + "[" +
          visible(std::string_view(tape).substr(head, 1)) + "]" +
          visible(std::string_view(tape).substr(head + 1, to - head - 1));
  return text + (to < tape.size() ? "\"..." : "\"");
}

// The trace goes out in pieces of about this many bytes.
constexpr std::size_t kPiece = std::size_t{1} << 16;

// "writes "0"", "moves left"; a halt is said with the state it ends in.
std::string done(char action) {
  switch (action) {
    case step::kLeft:
      return "moves left, ";
    case step::kRight:
      return "moves right, ";
    case step::kHalt:
      return "";
    default:
      return "writes " + in_quotes(std::string_view(&action, 1)) + ", ";
  }
}

// "goes to "b"", "stays in "a"", "halts in "h"".
std::string goes(const Run::Seen& seen) {
  if (seen.action == step::kHalt) return "halts in " + in_quotes(seen.next_state);
  return (seen.next_state == seen.state ? "stays in " : "goes to ") + in_quotes(seen.next_state);
}

// "step 3 (line 2): "a" reads "1", moves right, goes to "b": " 0[1]"".
std::string step_line(const PreparedMachine& machine, const Run::Seen& seen) {
  return "step " + std::to_string(seen.step) + " (line " +
         std::to_string(machine.commands().line_of(seen.command)) + "): " + in_quotes(seen.state) +
         " reads " + in_quotes(std::string_view(&seen.letter, 1)) + ", " + done(seen.action) +
         goes(seen) + ": " + with_head(seen.tape, seen.head);
}

}  // namespace

std::vector<std::string> first_steps(const PreparedMachine& machine, const std::string& input,
                                     const Run::Bounds& bounds, std::size_t count) {
  std::vector<std::string> text;
  Run::Bounds watched = bounds;
  watched.steps = std::min(bounds.steps, count);
  std::set<std::string> said;  // the import's states said as what they do
  machine.watch(input, watched, [&](const Run::Seen& seen) {
    if (seen.step <= watched.steps)
      text.push_back(machine.in_file_words(step_line(machine, seen), &said));
  });
  return text;
}

void trace(const PreparedMachine& machine, const std::optional<std::string>& input,
           const std::string& title, const Run::Bounds& bounds, std::size_t window,
           const std::function<void(std::string_view lines)>& write) {
  if (machine.not_run()) return write(title + ": " + not_run(machine) + "\n");
  // The run as the grade makes it: a watched run that proves a loop goes one more round of it, to
  // name its commands, and a window may end before the run does.
  const RunResult graded = machine.run(input, bounds);
  const bool whole = graded.steps <= window;
  const std::size_t shown = std::min(graded.steps, window);
  Run::Bounds watched_bounds = bounds;
  if (!whole) watched_bounds.steps = window;
  std::string text = title + ":\n";
  std::set<std::string> said;  // the import's states said as what they do
  const RunResult watched = machine.watch(input, watched_bounds, [&](const Run::Seen& seen) {
    if (seen.step > shown) return;
    text += machine.in_file_words(step_line(machine, seen), &said) + "\n";
    if (text.size() >= kPiece) {
      write(text);
      text.clear();
    }
  });
  if (!whole)
    text += "shown up to step " + std::to_string(window) + " of " + std::to_string(graded.steps) +
            "; --steps N shows more\n";
  text += ending_and_head(graded, Reader::kPerson) + "\n";
  RunResult explained = graded;
  if (!whole) machine.explain(input, bounds, explained);
  for (const std::string& reason : whole ? watched.reasons : explained.reasons)
    text += "  " + reason + "\n";
  const bool tape_at_its_bound = graded.tape.size() > bounds.cells;
  if (whole && graded.outcome == Outcome::kLimit && graded.steps == bounds.steps &&
      !tape_at_its_bound)
    text += "  shown up to " + notes::counted(bounds.steps, "step") + "; --steps N shows more\n";
  write(text);
}

}  // namespace grade
