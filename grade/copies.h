// Copies found in a class: machines that are one machine once what does not change it is set
// aside. A fact for the teacher to look at, never a verdict.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "grade/prepared_machine.h"
#include "machine/command_list.h"

namespace grade {

// The machine's commands in a form that is the same for two machines exactly when they are the
// same but for comments, blanks at the ends of fields, line ends, the order of commands that
// cannot both apply, and the names of states. From the start state, each state reached is
// numbered in the order a walk reaches it (its commands by read letter, each next state numbered
// when first met); a command that an earlier one of its state and letter hides is left out, as
// no run carries it out. Commands of states that the walk never reaches are kept as they are
// written, names trimmed, in sorted order: they are never renamed, so that no two machines that
// differ there are taken for one.
std::string canonical_form(const CommandList& commands);

// Machines by their names, as on the command line.
using CopyGroups = std::vector<std::vector<std::string>>;

// The groups of two or more machines of one canonical form, each in the order of the machines,
// the groups in the order of their first machines. Machines that are not run, or have no
// commands, are in none.
CopyGroups copies_among(const std::deque<PreparedMachine>& machines);

// "ann, ben, jon: the same machine", the names on one line.
std::string copies_line(const std::vector<std::string>& group);

}  // namespace grade
