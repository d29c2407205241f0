// Scratch directories for tests that need real files, and machines loaded from such files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "machine/turing_mashine.h"

// A new empty directory, removed with everything in it when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes the bytes as they are into the file of that name inside the directory.
  void write(const std::string& name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

// The bytes of a file, as they are; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// The lines of a text, without their line feeds.
std::vector<std::string> lines_of(const std::string& text);

// A machine loaded from a command file and a tape file with these contents.
TuringMashine loaded_machine(std::string_view src, std::string_view input);
