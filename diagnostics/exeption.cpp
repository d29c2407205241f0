// The error reports on standard output, written exactly as users and their scripts read them, and
// the notes on standard error.
#include "diagnostics/exeption.h"

#include <string>

#include "console/output.h"

void Exeption::error(std::size_t position) {
  auto& out = console::out();
  out.write("Error in ");
  out.write(std::to_string(position + 1));
  out.write(" line");
  out.end_line();
}

void Exeption::undefined_transition(std::string_view state, char letter) {
  auto& out = console::out();
  out.write("Error! Undefined transition from state [");
  out.write(state);
  out.write("] and the letter [");
  out.write(1, letter);
  out.write("]");
  out.end_line();
}

void Exeption::note(std::string_view message) {
  std::string line = "turing: ";
  line.append(message).push_back('\n');
  console::out().note(line);
}

namespace {

// A field longer than this is shown by its start and its length: a note stays a line to read.
constexpr std::size_t kShownBytes = 60;

// Where to cut the bytes for showing: at most kShownBytes, and not inside a UTF-8 character.
std::size_t shown_length(std::string_view bytes) {
  if (bytes.size() <= kShownBytes) return bytes.size();
  std::size_t length = kShownBytes;
  const auto continues = [&bytes](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
  };
  while (length > kShownBytes - 3 && continues(length)) --length;
  return length;
}

}  // namespace

std::string Exeption::quoted(std::string_view bytes) {
  const std::size_t shown = shown_length(bytes);
  std::string text = "\"";
  for (const char byte : bytes.substr(0, shown)) {
    const auto value = static_cast<unsigned char>(byte);
    if (byte == '\t') {
      text += "\\t";
    } else if (byte == '\r') {
      text += "\\r";
    } else if (byte == '"' || byte == '\\') {
      text.push_back('\\');
      text.push_back(byte);
    } else if (value < 0x20 || value == 0x7f) {
      constexpr std::string_view kDigits = "0123456789abcdef";
      text += "\\x";
      text.push_back(kDigits[value >> 4]);
      text.push_back(kDigits[value & 0xf]);
    } else {
      text.push_back(byte);
    }
  }
  text.push_back('"');
  if (shown < bytes.size()) text += "... (" + std::to_string(bytes.size()) + " bytes)";
  return text;
}

// "src.txt: 12 more malformed commands"
void NoteQuota::finish() const {
  if (seen_ > kMost)
    Exeption::note(file_ + ": " + std::to_string(seen_ - kMost) + " more " + kind_);
}
