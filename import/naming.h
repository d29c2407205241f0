// The letters and the state names of an imported machine: the foreign machine's own where this
// program can spell them, others where it cannot, each change said once.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "import/foreign_machine.h"

namespace foreign {

// Every generated state's name holds this, and no state of the foreign machine's does here.
inline constexpr char kGeneratedMark = '~';

// The symbols of the machine, its input and its tapes' symbols; a space in the input stands for
// the blank.
Alphabet alphabet_of(const Machine& machine, std::vector<std::string>& notes);

// The foreign states, the start first, each with its name here (the start's is "00").
struct StateNames {
  std::vector<std::string> states;           // in the order the file names them, the start first
  std::map<std::string, std::string> names;  // foreign name -> name here
};
StateNames state_names(const Machine& machine, std::vector<std::string>& notes);

// A letter as part of a generated state's name: itself where it is a letter, a digit or "_", else
// its code in hexadecimal ("x2c" for a comma).
std::string letter_tag(char letter);

}  // namespace foreign
