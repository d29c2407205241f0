// Reading a file line by line in pieces, so that what is held is the line being read and not the
// file: the one definition of a line for both files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The most that a line of commands or of cases keeps: far more than a machine or a case needs, and
// a bound on what a file without a line feed, such as /dev/zero, makes the program hold. The notes
// say it as 256 MiB.
inline constexpr std::uint64_t kLongestKeptLine = std::uint64_t{1} << 28;

// Lines end at a line feed, and a carriage return right before it belongs to the line end; any
// other carriage return is an ordinary byte. A UTF-8 byte-order mark at the very start of the file
// is dropped, since some editors write one and it is never meant as part of the first line.
//
// A line longer than a piece is held only while it is the line given last, and only as far as it
// is kept: in a regular file it is measured first, so that it takes exactly its room.
class LineReader {
 public:
  // Opens the file; a file that cannot be opened reads as empty (see error()). Where cut is given,
  // every line is given without the rest from its first cut on (a comment, which nobody reads):
  // a long line's rest is not even held.
  explicit LineReader(const std::string& path, std::string_view cut = {});
  // Reads standard input, which it leaves open.
  struct StandardInput {};
  explicit LineReader(StandardInput);

  // The bytes that the file starts with, after a byte-order mark, as far as the first piece goes;
  // only before the first line is asked for.
  std::string_view first_bytes() const { return {piece_.data() + begin_, end_ - begin_}; }

  // The next line, without its line end, or nothing at the end of the file. The view holds until
  // the next call, and the last line's view also after the call that finds the end.
  std::optional<std::string_view> next();
  // The last line that next() gave, as a string with room for one byte more, taken over from the
  // reader where the line was long: the tape line is held once, not twice.
  std::string take_line();
  // Whether the last line that next() gave was long, and so take_line() gives it without a copy.
  bool gave_long_line() const { return !line_.empty() && line_.data() == long_line_.data(); }
  // A line longer than a piece read from now on comes with that much more room, for what the
  // caller puts in front of it when it keeps it: the commands before a long command.
  void leave_room_before_long_lines(std::size_t bytes) { room_before_long_lines_ = bytes; }
  // A line that would keep more bytes than this is not held: next() gives it as far as it was
  // kept (in a regular file, not at all: it is measured first), too_long() says so, and nothing
  // more is read.
  void keep_at_most(std::uint64_t bytes) { longest_kept_ = bytes; }
  bool too_long() const { return too_long_; }

  // Reads to the end of the file for its last line, which take_line() then gives; lines_read()
  // counts them all. Says whether a line before the last held any byte. In a regular file a long
  // line before the last is passed over, not held: only the last line takes room.
  bool read_to_the_last_line();

  // How many lines have been read, so the number of the line that next() gave last.
  std::size_t lines_read() const { return lines_read_; }

  // 0 while all is well; else the errno of the failed open or read, or -1 for a read that failed
  // without one.
  int error() const { return error_; }
  // The error in words, as the system gives them.
  std::string error_reason() const;
  bool opened() const { return file_ != nullptr; }

 private:
  // The first piece read, without a byte-order mark.
  void read_first_piece();
  // Makes sure there is an unread byte; false at the end of the file or after an error.
  bool fill();
  // Gathers a line that goes on past the piece into long_line_.
  std::optional<std::string_view> next_long_line();
  // Goes on reading at that offset from the start of the file; false where it cannot.
  bool read_on_at(std::uint64_t offset);
  // The length of the line that starts at the first unread byte, as far as it is kept; reads on
  // and then goes back to where it started.
  std::optional<std::uint64_t> measure_line();
  // Appends the bytes to the long line as far as it is kept; true once the cut is found.
  bool keep(std::string_view bytes);

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
  std::string cut_;
  bool regular_ = false;        // a regular file, which can be read again from an earlier offset
  std::uint64_t size_ = 0;      // a regular file's, as it was opened
  bool only_the_last_ = false;  // long lines that are not the last are passed over
  bool passed_over_ = false;    // the line given last was, and so held bytes
  std::uint64_t longest_kept_ = UINT64_MAX;
  bool too_long_ = false;  // the line given last keeps more than that
  std::vector<char> piece_;
  std::string long_line_;
  std::string_view line_;  // the line given last
  std::size_t begin_ = 0;  // the unread bytes are piece_[begin_, end_)
  std::size_t end_ = 0;
  std::uint64_t consumed_ = 0;  // the file's bytes before piece_[begin_]
  std::size_t lines_read_ = 0;
  std::size_t room_before_long_lines_ = 0;
  int error_ = 0;
  bool gave_up_ = false;  // at a line too long: nothing more is read
};
