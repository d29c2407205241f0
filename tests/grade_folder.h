// A scratch folder of machines for turing-grade's end-to-end tests to grade.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/program.h"
#include "tests/scratch.h"

class GradeFolderTest : public testing::Test {
 protected:
  // A folder holding src.txt with these commands, and input.txt with that tape where one is given.
  void machine(const std::string& name, const std::string& commands,
               const std::optional<std::string>& tape = std::nullopt) const {
    std::filesystem::create_directories(dir_.path() / name);
    dir_.write(name + "/src.txt", commands);
    if (tape) dir_.write(name + "/input.txt", *tape + "\n");
  }
  ProgramRun grade(const std::vector<std::string>& arguments) const {
    return run_grade(dir_.path(), arguments);
  }
  const ScratchDir& dir() const { return dir_; }

 private:
  const ScratchDir dir_;
};
