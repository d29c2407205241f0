// The commands in file order, kept end to end in one buffer, each closed by a line feed, and the
// file line that each stands on: nothing else beside the text, and no allocation per command.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

class CommandList {
 public:
  // Commands are numbered, and places in the text and lines of the file counted, in 32 bits:
  // a command list holds less than this many bytes, on lines numbered below it.
  static constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();

  // Walks the commands in order; each is a view into the list's text, without its line feed.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = const std::string_view&;

    Iterator() = default;
    explicit Iterator(std::string_view rest) : rest_(rest), command_(first_line(rest)) {}

    reference operator*() const { return command_; }
    pointer operator->() const { return &command_; }
    Iterator& operator++() {
      rest_.remove_prefix(command_.size() + 1);
      command_ = first_line(rest_);
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return rest_.data() == other.rest_.data(); }

   private:
    static std::string_view first_line(std::string_view text) {
      return text.substr(0, text.find('\n'));
    }

    std::string_view rest_;
    std::string_view command_;
  };

  // Whether a command of that length, on that line, still fits the list.
  bool has_room_for(std::size_t length, std::uint64_t line) const {
    return line < kLimit && text_.size() + length + 1 < kLimit;
  }
  // Appends a command, which holds no line feed, found on that line of its file.
  void add(std::string_view command, std::uint64_t line) {
    assert(has_room_for(command.size(), line) && command.find('\n') == std::string_view::npos);
    // Room for the line feed too, so that a long command does not double the text once more.
    const std::size_t needed = text_.size() + command.size() + 1;
    if (needed > text_.capacity()) text_.reserve(std::max(needed, 2 * text_.capacity()));
    text_.append(command).push_back('\n');
    lines_.push_back(static_cast<std::uint32_t>(line));
  }

  // Appends a long command. Where the text would have to grow for it, and the command's own buffer
  // has room for the text in front of it, that buffer becomes the text: the command is then not
  // held twice. Given room for twice the text, growing stays geometric.
  void add(std::string&& command, std::uint64_t line) {
    const std::size_t needed = text_.size() + command.size() + 1;
    if (needed <= text_.capacity() || needed > command.capacity())
      return add(std::string_view(command), line);
    assert(has_room_for(command.size(), line) && command.find('\n') == std::string::npos);
    command.insert(0, text_);
    command.push_back('\n');
    text_.swap(command);
    lines_.push_back(static_cast<std::uint32_t>(line));
  }

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  // All commands, each with its line feed.
  std::string_view text() const { return text_; }
  // The line of the file that the command at that 0-based position stands on, counted from 1.
  std::uint32_t line_of(std::size_t position) const {
    assert(position < lines_.size());
    return lines_[position];
  }

  Iterator begin() const { return Iterator(text_); }
  Iterator end() const { return Iterator(std::string_view(text_).substr(text_.size())); }

  // Where a command of this list, or a part of one, starts in the text.
  std::size_t offset_of(std::string_view command) const {
    assert(command.data() >= text_.data() && command.data() <= text_.data() + text_.size());
    return static_cast<std::size_t>(command.data() - text_.data());
  }

 private:
  std::string text_;
  // In blocks: growing never copies the numbers or leaves a doubled buffer's old copy behind.
  std::deque<std::uint32_t> lines_;
};
