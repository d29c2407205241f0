// The commands in file order, kept end to end in one buffer, each closed by a line feed: a million
// commands cost one allocation, not a million, and nothing beside the text.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

class CommandList {
 public:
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

  CommandList() = default;
  // text holds count commands, each followed by '\n'; no command holds a '\n' of its own.
  CommandList(std::string text, std::size_t count) : text_(std::move(text)), count_(count) {}

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // All commands, each with its line feed.
  std::string_view text() const { return text_; }

  Iterator begin() const { return Iterator(text_); }
  Iterator end() const { return Iterator(std::string_view(text_).substr(text_.size())); }

  // Where a command of this list, or a part of one, starts in the text.
  std::size_t offset_of(std::string_view command) const {
    return static_cast<std::size_t>(command.data() - text_.data());
  }

 private:
  std::string text_;
  std::size_t count_ = 0;
};
