// Scratch directories under the system's temporary directory.
#include "tests/scratch.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

// A ScratchDir owns one fresh directory from constructor to destructor, and loaded_machine() uses
// a short-lived one to turn two strings into the files that a machine is loaded from.
ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "turing-test-XXXXXX").string();
  // mkdtemp() overwrites the X's in place, so it needs a writable string, and path_ is taken only
  // once it succeeded.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // With an error code a failed removal does not throw, which in a destructor would end the whole
  // test run.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string& name, std::string_view bytes) const {
  std::ofstream file(path_ / name, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // A final line feed adds no empty line: "a\n\nb\n" gives "a", "" and "b".
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TuringMashine loaded_machine(std::string_view src, std::string_view input) {
  const ScratchDir dir;
  dir.write("src.txt", src);
  dir.write("input.txt", input);
  TuringMashine machine((dir.path() / "src.txt").string(), (dir.path() / "input.txt").string());
  // Must come before the return, which removes dir and both files.
  machine.load();
  return machine;
}
