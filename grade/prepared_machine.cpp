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
  std::vector<std::string> notes;
  std::vector<NoteFacts> facts;
};
template <class Phase>
Kept notes_of(const Phase& phase) {
  KeptNotes notes;
  phase();
  std::vector<NoteFacts> facts = notes.facts();
  return {notes.take(), std::move(facts)};
}

}  // namespace

MachineFiles files_of(const std::string& name) {
  const std::filesystem::path path(name);
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    return {(path / "src.txt").generic_string(), (path / "input.txt").generic_string()};
  return {name, (path.parent_path() / "input.txt").generic_string()};
}

PreparedMachine::PreparedMachine(const std::string& name, bool own_tape)
    : PreparedMachine(name, files_of(name), own_tape) {}

PreparedMachine::PreparedMachine(std::string name, const MachineFiles& files, bool own_tape)
    : name_(std::move(name)), src_file_(files.commands), loaded_(files.commands, files.tape) {
  // A pattern that the shell (or on Windows, the runtime) found nothing for comes as it is.
  std::error_code ignored;
  if (name_.find_first_of("*?") != std::string::npos && !std::filesystem::exists(name_, ignored)) {
    not_run_ = Outcome::kUnreadable;
    reason_ = "no file or folder matches " + in_quotes(name_);
    return;
  }
  try {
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
  if (not_run_) return;
  index_ = std::make_unique<TransitionIndex>(loaded_.command_lines());
  keep(notes_of([this] { warn_about_commands(loaded_.command_lines(), *index_, src_file_); }));
}

RunResult PreparedMachine::run(const std::optional<std::string>& input,
                               const Run::Bounds& bounds) const {
  if (not_run_) return not_run_result();
  TuringMashine machine = on(input);
  return ended(machine, machine.run_quietly(*index_, bounds), nullptr);
}

void PreparedMachine::explain(const std::optional<std::string>& input, const Run::Bounds& bounds,
                              RunResult& result) const {
  if (not_run_) return;
  KeptNotes kept;
  const notes::GivenTapes given(input.has_value());
  if (result.outcome == Outcome::kStuck && !result.left_end) {
    explain_undefined_transition(loaded_.command_lines(), *index_, result.state,
                                 Run::name_of(*index_, result.state), result.tape[result.head],
                                 src_file_);
  } else {
    TuringMashine machine = on(input);
    machine.run_noted(*index_, bounds, {loaded_.command_lines(), src_file_});
  }
  result.reason_facts = kept.facts();
  result.reasons = kept.take();
}

RunResult PreparedMachine::watch(const std::optional<std::string>& input, const Run::Bounds& bounds,
                                 const Run::Watcher& watcher) const {
  if (not_run_) return not_run_result();
  TuringMashine machine = on(input);
  KeptNotes kept;
  const notes::GivenTapes given(input.has_value());
  const Run::Result result =
      machine.run_noted(*index_, bounds, {loaded_.command_lines(), src_file_}, &watcher);
  return ended(machine, result, &kept);
}

TuringMashine PreparedMachine::on(const std::optional<std::string>& input) const {
  return input ? TuringMashine::on_tape(*input) : loaded_;
}

RunResult PreparedMachine::not_run_result() const {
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
