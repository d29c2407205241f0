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

std::string Exeption::quoted(std::string_view bytes) {
  std::string text = "\"";
  for (const char byte : bytes) {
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
  return text;
}

// "src.txt: 12 more malformed commands"
void NoteQuota::finish() const {
  if (seen_ > kMost)
    Exeption::note(file_ + ": " + std::to_string(seen_ - kMost) + " more " + kind_);
}
