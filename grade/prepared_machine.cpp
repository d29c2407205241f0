/*
 * Loads a machine from its own command file or imports it from another format, checks and indexes
 * it once, then runs it on any number of tapes. Construction ends either with not_run_ and a
 * reason set, or with index_ built; run(), watch() and explain() test not_run_ before they use
 * index_. Each run works on a separate machine made by on(), so these const methods leave the
 * members as they were. For an imported machine, tapes and notes are turned back into the file's
 * own terms before they are returned.
 */
#include "grade/prepared_machine.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "diagnostics/exeption.h"
#include "diagnostics/notes.h"
#include "diagnostics/quoting.h"
#include "machine/warnings.h"

namespace grade {

namespace {

// The notes that the phase writes, kept, with their facts.
struct Kept {
  // The two lists are paired by position, so whatever removes a note from one has to remove its
  // facts from the other.
  std::vector<std::string> notes;
  std::vector<NoteFacts> facts;
};
template <class Phase>
Kept notes_of(const Phase& phase) {
  // The collector has to exist before the phase runs in order to receive its notes. The facts are
  // copied out before take() hands the notes over, the same order as in explain() and ended().
  KeptNotes notes;
  phase();
  std::vector<NoteFacts> facts = notes.facts();
  return {notes.take(), std::move(facts)};
}

}  // namespace

MachineFiles files_of(const std::string& name) {
  const std::filesystem::path path(name);
  std::error_code error;
  // With the error code, a path that does not exist counts as no directory instead of throwing,
  // and is taken for a command file. So "m/a.txt" pairs with "m/input.txt", and a directory "m"
  // with "m/src.txt" and "m/input.txt".
  if (std::filesystem::is_directory(path, error))
    return {(path / "src.txt").generic_string(), (path / "input.txt").generic_string()};
  return {name, (path.parent_path() / "input.txt").generic_string()};
}

PreparedMachine::PreparedMachine(const std::string& name, bool own_tape,
                                 std::string_view tape_symbols)
    : PreparedMachine(name, files_of(name), own_tape, tape_symbols) {}

PreparedMachine::PreparedMachine(std::string name, const MachineFiles& files, bool own_tape,
                                 std::string_view tape_symbols)
    : name_(std::move(name)), src_file_(files.commands), loaded_(files.commands, files.tape) {
  // A pattern that the shell (or on Windows, the runtime) found nothing for comes as it is.
  std::error_code ignored;
  // The existence test lets through a real file whose name holds "*" or "?". The parameter has
  // been moved from by now, so the body reads name_.
  if (name_.find_first_of("*?") != std::string::npos && !std::filesystem::exists(name_, ignored)) {
    not_run_ = Outcome::kUnreadable;
    reason_ = "no file or folder matches " + in_quotes(name_);
    return;
  }
  if (const std::optional<std::string> file = foreign_file_of(name_)) {
    prepare_imported(*file, tape_symbols);
    return;
  }
  try {
    // A throw part way leaves index_ null, but not_run_ is then set, so no run reaches it.
    prepare(own_tape);
  } catch (const std::runtime_error& error) {  // a command file too large to hold
    not_run_ = Outcome::kUnreadable;
    reason_ = error.what();
  }
}

// Each phase as turing has it, its notes kept; a machine that cannot be run is not indexed.
void PreparedMachine::prepare(bool own_tape) {
  const auto keep = [this](Kept more) {
    notes_.insert(notes_.end(), more.notes.begin(), more.notes.end());
    note_facts_.insert(note_facts_.end(), more.facts.begin(), more.facts.end());
  };
  // The first note of a phase that makes the machine one not to run says why.
  const auto first_is_reason = [this](Kept& kept, Outcome outcome) {
    // Moves the first note out of the list, so that it is not told twice, as reason and as note.
    // The phase must have written at least one note, or front() has nothing to refer to.
    not_run_ = outcome;
    reason_ = kept.notes.front();
    reason_facts_ = kept.facts.front();
    kept.notes.erase(kept.notes.begin());
    kept.facts.erase(kept.facts.begin());
  };
  Kept loading = notes_of([this] { loaded_.load_commands(); });
  if (loaded_.commands_unreadable()) {
    // The others say where the file may be instead.
    first_is_reason(loading, Outcome::kUnreadable);
    keep(std::move(loading));
    return;
  }
  keep(std::move(loading));
  if (own_tape) keep(notes_of([this] { loaded_.load_tape(); }));
  Kept validation = notes_of([this] { loaded_.check_commands(); });
  // The first note is about the first malformed command.
  if (loaded_.is_stopped()) first_is_reason(validation, Outcome::kMalformed);
  keep(std::move(validation));
  if (not_run_) {
    if (const std::optional<std::string> like = looks_foreign(src_file_)) notes_.push_back(*like);
    return;
  }
  // The index refers to the commands inside loaded_, so they must not be reloaded or replaced from
  // here on. The warnings need the index and therefore come last.
  index_ = std::make_unique<TransitionIndex>(loaded_.command_lines());
  keep(notes_of([this] { warn_about_commands(loaded_.command_lines(), *index_, src_file_); }));
}

// The file imported, its notes those of the import: turing's own about the commands would speak of
// the states and lines that the import made, not of the file.
void PreparedMachine::prepare_imported(const std::string& file, std::string_view tape_symbols) {
  src_file_ = file;
  // Replaces the machine that the constructor set up from files_of(), before any index refers to
  // it.
  loaded_ = TuringMashine(file, {});
  imported_ = std::make_unique<ImportedMachine>(file, tape_symbols);
  if (!imported_->problem().empty()) {
    const bool readable = imported_->readable();
    not_run_ = readable ? Outcome::kMalformed : Outcome::kUnreadable;
    reason_ = imported_->problem();
    reason_facts_ = {readable ? NoteKind::kMalformed : NoteKind::kUnreadable, {}};
    return;
  }
  loaded_.use_commands(imported_->commands());
  notes_ = imported_->notes();
  note_facts_.assign(notes_.size(), NoteFacts{});
  // These notes are about the commands that the import made, so they are dropped unless the check
  // stops the machine.
  const Kept validation = notes_of([this] { loaded_.check_commands(); });
  if (loaded_.is_stopped()) {
    not_run_ = Outcome::kMalformed;
    reason_ = validation.notes.front();
    reason_facts_ = validation.facts.front();
    return;
  }
  index_ = std::make_unique<TransitionIndex>(loaded_.command_lines());
}

RunResult PreparedMachine::run(const std::optional<std::string>& input,
                               const Run::Bounds& bounds) const {
  if (not_run_) return not_run_result();
  TuringMashine machine = on(input);
  // The run is an argument of ended(), so it is over before ended() reads the head and tape
  // through its reference to the machine.
  return in_file_terms(ended(machine, machine.run_quietly(*index_, bounds), nullptr));
}

void PreparedMachine::explain(const std::optional<std::string>& input, const Run::Bounds& bounds,
                              RunResult& result) const {
  if (not_run_) return;
  if (imported_ && result.outcome == Outcome::kStuck) {
    result.reasons = {rejection(input, bounds)};
    result.reason_facts = {NoteFacts{}};
    return;
  }
  KeptNotes kept;
  const notes::GivenTapes given(input.has_value());
  // A run stuck for want of a command is explained from its final state and the letter under the
  // head, with no second run. A run that ended otherwise, or was stopped at the left end, is made
  // again for its notes.
  if (result.outcome == Outcome::kStuck && !result.left_end) {
    explain_undefined_transition(loaded_.command_lines(), *index_, result.state,
                                 Run::name_of(*index_, result.state), result.tape[result.head],
                                 src_file_);
  } else {
    TuringMashine machine = on(input);
    machine.run_noted(*index_, bounds, {loaded_.command_lines(), src_file_});
  }
  result.reason_facts = kept.facts();
  result.reasons = in_file_terms(kept.take());
}

RunResult PreparedMachine::watch(const std::optional<std::string>& input, const Run::Bounds& bounds,
                                 const Run::Watcher& watcher) const {
  if (not_run_) return not_run_result();
  TuringMashine machine = on(input);
  KeptNotes kept;
  const notes::GivenTapes given(input.has_value());
  const Run::Result result =
      machine.run_noted(*index_, bounds, {loaded_.command_lines(), src_file_}, &watcher);
  RunResult watched = in_file_terms(ended(machine, result, &kept));
  if (imported_ && watched.outcome == Outcome::kStuck) {
    watched.reasons = {rejection(input, bounds)};
    watched.reason_facts = {NoteFacts{}};
  }
  return watched;
}

RunResult PreparedMachine::in_file_terms(RunResult result) const {
  if (!imported_) return result;
  result.tape = imported_->tape_of_file(result.tape);
  result.reasons = in_file_terms(std::move(result.reasons));
  return result;
}

std::vector<std::string> PreparedMachine::in_file_terms(std::vector<std::string> notes) const {
  if (!imported_) return notes;
  // Rewritten in place, so the notes keep their number and order and still match their facts.
  for (std::string& note : notes) note = imported_->in_file_words(note);
  return notes;
}

TuringMashine PreparedMachine::on(const std::optional<std::string>& input) const {
  if (imported_) return TuringMashine::on_tape(imported_->input_line(input));
  // Without an input this returns a copy of loaded_, so a run does not use up the machine's own
  // tape.
  return input ? TuringMashine::on_tape(*input) : loaded_;
}

std::string PreparedMachine::rejection(const std::optional<std::string>& input,
                                       const Run::Bounds& bounds) const {
  // Stays 0 if no step rejects; if several do, the last one counts.
  std::size_t rejecting = 0;
  const Run::Watcher watcher = [&rejecting](const Run::Seen& seen) {
    if (ImportedMachine::rejects(seen)) rejecting = seen.command;
  };
  TuringMashine machine = on(input);
  const KeptNotes kept;             // the run's own notes speak of the import's states
  Run::Bounds every_step = bounds;  // the rejecting step is seen, whatever the bounds keep
  every_step.seen_every = 1;
  machine.run_noted(*index_, every_step, {loaded_.command_lines(), src_file_}, &watcher);
  return imported_->rejection(rejecting);
}

RunResult PreparedMachine::not_run_result() const {
  // Dereferences not_run_, so callers must have found it set.
  return {*not_run_, 0, 0, {}, false, TransitionIndex::kNoState, {}, {}};
}

RunResult PreparedMachine::ended(const TuringMashine& machine, const Run::Result& result,
                                 KeptNotes* reasons) {
  RunResult ended{outcome_of(result.ending),
                  result.steps,
                  machine.head_cell(),
                  machine.tape_cells(),
                  result.left_end,
                  result.state,
                  {},
                  {}};
  if (reasons != nullptr) {
    ended.reason_facts = reasons->facts();
    ended.reasons = reasons->take();
  }
  return ended;
}

}  // namespace grade
