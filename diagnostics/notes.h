// Every note about a machine and its run, worded in one place. The machine decides when a note is
// due and passes the facts; these say them, each as one line. (What the program says of its own
// start and end, as its arguments or a failed write, is said where that happens.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/exeption.h"

namespace notes {

// "1 cell", "3 cells".
std::string counted(std::size_t count, std::string_view thing);
// A letter as the notes name it: quoted, the blank said to be one ("\" \" (the blank)").
std::string shown_letter(char letter);

// A command: its file, the line of the file it stands on and its 0-based place among the commands.
struct Place {
  std::string_view file;
  std::uint32_t line;
  std::size_t position;
};

// The kinds of note that a NoteQuota counts.
inline constexpr std::string_view kMalformedCommands = "malformed commands";
inline constexpr std::string_view kIgnoredText = "commands with text that may not be read as meant";
inline constexpr std::string_view kNeverUsed = "commands that are never used";
inline constexpr std::string_view kGoesNowhere = "commands that go to a state without commands";
inline constexpr std::string_view kNeverReached = "states that the machine never gets to";

// Loading.
// A file that could not be opened, or not read to its end (opened), and the system's reason.
std::string unreadable_text(std::string_view file, bool opened, std::string_view reason);
void unreadable(std::string_view file, bool opened, std::string_view reason);
// A file that is a word processor's document (kind: "a PDF document"), not plain text.
void not_plain_text(std::string_view file, std::string_view kind);
// A file that is a zip archive of other files, as a folder sent by mail is.
void an_archive(std::string_view file);
// A file that is not there, and one near it that may be meant.
void found_instead(std::string_view file, std::string_view found);
void empty_tape_line(std::string_view file, std::size_t line);
// The last line is the tape, and earlier lines hold letters too.
void tape_after_other_lines(std::string_view file, std::size_t line);
void empty_tape(std::string_view file, bool file_is_empty);
void no_commands(std::string_view file, bool file_is_empty);
// Why a command file cannot be run at all: the words of the failure that ends the program.
std::string too_large(std::string_view file);
// A line of the file, a command's or a case's, that keeps more than kLongestKeptLine allows.
std::string line_too_large(std::string_view file, std::size_t line, std::string_view what);

// Validation: what makes a command malformed, in the order they are looked for.
enum class Malformation {
  kZeroBytes,        // as a file saved as UTF-16 has between its letters
  kCarriageReturns,  // lines that end with carriage returns alone, read as one
  kOnlyBlanks,
  kForeignComment,  // begins as a comment does in other languages
  kOtherSeparator,  // no comma, but tabs or semicolons: the separator is given as the letter
  kTooFewFields,    // the count is given, and for three fields the one likely missing
  kArrow,           // a write letter that is an arrow for a move: the arrow is the letter given
  kEmptyState,
  kLongReadLetter,   // the letter is the field given
  kLongWriteLetter,  // likewise
  kEmptyNextState,
};
// The words of a note about one command, which follow its place.
std::string malformed(Malformation what, std::string_view letter = {}, std::size_t field_count = 0);
std::string text_after_next_state(std::string_view next_state, std::string_view text);
// A well-formed command whose next state holds what other languages begin a comment with.
std::string comment_in_next_state(std::string_view next_state);
// A well-formed command that runs on past a carriage return: the file's lines end with those alone.
std::string carriage_returns_as_line_ends();

// Notes about commands, many of which may share one mistake (a whole file saved as UTF-16, or with
// tabs between the fields): each wording is said once, at its first command, naming a few of the
// other commands it holds for and counting the rest. The first NoteQuota::kMost wordings are said,
// then one line counts the commands of the others.
class SameMistakes {
 public:
  static constexpr std::size_t kOthersShown = 3;

  // The notes are about commands of that kind in that file: "src.txt", "malformed commands"; each
  // is a note of that kind.
  SameMistakes(std::string_view file, std::string_view kind, NoteKind note_kind)
      : quota_(file, kind), note_kind_(note_kind) {}

  void add(const Place& place, std::string words);
  // Writes the note whose first command is at that position, if one is.
  void say_at(std::size_t position);
  // Writes the notes not yet written, in the order of their first commands, and the count.
  void finish();

 private:
  struct Mistake {
    std::string words;
    Place first;
    std::vector<Place> others;  // the first kOthersShown
    std::size_t count;
    bool said = false;
  };
  void say(Mistake& mistake);

