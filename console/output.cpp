// Standard output, flushed line by line, with a switch that diverts it into a string.
#include "console/output.h"

#include <iostream>

namespace console {

void Output::write(std::string_view bytes) {
  if (capture_ != nullptr) {
    capture_->append(bytes);
    return;
  }
  std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Output::write(std::size_t count, char byte) {
  if (capture_ != nullptr) {
    capture_->append(count, byte);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) std::cout.put(byte);
}

void Output::end_line() {
  if (capture_ != nullptr) {
    capture_->push_back('\n');
    return;
  }
  std::cout.put('\n').flush();
}

Output& out() {
  static Output output;
  return output;
}

Capture::Capture() : previous_(out().capture_) { out().capture_ = &text_; }

Capture::~Capture() { out().capture_ = previous_; }

}  // namespace console
