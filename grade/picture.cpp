// Drawing a run: the rows are recorded while it runs again (every k-th step where it is long), with
// what the machine names, for the picture's document (drawing.cpp).
#include "grade/picture.h"

#include <algorithm>
#include <set>
#include <vector>

#include "grade/drawing.h"
#include "grade/wording.h"
#include "machine/fields.h"
#include "machine/step.h"

namespace grade {

namespace {

// A loop proven early is drawn for at least this many steps past its proof.
constexpr std::size_t kShortestLoopShown = 16;

std::size_t every(std::size_t count, std::size_t most) { return (count + most - 1) / most; }

// "every 50th step", or nothing for every step.
std::string sampled(std::size_t each, std::string_view what) {
  if (each == 1) return {};
  const std::size_t last = each % 100 / 10 == 1 ? 0 : each % 10;
  const std::string_view suffix = last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
  return ", every " + std::to_string(each) + std::string(suffix) + " " + std::string(what);
}

Row row_of(std::string_view tape, std::size_t head, std::string_view state, std::size_t step,
           std::size_t columns, std::size_t every_cell) {
  Row row{std::string(columns, step::kBlank), head / every_cell, state, step};
  for (std::size_t column = 0; column < columns && column * every_cell < tape.size(); ++column)
    row.cells[column] = tape[column * every_cell];
  return row;
}

// The letters that the commands read or write, then any other that the rows hold.
std::string letters_of(const CommandList& commands, const std::vector<Row>& rows) {
  std::string letters;
  const auto add = [&letters](char letter) {
    if (letter != step::kBlank && letters.find(letter) == std::string::npos)
      letters.push_back(letter);
  };
  for (const std::string_view command : commands) {
    const fields::Fields split = fields::split(command).fields;
    add(split[fields::kReadLetter].front());
    const char action = split[fields::kWriteLetter].front();
    if (!step::moves(action) && action != step::kHalt) add(action);
  }
  for (const Row& row : rows) std::for_each(row.cells.begin(), row.cells.end(), add);
  return letters;
}

// The start state, then every state that a command is in or goes to, in the commands' order.
std::vector<std::string_view> states_of(const CommandList& commands) {
  std::vector<std::string_view> states{fields::kStartState};
  std::set<std::string_view> seen{fields::kStartState};
  const auto add = [&](std::string_view state) {
    if (seen.insert(state).second) states.push_back(state);
  };
  for (const std::string_view command : commands) {
    const fields::Fields split = fields::split(command).fields;
    add(split[fields::kState]);
    add(split[fields::kNextState]);
  }
  return states;
}

}  // namespace

std::string picture(const PreparedMachine& machine, const std::optional<std::string>& input,
                    const std::string& title, const Run::Bounds& bounds, const RunResult* ended) {
  // The run once without the picture, for how it ends; and where a proof ends it, once more past
  // the proof, for its length and its widest tape (a tape never shrinks). A loop proven after step
  // N takes at most N steps a round, so drawn to step 2N it shows a round past its proof, and not
  // the thousands of like rows that drawing it to the bound on steps would sample. A run that meets
  // the bound with its tape grown past the columns drawn is drawn while its tape fits them, so that
  // its first cells are not sampled into one column.
  std::optional<RunResult> made;
  if (ended == nullptr) made = machine.run(input, bounds);
  const RunResult& plain = ended != nullptr ? *ended : *made;
  const TuringMashine first = machine.on(input);
  Run::Bounds drawn = bounds;
  drawn.past_proofs = true;
  std::string said = title + ": " + ending(plain, Reader::kPerson);
  if (plain.outcome == Outcome::kNever) {
    drawn.steps =
        std::min(bounds.steps, std::max(2 * plain.steps, plain.steps + kShortestLoopShown));
  } else if (plain.outcome == Outcome::kLimit && plain.tape.size() > kMostColumns &&
             first.tape_cells().size() < kMostColumns) {
    drawn.cells = kMostColumns;
  }
  const bool again = drawn.steps != bounds.steps || drawn.cells != bounds.cells;
  const RunResult whole = again ? machine.run(input, drawn) : plain;
  drawn.steps = whole.steps;
  if (whole.steps != plain.steps) said += "; drawn to step " + std::to_string(whole.steps);
  if (drawn.cells != bounds.cells)
    said += ", while its tape fits in " + std::to_string(kMostColumns) + " cells";
  const std::size_t rows = whole.steps + 1;  // the tape before the first step, then after each
  Drawing drawing{{}, every(rows, kMostRows), every(whole.tape.size(), kMostColumns), {}, {}, {},
                  {}};
  const std::size_t columns = every(whole.tape.size(), drawing.every_cell);
  drawing.rows.push_back(row_of(first.tape_cells(), first.head_cell(), fields::kStartState, 0,
                                columns, drawing.every_cell));
  drawn.seen_every = drawing.every_step;
  drawn.seen_last = whole.steps;
  machine.watch(input, drawn, [&](const Run::Seen& seen) {
    if (seen.step % drawing.every_step == 0 || seen.step == whole.steps)
      drawing.rows.push_back(
          row_of(seen.tape, seen.head, seen.next_state, seen.step, columns, drawing.every_cell));
  });
  drawing.letters = letters_of(machine.commands(), drawing.rows);
  drawing.states = states_of(machine.commands());
  if (plain.outcome == Outcome::kStuck) drawing.stuck = Stuck{whole.tape[whole.head]};
  if (plain.outcome == Outcome::kNever && whole.steps > plain.steps) drawing.proof = plain.steps;
  return svg(drawing,
             said + sampled(drawing.every_step, "step") + sampled(drawing.every_cell, "cell"));
}

}  // namespace grade
