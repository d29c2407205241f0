// The checks before the run, for commands that are well formed but almost certainly not what their
// author meant, and the explanation of an undefined transition: notes on standard error that name
// the lines. The transition index answers every question about which command a step would carry
// out.
#pragma once

#include <string_view>

#include "machine/command_list.h"
#include "machine/transition_index.h"

// Commands that are never used, since an earlier one has the same state and read letter; commands
// that are carried out, do not halt, and go on to a state without commands (and which state with
// commands has a name that looks alike).
void warn_about_commands(const CommandList& commands, const TransitionIndex& index,
                         std::string_view src_file);

// Why no command applies to the state (its id in the index, kNoState for a start state that no
// command names, and its name) and the letter: the state has no commands at all, or which letters
// it has commands for; which look-alike state has what it lacks; and where the letter looks like a
// move or a halt written as a letter, which command writes it.
void explain_undefined_transition(const CommandList& commands, const TransitionIndex& index,
                                  TransitionIndex::Id id, std::string_view state, char letter,
                                  std::string_view src_file);
