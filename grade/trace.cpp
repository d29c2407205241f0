// The lines of a traced run.
#include "grade/trace.h"

#include <algorithm>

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
  const std::size_t from = head > kAround ? head - kAround : 0;
  const std::size_t to = std::min(tape.size(), head + kAround + 1);
  std::string text = from > 0 ? "...\"" : "\"";
  text += visible(std::string_view(tape).substr(from, head - from)) + "[" +
          visible(std::string_view(tape).substr(head, 1)) + "]" +
          visible(std::string_view(tape).substr(head + 1, to - head - 1));
  return text + (to < tape.size() ? "\"..." : "\"");
}

// The trace goes out in pieces of about this many bytes.
constexpr std::size_t kPiece = std::size_t{1} << 16;

// "writes "0"", "moves left", "halts".
std::string done(char action) {
  switch (action) {
    case step::kLeft:
      return "moves left";
    case step::kRight:
      return "moves right";
    case step::kHalt:
      return "halts";
    default:
      return "writes " + in_quotes(std::string_view(&action, 1));
  }
}

}  // namespace

void trace(const PreparedMachine& machine, const std::optional<std::string>& input,
           const std::string& title, const Run::Bounds& bounds,
           const std::function<void(std::string_view lines)>& write) {
  if (machine.not_run()) return write(title + ": " + not_run(machine) + "\n");
  std::string text = title + ":\n";
  const RunResult result = machine.watch(input, bounds, [&](const Run::Seen& seen) {
    text += "step " + std::to_string(seen.step) + " (line " +
            std::to_string(machine.commands().line_of(seen.command)) +
            "): " + in_quotes(seen.state) + " reads " +
            in_quotes(std::string_view(&seen.letter, 1)) + ", " + done(seen.action) + ": " +
            with_head(seen.tape, seen.head) + "\n";
    if (text.size() >= kPiece) {
      write(text);
      text.clear();
    }
  });
  text += ending_and_head(result) + "\n";
  for (const std::string& reason : result.reasons) text += "  " + reason + "\n";
  const bool tape_at_its_bound = result.tape.size() > bounds.cells;
  if (result.outcome == Outcome::kLimit && result.steps == bounds.steps && !tape_at_its_bound)
    text += "  shown up to " + notes::counted(bounds.steps, "step") + "; --steps N shows more\n";
  write(text);
}

}  // namespace grade
