// The error reports on standard output, written exactly as users and their scripts read them, and
// the notes on standard error.
#include "diagnostics/exeption.h"

#include <string>
#include <utility>

#include "console/output.h"

// Builds each report on standard output piece by piece and closes it with end_line, while a note
// becomes one finished line before it is handed on. kept_notes, one pointer for each thread, turns
// notes aside into the innermost living KeptNotes. Its constructor and destructor set and put back
// that pointer, so nested ones must end in reverse order.
void Exeption::error(std::size_t position) {
  auto& out = console::out();
  out.write("Error in ");
  out.write(std::to_string(position + 1));
  out.write(" line");
  out.end_line();
}

void Exeption::undefined_transition(std::string_view state, char letter) {
  auto& out = console::out();
  out.write("Error! Undefined transition from state [");
  out.write(state);
  out.write("] and the letter [");
  out.write(1, letter);
  out.write("]");
  out.end_line();
}

namespace {

thread_local KeptNotes* kept_notes = nullptr;

std::string note_line(std::string_view message) {
  std::string line = "turing: ";
  line.append(message).push_back('\n');
  return line;
}

}  // namespace

KeptNotes::KeptNotes() : previous_(kept_notes) { kept_notes = this; }

KeptNotes::~KeptNotes() { kept_notes = previous_; }

void KeptNotes::keep(std::string_view message, NoteFacts facts) {
  // A note without facts of its own is told apart by its words.
  if (facts.kind == NoteKind::kOther) facts.apart = message;
  notes_.emplace_back(message);
  facts_.push_back(std::move(facts));
}

void Exeption::note(std::string_view message) { note(message, {}); }

void Exeption::note(std::string_view message, NoteFacts facts) {
  if (kept_notes != nullptr) {
    kept_notes->keep(message, std::move(facts));
  } else {
    console::out().note(note_line(message));
  }
}

void Exeption::lasting_note(std::string_view message) { lasting_note(message, {}); }

void Exeption::lasting_note(std::string_view message, NoteFacts facts) {
  if (kept_notes != nullptr) {
    kept_notes->keep(message, std::move(facts));
  } else {
    console::out().lasting_note(note_line(message));
  }
}

// "src.txt: 12 more malformed commands"
void NoteQuota::finish() const {
  if (seen_ > kMost)
    Exeption::note(file_ + ": " + std::to_string(seen_ - kMost) + " more " + kind_);
}