  NoteQuota quota_;
  NoteKind note_kind_;
  std::vector<Mistake> mistakes_;
  std::size_t left_out_ = 0;
};

// Before the run: commands that are well formed but almost certainly not what was meant.
void never_used(const Place& place, const Place& earlier, std::string_view state,
                std::string_view read_letter);
// A state with commands whose name differs from another only by case or blanks at its ends, and
// the line of its first command.
struct LookAlike {
  std::string_view name;
  std::uint32_t line;
  // How it differs from the name it looks like: in case, and by a blank at the end of one of them;
  // or by a typing slip or two.
  bool cased = false;
  bool blanks = false;
  bool slip = false;
};
// A command that does not halt goes on to a state without commands; so do the others given, and
// that many more.
void goes_nowhere(const Place& place, std::string_view next_state,
                  const std::optional<LookAlike>& look_alike, const std::vector<Place>& others = {},
                  std::size_t more = 0);

// No command has the write letter that halts: the machine can only get stuck or run for ever.
void no_halt(std::string_view file);

// A state with commands that no run from the start gets to, at its first command; and a name
// without commands, one or two slips from it, that commands go to instead.
void never_reached(const Place& place, std::string_view state,
                   const std::optional<std::string_view>& mistyped);

// After an undefined transition: why no command applies. For the start state, first_command is the
// state of the first command and its line, which a person may have meant to start in.
void no_such_state(std::string_view file, std::string_view state,
                   const std::optional<LookAlike>& look_alike,
                   const std::optional<LookAlike>& first_command = {});
// letters: those the state has commands for, in order; look_alike: a state of nearly the same name
// that has a command for the letter.
void no_command_for_letter(std::string_view file, std::string_view state, std::string_view letters,
                           char letter, const std::optional<LookAlike>& look_alike);
// The command writes a letter that looks like a move or a halt ("L", "R", "H"), and none reads it.
void letter_meant_as_action(const Place& place, char letter);

// During the run: the command moved left from cell 0, and the head stayed where it was. The tape
// line as loaded is quoted, its first 40 letters where it is longer: with a blank in front as
// the tape the machine needs, or where the tapes are given (see GivenTapes) as it is.
void left_end(const Place& place, const std::optional<std::string_view>& tape_line);

// While it lives, this thread's notes are about runs on tapes that someone else gave, such as a
// teacher's cases, which the machine's author cannot change: their advice is about what the
// machine could do, never about the tape.
class GivenTapes {
 public:
  explicit GivenTapes(bool given);
  ~GivenTapes();
  GivenTapes(const GivenTapes&) = delete;
  GivenTapes& operator=(const GivenTapes&) = delete;

 private:
  bool previous_;
};
// Some steps of the run: the lines of the commands they carried out, in order, and the states of
// those commands, in the order of their first lines; a few of each, and how many more.
struct Loop {
  std::vector<std::size_t> lines;
  std::size_t more_lines = 0;
  std::vector<std::string_view> states;
  std::size_t more_states = 0;
};
// During the run: proofs that the machine never halts, with the loop, where known, that the steps
// in between carried out. These notes, like the next, are written again when a termination
// signal ends the program; goes_on: the run goes on after the note, so a person may stop it.
// After step later the machine is as it was after step earlier.
void never_halts(std::string_view file, std::size_t earlier, std::size_t later,
                 const std::optional<Loop>& loop, bool goes_on);
// After step later the machine is in the state it was in after step earlier, with its head shift
// cells further right on a blank just added to the tape, and the looked_back cells left of the
// head (as far as it went back in between) as those left of it were then.
void never_halts_further_right(std::string_view file, std::size_t earlier, std::size_t later,
                               std::size_t shift, std::size_t looked_back,
                               const std::optional<Loop>& loop, bool goes_on);
// After step later the machine is in the state it was in after step earlier, on a blank just
// added at the right end, and the tape is what it was then with one more copy of the block beside
// the count copies it held; each round crosses the copies alike and adds one.
void never_halts_bouncing(std::string_view file, std::size_t earlier, std::size_t later,
                          std::string_view block, std::size_t count,
                          const std::optional<Loop>& loop, bool goes_on);
// During the run: the machine has made that many steps without a halt or a proof that it never
// halts; the last recent of them carried out the loop's commands, and the tape has grown from
// cells_at_start to cells. Facts only: it may still halt.
struct LongRun {
  std::size_t steps;
  std::size_t recent;
  Loop loop;
  std::size_t cells_at_start;
  std::size_t cells;
};
void long_run(std::string_view file, const LongRun& run, bool goes_on);

}  // namespace notes
