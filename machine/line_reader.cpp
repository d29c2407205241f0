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
  if (std::ferror(file_.get()) != 0) {
    console::stop_if_signalled();
    error_ = errno != 0 ? errno : -1;
  }
  return end_ > 0 && error_ == 0;
}

bool LineReader::next(std::string& line) {
  if (!fill()) return false;
  if (line.capacity() > kLongLine) {
    std::string().swap(line);
  } else {
    line.clear();
  }
  ++lines_read_;
  do {
    const char* const bytes = piece_.data() + begin_;
    const std::size_t count = end_ - begin_;
    const auto* const line_feed = static_cast<const char*>(std::memchr(bytes, '\n', count));
    const std::size_t taken =
        line_feed != nullptr ? static_cast<std::size_t>(line_feed - bytes) : count;
    append(line, bytes, taken);
    begin_ += taken;
    consumed_ += taken;
    if (line_feed != nullptr) {
      ++begin_;
      ++consumed_;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
  } while (fill());
  return error_ == 0;
}

// A line longer than a piece is likely the tape: it gets room for the rest of the file, and a byte
// more for the blank that the head starts on, at once. So the longest tape is held once, and not
// copied from one doubled buffer to the next.
void LineReader::append(std::string& line, const char* bytes, std::size_t count) const {
  const std::size_t needed = line.size() + count;
  if (needed > line.capacity() && needed > kPieceSize) {
    const std::uint64_t rest = size_ ? *size_ - std::min(*size_, consumed_ - line.size()) + 1 : 0;
    line.reserve(rest >= needed ? static_cast<std::size_t>(rest)
                                : std::max(needed, 2 * line.capacity()));
  }
  line.append(bytes, count);
}
