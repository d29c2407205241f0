// Reads a file a piece at a time and cuts it into lines.
#include "machine/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "console/platform.h"

namespace {

constexpr std::size_t kPieceSize = std::size_t{1} << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

LineReader::LineReader(const std::string& path, std::string_view cut)
    : file_(nullptr, &std::fclose), cut_(cut) {
  errno = 0;
  file_.reset(std::fopen(path.c_str(), "rb"));
  if (!file_) {
    error_ = errno != 0 ? errno : -1;
    return;
  }
  std::error_code ignored;
  regular_ = std::filesystem::is_regular_file(path, ignored);
  if (regular_) size_ = std::filesystem::file_size(path, ignored);
  read_first_piece();
}

LineReader::LineReader(StandardInput /*standard_input*/)
    : file_(stdin, [](std::FILE* /*left_open*/) { return 0; }) {
  read_first_piece();
}

void LineReader::read_first_piece() {
  piece_.resize(kPieceSize);
  if (fill() && std::string_view(piece_.data(), end_).substr(0, 3) == kByteOrderMark) {
    begin_ = kByteOrderMark.size();
    consumed_ = begin_;
  }
}

bool LineReader::fill() {
  if (begin_ < end_) return true;
  if (!file_ || error_ != 0 || gave_up_) return false;
  errno = 0;
  end_ = std::fread(piece_.data(), 1, piece_.size(), file_.get());
  begin_ = 0;
  if (std::ferror(file_.get()) != 0) error_ = errno != 0 ? errno : -1;
  return end_ > 0 && error_ == 0;
}

namespace {

// How many bytes at the end of a line, cut off at its line feed, belong to the line end: a carriage
// return right before the line feed does.
std::size_t carriage_return_at_end(std::string_view line) {
  return !line.empty() && line.back() == '\r' ? 1 : 0;
}

}  // namespace

std::optional<std::string_view> LineReader::next() {
  if (!fill()) return std::nullopt;
  ++lines_read_;
  passed_over_ = false;
  too_long_ = false;
  std::string().swap(long_line_);  // a long line is held only while it is the one given last
  const char* const bytes = piece_.data() + begin_;
  const auto* const line_feed = static_cast<const char*>(std::memchr(bytes, '\n', end_ - begin_));
  if (line_feed == nullptr) return next_long_line();
  // The whole line lies in the piece: it is given as it stands there.
  const auto length = static_cast<std::size_t>(line_feed - bytes);
  begin_ += length + 1;
  consumed_ += length + 1;
  line_ = std::string_view(bytes, length);
  line_.remove_suffix(carriage_return_at_end(line_));
  if (!cut_.empty()) line_ = line_.substr(0, line_.find(cut_));
  return line_;
}

std::optional<std::string_view> LineReader::next_long_line() {
  if (regular_) {
    const std::uint64_t start = consumed_;
    const auto length = measure_line();
    if (!length) return std::nullopt;
    // A line feed with more bytes after it: this is not the last line.
    if (only_the_last_ && start + *length + 1 < size_) {
      if (!read_on_at(start + *length + 1)) return std::nullopt;
      passed_over_ = true;
      line_ = {};
      return line_;
    }
    if (*length > longest_kept_) {
      too_long_ = true;
      line_ = {};
      return line_;
    }
    // Room for the tape's blank, or for a command's line feed; and where the line is longer than
    // a piece, for what the caller puts in front of it.
    const auto bytes = static_cast<std::size_t>(*length);
    long_line_.reserve(bytes + 1 + (bytes >= kPieceSize ? room_before_long_lines_ : 0));
  }
  bool cut = false;  // the rest of the line is not kept
  do {
    const char* const bytes = piece_.data() + begin_;
    const std::size_t count = end_ - begin_;
    const auto* const line_feed = static_cast<const char*>(std::memchr(bytes, '\n', count));
    const std::size_t taken =
        line_feed != nullptr ? static_cast<std::size_t>(line_feed - bytes) : count;
    if (!cut) cut = keep({bytes, taken});
    begin_ += taken;
    consumed_ += taken;
    // A line past the most kept ends the reading: it may never end, as from /dev/zero.
    if (too_long_) {
      gave_up_ = true;
      break;
    }
    if (line_feed != nullptr) {
      ++begin_;
      ++consumed_;
      if (!cut) long_line_.resize(long_line_.size() - carriage_return_at_end(long_line_));
      break;
    }
  } while (fill());
  if (error_ != 0) return std::nullopt;
  line_ = long_line_;
  return line_;
}

// Appends the bytes to the long line up to the first cut, also one that began in the bytes kept
// before; true once it is found.
bool LineReader::keep(std::string_view bytes) {
  if (long_line_.size() + bytes.size() > longest_kept_) {
    too_long_ = true;
    return true;
  }
  if (!cut_.empty()) {
    const std::size_t tail = std::min(long_line_.size(), cut_.size() - 1);
    const std::string across =
        long_line_.substr(long_line_.size() - tail) + std::string(bytes.substr(0, cut_.size() - 1));
    if (const std::size_t at = across.find(cut_); at != std::string::npos) {
      long_line_.resize(long_line_.size() - tail + at);
      return true;
    }
    if (const std::size_t at = bytes.find(cut_); at != std::string_view::npos) {
      long_line_.append(bytes.substr(0, at));
      return true;
    }
  }
  long_line_.append(bytes);
  return false;
}

// Reads on to the line feed, or to the cut, and back: the length is only the room to reserve, so
// a cut that a piece's end splits may go unseen here. Past the most that is kept it stops.
std::optional<std::uint64_t> LineReader::measure_line() {
  const std::uint64_t start = consumed_;
  std::uint64_t length = 0;
  std::optional<std::uint64_t> found;
  while (!found && length <= longest_kept_ && fill()) {
    std::string_view bytes(piece_.data() + begin_, end_ - begin_);
    const std::size_t line_feed = bytes.find('\n');
    bytes = bytes.substr(0, line_feed);
    const std::size_t at = cut_.empty() ? std::string_view::npos : bytes.find(cut_);
    if (at != std::string_view::npos) {
      found = length + at;
    } else if (line_feed != std::string_view::npos) {
      found = length + bytes.size();
    }
    length += bytes.size();
    begin_ = end_;
  }
  if (error_ != 0 || !read_on_at(start)) return std::nullopt;
  return found.value_or(length);
}

bool LineReader::read_on_at(std::uint64_t offset) {
  if (!console::platform::seek(file_.get(), offset)) {
    error_ = errno != 0 ? errno : -1;
    return false;
  }
  begin_ = end_ = 0;
  consumed_ = offset;
  return true;
}

bool LineReader::read_to_the_last_line() {
  only_the_last_ = true;
  bool bytes_before = false;
  bool bytes = false;
  while (const auto line = next()) {
    bytes_before = bytes_before || bytes;
    bytes = passed_over_ || !line->empty();
  }
  return bytes_before;
}

std::string LineReader::take_line() {
  if (gave_long_line()) return std::move(long_line_);
  std::string line;
  line.reserve(line_.size() + 1);
  line.assign(line_);
  return line;
}

std::string LineReader::error_reason() const {
  return error_ > 0 ? std::strerror(error_) : "it could not be read";
}
