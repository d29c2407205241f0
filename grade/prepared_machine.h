// A machine as turing-grade runs it: loaded, checked and indexed once, however many tapes it then
// runs on, and run without the trace.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/exeption.h"
#include "grade/imported.h"
#include "grade/outcome.h"
#include "machine/transition_index.h"
#include "machine/turing_mashine.h"

namespace grade {

// How a run ended, and the machine as it ended.
struct RunResult {
  Outcome outcome;
  std::size_t steps = 0;  // the commands carried out, a halting one included
  std::size_t head = 0;
  std::string tape;                           // whole, with its blanks
  bool left_end = false;                      // a move left from cell 0 kept the head there
  Run::Id state = TransitionIndex::kNoState;  // the state it ended in
  // Why it ended as it did, where that is asked for: the notes that turing writes about the run,
  // and the facts of each.
  std::vector<std::string> reasons;
  std::vector<NoteFacts> reason_facts;
};

// Where a machine named on the command line keeps its commands and its tape: a directory holds
// "src.txt" and "input.txt"; beside a command file is the "input.txt" of its directory. The paths
// are joined with '/', which Windows takes too, so that the notes read the same on every system.
struct MachineFiles {
  std::string commands;
  std::string tape;
};
MachineFiles files_of(const std::string& name);

class PreparedMachine {
 public:
  // The machine named as on the command line: a directory with "src.txt" (and "input.txt"), or a
  // command file (with "input.txt" beside it). The tape file is read only for own_tape. A file of
  // another simulator's format, or a folder that holds one in place of "src.txt", is imported
  // for tapes of those symbols, in the file's own symbols.
  PreparedMachine(const std::string& name, bool own_tape, std::string_view tape_symbols = {});
  PreparedMachine(const PreparedMachine&) = delete;
  PreparedMachine& operator=(const PreparedMachine&) = delete;

  const std::string& name() const { return name_; }
  // Malformed or unreadable, when the machine is not run at all; and why, in one line.
  std::optional<Outcome> not_run() const { return not_run_; }
  const std::string& reason() const { return reason_; }
  // What kind of note the reason is; a pattern that matched nothing and a file too large to hold
  // have none.
  const NoteFacts& reason_facts() const { return reason_facts_; }
  // What loading and checking said of the machine, one line each, as turing says it, apart from
  // the reason it was not run.
  const std::vector<std::string>& notes() const { return notes_; }
  // The facts of each of those notes, in the same order.
  const std::vector<NoteFacts>& note_facts() const { return note_facts_; }
  // Its commands, as loaded.
  const CommandList& commands() const { return loaded_.command_lines(); }
  // Whether the state, as a run ends in it, has any command; none for a machine not run.
  bool has_commands(Run::Id state) const { return index_ && index_->has_commands(state); }
  // The machine on that tape (none: its own) before its run.
  TuringMashine on(const std::optional<std::string>& input) const;

  // The run on the tape of that tape line, or on the machine's own tape; the same for every
  // thread, which may run it at once.
  RunResult run(const std::optional<std::string>& input, const Run::Bounds& bounds) const;
  // The notes that say why the run ended as it did, with their facts, added to its result: for a
  // run stuck where no command applies, from where it ended; else from the same run made again.
  void explain(const std::optional<std::string>& input, const Run::Bounds& bounds,
               RunResult& result) const;
  // A note of a run in the words of the machine's file: for an imported machine, the file's state
  // names, and the states that the import adds said as what they do (once in a series of notes,
  // where `said` keeps those said); else the note as it is.
  std::string in_file_words(const std::string& note, std::set<std::string>* said) const {
    return imported_ ? imported_->in_file_words(note, said) : note;
  }
  // The same run again, each step seen by the watcher; the result with its reasons.
  RunResult watch(const std::optional<std::string>& input, const Run::Bounds& bounds,
                  const Run::Watcher& watcher) const;

 private:
  PreparedMachine(std::string name, const MachineFiles& files, bool own_tape,
                  std::string_view tape_symbols);
  void prepare(bool own_tape);
  void prepare_imported(const std::string& file, std::string_view tape_symbols);
  // For an imported machine, the run's tape and notes as its file has them.
  RunResult in_file_terms(RunResult result) const;
  std::vector<std::string> in_file_terms(std::vector<std::string> notes) const;
  // Why an imported machine's run on that tape rejected, in the words of its file.
  std::string rejection(const std::optional<std::string>& input, const Run::Bounds& bounds) const;
  // What a run gives: none, for a machine not run; or how the machine ended.
  RunResult not_run_result() const;
  static RunResult ended(const TuringMashine& machine, const Run::Result& result,
                         KeptNotes* reasons);

  std::string name_;
  std::string src_file_;
  TuringMashine loaded_;
  std::unique_ptr<TransitionIndex> index_;  // of loaded_'s commands, which it refers to
  std::optional<Outcome> not_run_;
  std::string reason_;
  NoteFacts reason_facts_;
  std::vector<std::string> notes_;
  std::vector<NoteFacts> note_facts_;
  std::unique_ptr<ImportedMachine> imported_;  // none for a machine of this program's own files
};

}  // namespace grade
