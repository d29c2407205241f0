// The commands in file order, kept end to end in one buffer: a million commands cost two
// allocations, not a million.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CommandList {
 public:
  CommandList() = default;
  // The commands are text's bytes up to ends[0], then up to ends[1], and so on.
  CommandList(std::string text, std::vector<std::size_t> ends)
      : text_(std::move(text)), ends_(std::move(ends)) {}

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
};
