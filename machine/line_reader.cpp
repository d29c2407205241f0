// Reads a file a piece at a time and cuts it into lines.
#include "machine/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "console/output.h"

namespace {

constexpr std::size_t kPieceSize = std::size_t{1} << 16;
// A line that long is given back when the next one starts: a long line early in the tape file
// must not be held for the whole run.
constexpr std::size_t kLongLine = 4 * kPieceSize;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::optional<std::uint64_t> regular_file_size(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  return size;
}

}  // namespace

LineReader::LineReader(const std::string& path) : file_(nullptr, &std::fclose) {
  errno = 0;
  file_.reset(std::fopen(path.c_str(), "rb"));
  if (!file_) {
    error_ = errno != 0 ? errno : -1;
    return;
  }
  size_ = regular_file_size(path);
  piece_.resize(kPieceSize);
  if (fill() && std::string_view(piece_.data(), end_).substr(0, 3) == kByteOrderMark) {
    begin_ = kByteOrderMark.size();
    consumed_ = begin_;
  }
}

bool LineReader::fill() {
  if (begin_ < end_) return true;
  // Reading a large file takes a while: a termination signal must not wait for it.
  console::stop_if_signalled();
  if (!file_ || error_ != 0) return false;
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
  const char* const bytes = piece_.data() + begin_;
  const auto* const line_feed = static_cast<const char*>(std::memchr(bytes, '\n', end_ - begin_));
  if (line_feed == nullptr) return next_long_line();
  // The whole line lies in the piece: it is given as it stands there.
  if (long_line_.capacity() > kLongLine) std::string().swap(long_line_);
  const auto length = static_cast<std::size_t>(line_feed - bytes);
  begin_ += length + 1;
  consumed_ += length + 1;
  line_ = std::string_view(bytes, length);
  line_.remove_suffix(carriage_return_at_end(line_));
  return line_;
}

std::optional<std::string_view> LineReader::next_long_line() {
  long_line_.clear();
  do {
    const char* const bytes = piece_.data() + begin_;
    const std::size_t count = end_ - begin_;
    const auto* const line_feed = static_cast<const char*>(std::memchr(bytes, '\n', count));
    const std::size_t taken =
        line_feed != nullptr ? static_cast<std::size_t>(line_feed - bytes) : count;
    append_to_long_line(bytes, taken);
    begin_ += taken;
    consumed_ += taken;
    if (line_feed != nullptr) {
      ++begin_;
      ++consumed_;
      long_line_.resize(long_line_.size() - carriage_return_at_end(long_line_));
      break;
    }
  } while (fill());
  if (error_ != 0) return std::nullopt;
  line_ = long_line_;
  return line_;
}

std::string LineReader::take_line() {
  if (!line_.empty() && line_.data() == long_line_.data()) return std::move(long_line_);
  std::string line;
  line.reserve(line_.size() + 1);
  line.assign(line_);
  return line;
}

// A line longer than a piece is likely the tape: it gets room for the rest of the file, and a byte
// more for the blank that the head starts on, at once. So the longest tape is held once, and not
// copied from one doubled buffer to the next.
void LineReader::append_to_long_line(const char* bytes, std::size_t count) {
  const std::size_t needed = long_line_.size() + count;
  if (needed > long_line_.capacity() && needed > kPieceSize) {
    const std::uint64_t line_start = consumed_ - long_line_.size();
    const std::uint64_t rest = size_ ? *size_ - std::min(*size_, line_start) + 1 : 0;
    long_line_.reserve(rest >= needed ? static_cast<std::size_t>(rest)
                                      : std::max(needed, 2 * long_line_.capacity()));
  }
  long_line_.append(bytes, count);
}
