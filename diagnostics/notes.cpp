// How each note reads: in words for someone who writes machines by hand, naming the file and line.
#include "diagnostics/notes.h"

#include <algorithm>
#include <array>

#include "diagnostics/exeption.h"
#include "diagnostics/quoting.h"

namespace notes {

namespace {

// Ends the messages for an empty state and for too few fields, so both describe a command in the
// same words.
constexpr std::string_view kShape =
    "a command is four fields, state,read letter,write letter,next state";
// Why two names that look alike are two states: only the clauses that apply to them.
std::string compared_whole(const LookAlike& look_alike) {
  // The case with both flags has to be tested first: either of the single tests below would also
  // match it and leave out the other half of the reason.
  if (look_alike.cased && look_alike.blanks)
    return "names are compared byte for byte: case counts, and blanks before a \"//\" comment "
           "stay in the command";
  if (look_alike.blanks)
    return "names are compared byte for byte, and blanks before a \"//\" comment stay in the "
           "command";
  if (look_alike.cased) return "names are compared byte for byte, so case counts";
  // Reached when neither flag is set, so the sentence names no particular difference beyond the
  // rule itself.
  return "names are compared byte for byte, blanks included";
}
// The letters named when a state has no command for the one under the head.
constexpr std::size_t kLettersShown = 12;

// "src.txt:6: command 4"
std::string where(const Place& place) {
  return std::string(place.file) + ":" + std::to_string(place.line) + ": command " +
         std::to_string(place.position + 1);
}

// Builds one sentence from up to three clauses: the size always, then the hint about characters
// outside ASCII and the one about commas where they apply. The letter must hold at least one byte,
// since its front is read below.
std::string letter_problem(std::string_view which, std::string_view letter) {
  std::string problem = std::string("the ") + std::string(which) + " letter " + in_quotes(letter) +
                        " is " + std::to_string(letter.size()) +
                        " bytes; a letter is exactly one byte";
  // Where char is signed, a byte of 0x80 or more is negative and would never compare as greater or
  // equal; the cast makes the test hold on every platform.
  const auto outside_ascii = [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; };
  if (std::any_of(letter.begin(), letter.end(), outside_ascii))
    problem += ", and a character outside ASCII takes several";
  if (letter.front() == ',')
    problem +=
        " (a comma right after a separating comma is data: \",,\" is the letter comma; "
        "the blank is written as a space: \", ,\")";
  return problem;
}

constexpr std::string_view kCarriageReturnsAlone =
    "the line holds carriage returns: the file's lines end with carriage returns alone, as old "
    "Mac editors save them, so they read as one line; save it with LF or CRLF line ends";

// "<" for an arrow that points left, ">" for one that points right.
std::string_view move_of(std::string_view arrow) {
  // The arrows are given as escaped bytes, so the comparison does not depend on the encoding in
  // which the compiler reads the source.
  constexpr std::array<std::string_view, 5> kLeft = {"\xE2\x86\x90", "<-", "\xE2\x9F\xB5",
                                                     "\xE2\x87\x90", "\xE2\xAC\x85"};
  // Whatever is not in the list counts as pointing right, so this is to be asked only about text
  // already known to be an arrow.
  return std::find(kLeft.begin(), kLeft.end(), arrow) != kLeft.end() ? "<" : ">";
}

// Which field a command of three is likely without, where that is known.
std::string missing_field(std::string_view field) {
  // With no field named, the clause is empty and the message ends after the shape of a command.
  if (field.empty()) return {};
  std::string clause = "; the " + std::string(field) + " is likely missing";
  // The match is on the exact words "read letter"; a caller that words the field otherwise still
  // gets the clause above but loses the example with the blank.
  if (field == "read letter") clause += ": a blank letter is written as a space, \"00, ,<,q\"";
  return clause;
}

}  // namespace

// The blank gets its name after the quotes, since a lone space between quotes is easily
// overlooked. The view covers the parameter itself, which lives until the function returns.
std::string shown_letter(char letter) {
  return in_quotes(std::string_view(&letter, 1)) + (letter == ' ' ? " (the blank)" : "");
}

// Gives the words alone, without file or line. What letter holds depends on the case: the
// separator found, the arrow, the overlong letter, or for too few fields the name of the field
// likely missing. Only that last case reads field_count.
std::string malformed(Malformation what, std::string_view letter, std::size_t field_count) {
  switch (what) {
    case Malformation::kZeroBytes:
      return "the line holds zero bytes, as a file saved as UTF-16 has between its letters; save "
             "the file as UTF-8";
    case Malformation::kCarriageReturns:
      return std::string(kCarriageReturnsAlone);
    case Malformation::kOtherSeparator:
      // Here letter goes into the sentence without quotes, so it must already read as the name of
      // what stands between the fields.
      return "no comma on the line, but " + std::string(letter) +
             " between the fields; a command's fields are separated by commas: \"00, ,<,q\"";
    case Malformation::kArrow:
      return "the write letter " + in_quotes(letter) + " is an arrow; a move " +
             (move_of(letter) == "<" ? "left is written \"<\"" : "right is written \">\"") +
             ", and a letter is exactly one byte";
    case Malformation::kOnlyBlanks:
      return "only blanks on the line, and a line that is not empty is a command; delete them "
             "(also any before a \"//\" comment)";
    case Malformation::kEmptyState:
      return "the state is empty: the line begins with a comma; " + std::string(kShape);
    case Malformation::kLongReadLetter:
      return letter_problem("read", letter);
    case Malformation::kLongWriteLetter:
      return letter_problem("write", letter);
    case Malformation::kForeignComment:
      return "a comment starts with \"//\" here; other languages' comments are read as commands";
    case Malformation::kTooFewFields:
      return "too few fields, " + std::to_string(field_count) + " of 4; " + std::string(kShape) +
             missing_field(letter);
    // Leaves the switch for the return at the end. With no default label, a compiler can warn when
    // a new enumerator is not handled here, and every path still returns a string.
    case Malformation::kEmptyNextState:
      break;
  }
  return "the next state is empty: the line ends with the comma after the write letter";
}

// The plural is made by adding an "s", so thing must be a noun that allows it: 1 gives "1 cell",
// while 0 and 2 give "0 cells" and "2 cells".
std::string counted(std::size_t count, std::string_view thing) {
  return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

namespace {

// "that step", "those 4 steps".
std::string those_steps(std::size_t count) {
  return count == 1 ? std::string("that step") : "those " + counted(count, "step");
}

// "a", "a and b", "a, b and c", "a, b and 3 more": each item as show gives it.
template <typename Item, typename Show>
std::string listed(const std::vector<Item>& items, std::size_t more, Show show) {
  // The parameter more counts items that are known of but not passed in. When it is above zero,
  // items should hold at least one, as the closing " and 3 more" needs something in front of it.
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The last item gets " and " only when no count follows; otherwise that word is kept for the
    // count. Items a and b give "a and b" with more at 0, but "a, b and 3 more" with more at 3.
    if (i > 0) list += i + 1 == items.size() && more == 0 ? " and " : ", ";
    list += show(items[i]);
  }
  if (more > 0) list += " and " + std::to_string(more) + " more";
  return list;
}

// "command 4 (line 6)".
std::string command_on_line(const Place& place) {
  return "command " + std::to_string(place.position + 1) + " (line " + std::to_string(place.line) +
         ")";
}

// "the commands on lines 2, 3 and 5 (the states "a" and "b")".
std::string commands_of(const Loop& loop) {
  const bool one_line = loop.lines.size() == 1 && loop.more_lines == 0;
  const bool one_state = loop.states.size() == 1 && loop.more_states == 0;
  return std::string(one_line ? "the command on line " : "the commands on lines ") +
         listed(loop.lines, loop.more_lines,
                [](std::size_t line) { return std::to_string(line); }) +
         (one_state ? " (the state " : " (the states ") +
         listed(loop.states, loop.more_states,
                [](std::string_view state) { return in_quotes(state); }) +
         ")";
}

// How a note about a run that goes on ends.
std::string stop_it(bool goes_on) { return goes_on ? "; stop it with Ctrl-C" : ""; }

// ", with the commands on lines 2 and 3 (the state "a")", where the loop is known.
std::string with_commands(const std::optional<Loop>& loop) {
  // Without a known loop this adds nothing, so callers can append it without testing.
  return loop ? ", with " + commands_of(*loop) : std::string();
}

}  // namespace

// Kept apart from the note so that the same words can be had as a string without anything being
// written.
std::string unreadable_text(std::string_view file, bool opened, std::string_view reason) {
  return (opened ? "cannot read " : "cannot open ") + std::string(file) + ": " +
         std::string(reason);
}

// The facts carry the kind and an empty apart. KeptNotes::keep fills apart with the words only for
// kOther, so notes of this kind from different files count as the same cause.
void unreadable(std::string_view file, bool opened, std::string_view reason) {
  Exeption::note(unreadable_text(file, opened, reason), {NoteKind::kUnreadable, {}});
}

// The kind follows "the file is " directly, so it has to bring its own article.
void not_plain_text(std::string_view file, std::string_view kind) {
  Exeption::note(std::string(file) + ": the file is " + std::string(kind) +
                     ", not plain text, so it is not read; save it as plain text (\".txt\" in the "
                     "editor's Save As), or write it in a plain text editor such as Notepad",
                 {NoteKind::kNotPlainText, {}});
}

// Has the same note kind as not_plain_text, but other advice: saving an archive as text would not
// help, unpacking it does.
void an_archive(std::string_view file) {
  Exeption::note(
      std::string(file) +
          ": the file is a zip archive, not plain text, so it is not read; unpack it, and "
          "run the machine in the folder that holds its src.txt",
      {NoteKind::kNotPlainText, {}});
}

// Expects found to lie in the same folder as file or below it. For "m/src.txt" and "m/x/src.txt",
// folder is 2, name is "src.txt" and other is "x/src.txt"; the slash left in other tells that the
// file is one folder down.
void found_instead(std::string_view file, std::string_view found) {
  // Where there is no slash, rfind returns npos, the largest value of the unsigned type, and
  // adding 1 wraps it round to 0.
  const std::size_t folder = file.rfind('/') + 1;  // 0 for a file of the working directory
  const std::string_view name = file.substr(folder);
  // Without the min, substr would throw std::out_of_range for a found that is shorter than the
  // folder part.
  const std::string_view other = found.substr(std::min(folder, found.size()));
  std::string message =
      std::string(file) + ": there is no such file, but there is " + in_quotes(found);
  if (other.find('/') != std::string_view::npos) {
    message +=
        ", one folder down, as a zip may unpack; run the machine there, or move its files "
        "up";
  } else {
    message += "; rename it to " + in_quotes(name);
    // Only a longer name that begins with the whole expected one gets the remark on hidden
    // endings: "src.txt.txt" for "src.txt" does, "Src.txt" does not.
    if (other.size() > name.size() && other.substr(0, name.size()) == name)
      message +=
          " (Windows hides the ending that it adds, so it showed as " + in_quotes(name) + ")";
  }
  Exeption::note(message, {NoteKind::kUnreadable, {}});
}

// Most likely an empty line added at the end by hand or by an editor.
void empty_tape_line(std::string_view file, std::size_t line) {
  Exeption::note(std::string(file) + ":" + std::to_string(line) +
                     ": the tape is the last line of the file, and that line is empty; the lines "
                     "before it are not read, so the tape holds only the blank",
                 {NoteKind::kFile, {}});
}

void tape_after_other_lines(std::string_view file, std::size_t line) {
  Exeption::note(
      std::string(file) + ":" + std::to_string(line) +
          ": the tape is this line, the last of the file; the lines before it hold letters "
          "too, but they are not read",
      {NoteKind::kFile, {}});
}

// An empty file and one whose lines hold no letters leave the same tape, but they are worded apart
// so that the user knows which to look for.
void empty_tape(std::string_view file, bool file_is_empty) {
  Exeption::note(std::string(file) +
                     (file_is_empty ? ": the file is empty, so the tape holds only the blank"
                                    : ": no letters on any line, so the tape holds only the blank"),
                 {NoteKind::kFile, {}});
}

void no_commands(std::string_view file, bool file_is_empty) {
  Exeption::note(
      std::string(file) + (file_is_empty ? ": the file is empty, so the machine has no commands"
                                         : ": no commands: every line is empty or a comment"),
      {NoteKind::kFile, {}});
}

// Returns the words only; writing them is left to the caller, as with line_too_large.
std::string too_large(std::string_view file) {
  return std::string(file) +
         ": the file is too large: its commands must take less than 4 GiB, on its first "
         "4,294,967,294 lines";
}

// The parameter what is the subject of "takes less than 256 MiB", so it should be a singular noun
// with its article.
std::string line_too_large(std::string_view file, std::size_t line, std::string_view what) {
  return std::string(file) + ":" + std::to_string(line) +
         ": the line is too large: " + std::string(what) + " takes less than 256 MiB";
}

// Only a text that is exactly one comma gets the spreadsheet hint. Two commas, or a comma with a
// blank after it, fall through to the general words, which quote the text.
std::string text_after_next_state(std::string_view next_state, std::string_view text) {
  if (text == ",")
    return "the comma at the end of the line is ignored; delete it (a spreadsheet may add one to "
           "every line)";
  return "the text after the next state " + in_quotes(next_state) +
         " is ignored: " + in_quotes(text) +
         "; a step either writes or moves, so writing and moving take two commands";
}

std::string comment_in_next_state(std::string_view next_state) {
  return "the next state " + in_quotes(next_state) +
         " holds what other languages begin a comment with; here a comment starts with \"//\"";
}

// The same sentence that malformed gives for kCarriageReturns, for callers that have no malformed
// command to report.
std::string carriage_returns_as_line_ends() { return std::string(kCarriageReturnsAlone); }

// Mistakes are grouped by their exact words, so anything that differs between commands, such as a
// quoted letter, makes a group of its own. The search is linear, which is cheap because at most
// NoteQuota::kMost groups, 5, are kept.
void SameMistakes::add(const Place& place, std::string words) {
  const auto same = std::find_if(mistakes_.begin(), mistakes_.end(),
                                 [&words](const Mistake& m) { return m.words == words; });
  if (same != mistakes_.end()) {
    // The list of places stops growing at kOthersShown while count goes on, so a file full of one
    // mistake takes little memory and the total stays exact.
    if (same->others.size() < kOthersShown) same->others.push_back(place);
    ++same->count;
  } else if (mistakes_.size() < NoteQuota::kMost) {
    mistakes_.push_back({std::move(words), place, {}, 1});
  } else {
    // Counts places, not wordings: once 5 groups exist, 7 commands that share a sixth wording add
    // 7 here.
    ++left_out_;
  }
}

// The count includes the first place, which stands at the head of the note. With a count of 9 and
// 3 others listed, 9 - 1 - 3 leaves "and 5 more".
void SameMistakes::say(Mistake& mistake) {
  std::string note = where(mistake.first) + ": " + mistake.words;
  if (!mistake.others.empty())
    note += "; the same for " +
            listed(mistake.others, mistake.count - 1 - mistake.others.size(), command_on_line);
  Exeption::note(note, {note_kind_, {}});
  // Keeps say_at and finish from writing the group twice.
  mistake.said = true;
}

// Lets the caller place each note among others in the order of the commands. It has to follow the
// last add: a place added to a group already said is counted but no longer shown. The loop does
// not stop at a match, since one command can be the first of several groups.
void SameMistakes::say_at(std::size_t position) {
  for (Mistake& mistake : mistakes_)
    if (mistake.first.position == position && !mistake.said) say(mistake);
}

// Says what say_at has not, in the order in which the groups were first met, and then sums up the
// rest.
void SameMistakes::finish() {
  for (Mistake& mistake : mistakes_)
    if (!mistake.said) say(mistake);
  // The quota turns the number left out into a total: 7 becomes 5 + 7 = 12, of which finish
  // reports 12 - 5 = 7 more. With 0 the total is 0 and no line is written.
  quota_.found_beyond_those_written(left_out_);
  quota_.finish();
}

// The place is the later command, which loses to the earlier one. The note passes no facts, so it
// has the kind kOther and is told apart by its words, line numbers included.
void never_used(const Place& place, const Place& earlier, std::string_view state,
                std::string_view read_letter) {
  Exeption::note(where(place) + " is never used: command " + std::to_string(earlier.position + 1) +
                 ", on line " + std::to_string(earlier.line) + ", has the same state " +
                 in_quotes(state) + " and read letter " + in_quotes(read_letter) +
                 ", and the first command that applies is the one carried out");
}

// One note covers all commands that go to the same missing state: place leads it, others lists
// further ones, and more counts those not listed.
void goes_nowhere(const Place& place, std::string_view next_state,
                  const std::optional<LookAlike>& look_alike, const std::vector<Place>& others,
                  std::size_t more) {
  std::string message = where(place) + " goes to the state " + in_quotes(next_state) +
                        ", which has no commands: the machine would stop there with an undefined "
                        "transition, and only the write letter \"#\" halts it";
  if (!others.empty()) {
    // The verb is singular only when exactly one other command exists, not merely when one is
    // listed.
    message += others.size() == 1 && more == 0 ? "; so does " : "; so do ";
    message += listed(others, more, command_on_line);
  }
  // A slip is put as a question, since it is a guess at a typing mistake; otherwise the names look
  // alike and compared_whole explains why they are still two states.
  if (look_alike)
    message += "; " + in_quotes(look_alike->name) + " on line " + std::to_string(look_alike->line) +
               " has commands" +
               (look_alike->slip ? ": is " + in_quotes(next_state) + " mistyped?"
                                 : ", and " + compared_whole(*look_alike));
  Exeption::note(message, {NoteKind::kFile, {}});
}

void no_halt(std::string_view file) {
  Exeption::note(std::string(file) +
                     ": no command has the write letter \"#\", and only \"#\" halts the machine: "
                     "it can never halt, only get stuck or run for ever",
                 {NoteKind::kNoHalt, {}});
}

// Here mistyped is the reverse of a look-alike: a name that commands go to and that has no
// commands, while this state has commands and is not reached. The note asks whether the one was
// meant for the other.
void never_reached(const Place& place, std::string_view state,
                   const std::optional<std::string_view>& mistyped) {
  std::string message = where(place) + " has the state " + in_quotes(state) +
                        ", which the machine never gets to: no command that it can carry out "
                        "from the start goes there";
  if (mistyped)
    message += "; commands go to " + in_quotes(*mistyped) + ", which has no commands: is that " +
               in_quotes(state) + " mistyped?";
  Exeption::note(message);
}

// Serves two situations, told apart by first_command: when it is set, the start state is missing;
// when it is not, another state is, and the note names the file without a line.
void no_such_state(std::string_view file, std::string_view state,
                   const std::optional<LookAlike>& look_alike,
                   const std::optional<LookAlike>& first_command) {
  // The start state's note stands at the line of the command it names.
  std::string message(file);
  if (first_command)
    message += ":" + std::to_string(look_alike ? look_alike->line : first_command->line);
  message += ": no command has the state " + in_quotes(state);
  if (first_command) message += ", the state that the machine starts in";
  if (look_alike) {
    message += ", but " + in_quotes(look_alike->name) + " on line " +
               std::to_string(look_alike->line) + " has" +
               (look_alike->slip ? ": is " + in_quotes(state) + " mistyped?"
                                 : "; " + compared_whole(*look_alike));
  } else if (first_command) {
    // Said only when no name resembles the start state, because a look-alike explains more than
    // the first command does.
    message += "; the first command, on line " + std::to_string(first_command->line) +
               ", has the state " + in_quotes(first_command->name) +
               ", and every machine starts in " + in_quotes(state);
  }
  // The missing state is the fact that tells two such notes apart, so runs that fail on the same
  // state count as one cause whatever the wording.
  Exeption::note(message,
                 {first_command ? NoteKind::kNoStartState : NoteKind::kStateWithoutCommands,
                  std::string(state)});
}

// The parameter letters holds the read letters that the state does have commands for, one byte
// each; letter is the one it lacks.
void no_command_for_letter(std::string_view file, std::string_view state, std::string_view letters,
                           char letter, const std::optional<LookAlike>& look_alike) {
  std::string shown;
  // At most kLettersShown letters are spelled out: of 15, the first 12 are listed and the rest
  // become " and 3 more".
  for (std::size_t i = 0; i < std::min(letters.size(), kLettersShown); ++i)
    shown += (i == 0 ? "" : ", ") + shown_letter(letters[i]);
  if (letters.size() > kLettersShown)
    shown += " and " + std::to_string(letters.size() - kLettersShown) + " more";
  std::string message =
      std::string(file) + ": the state " + in_quotes(state) + " has commands only for the " +
      (letters.size() == 1 ? "letter " : "letters ") + shown + ", none for " + shown_letter(letter);
  if (look_alike)
    message += "; " + in_quotes(look_alike->name) + " on line " + std::to_string(look_alike->line) +
               " has one, and " + compared_whole(*look_alike);
  // State and letter together are the cause, so both go into apart; the file name and the letters
  // listed in the message do not.
  Exeption::note(message,
                 {letter == ' ' ? NoteKind::kNoCommandForBlank : NoteKind::kNoCommandForLetter,
                  std::string(state) + "\n" + letter});
}

// Only the letter goes into apart, so commands that write the same unread letter on different
// lines count as one cause.
void letter_meant_as_action(const Place& place, char letter) {
  Exeption::note(where(place) + " writes the letter " + shown_letter(letter) +
                     " on the tape, and no command reads it: to move, the write letter is \"<\" or "
                     "\">\", and to halt it is \"#\"",
                 {NoteKind::kUnreadLetter, std::string(1, letter)});
}

// A lasting note, because the proof stays true however long the run goes on. It needs later to be
// greater than earlier, as the difference is unsigned: steps 3 and 7 give "those 4 steps".
void never_halts(std::string_view file, std::size_t earlier, std::size_t later,
                 const std::optional<Loop>& loop, bool goes_on) {
  Exeption::lasting_note(
      std::string(file) + ": the machine never halts: after step " + std::to_string(later) +
          " it has the same state, head and tape as after step " + std::to_string(earlier) +
          ", so it repeats " + those_steps(later - earlier) + " for ever" + with_commands(loop) +
          stop_it(goes_on),
      {NoteKind::kNeverHalts, {}});
}

// The repeat is shifted, not exact: the state is the same and the head stands on a fresh blank
// again. Cells further left than looked_back were not visited in between, so they cannot change
// what happens and need not match.
void never_halts_further_right(std::string_view file, std::size_t earlier, std::size_t later,
                               std::size_t shift, std::size_t looked_back,
                               const std::optional<Loop>& loop, bool goes_on) {
  // Three wordings, since zero cells leave nothing to compare and one cell needs singular verbs;
  // counted alone would mend only the noun.
  const std::string behind =
      looked_back == 0 ? "it never went back left of where it was then"
      : looked_back == 1
          ? "the 1 cell left of the head, as far as it went back in between, holds what the one "
            "left of it held then"
          : "the " + counted(looked_back, "cell") +
                " left of the head, as far as it went back in between, hold what those left of it "
                "held then";
  Exeption::lasting_note(std::string(file) + ": the machine never halts: after step " +
                             std::to_string(later) + " it is in the same state as after step " +
                             std::to_string(earlier) + ", with the head " + counted(shift, "cell") +
                             " further right on a blank just added to the tape, and " + behind +
                             ", so it repeats " + those_steps(later - earlier) +
                             " further right for ever" + with_commands(loop) + stop_it(goes_on),
                         {NoteKind::kNeverHalts, {}});
}

// The count is the number of blocks after the earlier step, so the later number is derived: 3
// gives "4 instead of 3".
void never_halts_bouncing(std::string_view file, std::size_t earlier, std::size_t later,
                          std::string_view block, std::size_t count,
                          const std::optional<Loop>& loop, bool goes_on) {
  Exeption::lasting_note(
      std::string(file) + ": the machine never halts: after step " + std::to_string(later) +
          " it is in the same state as after step " + std::to_string(earlier) +
          ", on a blank just added to the tape, and the tape is what it was then with its row of " +
          in_quotes(block) + " one longer (" + std::to_string(count + 1) + " instead of " +
          std::to_string(count) +
          "); every round crosses the row the same way and makes it one longer, so it sweeps to "
          "and "
          "fro for ever" +
          with_commands(loop) + stop_it(goes_on),
      {NoteKind::kNeverHalts, {}});
}

// Unlike the notes before it, this one claims no proof; it reports what the recent steps did and
// leaves the judgement to the reader.
void long_run(std::string_view file, const LongRun& run, bool goes_on) {
  // The number at the start is printed without a noun, so the sentence reads "from 4 to 9 cells".
  // Any difference is worded as growth, so cells is expected not to be below cells_at_start.
  const std::string tape = run.cells == run.cells_at_start
                               ? "the tape has kept its " + counted(run.cells, "cell")
                               : "the tape has grown from " + std::to_string(run.cells_at_start) +
                                     " to " + counted(run.cells, "cell");
  Exeption::lasting_note(
      std::string(file) + ": the machine has made " + counted(run.steps, "step") +
          " and goes on: the last " + std::to_string(run.recent) + " carried out " +
          commands_of(run.loop) + ", and " + tape +
          "; if it should have halted by now, look at what those commands do" + stop_it(goes_on),
      {NoteKind::kLongRun, {}});
}

namespace {

// One flag for each thread, so a GivenTapes on one thread does not change the advice in notes made
// on another.
thread_local bool tapes_given = false;

// The tape line in quotes, its first kShownLetters where it is longer: " 0110", "0111..."...
std::string tape_quoted(std::string_view line) {
  // The limit counts bytes. The dots stand outside the quotes, so that they are not taken for
  // letters of the tape.
  constexpr std::size_t kShownLetters = 40;
  if (line.size() <= kShownLetters) return in_quotes(line);
  return in_quotes(line.substr(0, kShownLetters)) + "...";
}

}  // namespace

// Saves the flag before setting it, so that scopes can nest, also with false inside true. They
// have to end in reverse order on the thread that began them, or a wrong value is put back.
GivenTapes::GivenTapes(bool given) : previous_(tapes_given) { tapes_given = given; }

GivenTapes::~GivenTapes() { tapes_given = previous_; }

// The advice depends on tapes_given: where the tapes are given, the user is told how to change the
// machine; otherwise, to put a blank in front of the tape.
void left_end(const Place& place, const std::optional<std::string_view>& tape_line) {
  // Without a tape line a sample stands in, so the advice always shows a concrete tape: " 0110"
  // where the blank is to be added.
  const std::string_view line = tape_line.value_or("0110");
  const std::string what =
      " moves left from cell 0, the left end of the tape, so the head stays where it is (the tape "
      "never grows to the left)";
  // The command's line is the fact that tells these notes apart, so the same command running into
  // the left end on different tapes counts as one cause.
  Exeption::note(
      where(place) + what +
          (tapes_given
               ? ", and the machine never finds a blank in front of the input; on the tape " +
                     tape_quoted(line) +
                     " it could stop at cell 0 instead, or mark where it begins before it walks "
                     "left"
               : "; a tape that the machine reads leftwards needs a blank in front of it, as in " +
                     tape_quoted(std::string(" ").append(line))),
      {NoteKind::kLeftEnd, std::to_string(place.line)});
}

}  // namespace notes
