// The program's error reports and notes: each is one line, printed where the problem is found.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What a note is about, for a program that gathers notes alike from many runs: its kind, and the
// facts that tell two notes of the kind apart where they are not the same cause (a line, a state);
// the numbers of a run's steps and its tape never do.
enum class NoteKind {
  kOther,                 // told apart by its words
  kUnreadable,            // the file cannot be opened or read
  kNotPlainText,          // the file is a document or an archive, not plain text
  kMalformed,             // a command's form
  kFile,                  // anything else of the file: its tape lines, a state with no commands
  kNoHalt,                // no command halts
  kNoStartState,          // no command has the start state
  kStateWithoutCommands,  // the run went to a state that has no commands
  kNoCommandForBlank,     // the state has commands, none for the blank
  kNoCommandForLetter,    // the state has commands, none for the letter read
  kUnreadLetter,          // a command writes a letter that no command reads
  kLeftEnd,               // a move left from cell 0
  kNeverHalts,            // a proof that the run never halts
  kLongRun,               // a run that goes on, with no proof
};
struct NoteFacts {
  NoteKind kind = NoteKind::kOther;
  std::string apart;
};

// The class name is spelled as the program has always spelled it, its established interface: keep
// it.
class Exeption {
 public:
  Exeption() = delete;

  // "Error in N line" on standard output, N being the 1-based number of the malformed command.
  static void error(std::size_t position);

  // "Error! Undefined transition from state [S] and the letter [L]" on standard output.
  static void undefined_transition(std::string_view state, char letter);

  // "turing: " and the message, one line on standard error: what a person should know beyond the
  // trace. Standard output is written out first, so that where both go to one place, the line
  // stands right after the output it explains.
  static void note(std::string_view message);
  static void note(std::string_view message, NoteFacts facts);
  // A note about the run that stays true while it goes on: an end by a termination signal writes
  // it again, as the last line.
  static void lasting_note(std::string_view message);
  static void lasting_note(std::string_view message, NoteFacts facts);
};

// While it lives, this thread's notes are kept as they are worded, without "turing: " in front,
// instead of being written: for a program that says them under headings of its own.
class KeptNotes {
 public:
  KeptNotes();
  ~KeptNotes();
  KeptNotes(const KeptNotes&) = delete;
  KeptNotes& operator=(const KeptNotes&) = delete;

  // The notes kept so far, in order; none are kept after them.
  std::vector<std::string> take() { return std::move(notes_); }
  // The facts of each note kept so far, in the same order; to be read before take.
  const std::vector<NoteFacts>& facts() const { return facts_; }

 private:
  friend class Exeption;
  void keep(std::string_view message, NoteFacts facts);
  std::vector<std::string> notes_;
  std::vector<NoteFacts> facts_;
  KeptNotes* previous_;
};

// Notes of one kind, a handful at most: a generated file with a million of the same mistake must
// not flood the terminal. The rest are counted and summed up in one line.
class NoteQuota {
 public:
  static constexpr std::size_t kMost = 5;

  // The notes are about things of that kind in that file: "src.txt", "malformed commands".
  NoteQuota(std::string_view file, std::string_view kind) : file_(file), kind_(kind) {}

  // Whether this note is one to write.
  bool take() { return ++seen_ <= kMost; }
  // For notes that were counted apart: how many were found in all, the first kMost written; or
  // how many were found beyond those written.
  void found_in_all(std::size_t count) { seen_ = count; }
  void found_beyond_those_written(std::size_t count) { seen_ = count == 0 ? 0 : kMost + count; }
  // Writes the line that counts the notes left out, if any were.
  void finish() const;

 private:
  std::string file_;
  std::string kind_;
  std::size_t seen_ = 0;
};
