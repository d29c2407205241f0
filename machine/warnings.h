// Warnings about commands that are well formed but almost certainly not what their author meant,
// and the explanation of an undefined transition: notes on standard error that name the lines.
#pragma once

#include <string_view>

#include "machine/command_list.h"
#include "machine/transition_index.h"

// Commands that can never be used, since an earlier one has the same state and read letter; next
// states that no command has, while a state differs from them only by blanks.
void warn_about_commands(const CommandList& commands, const TransitionIndex& index,
                         std::string_view src_file);

// Why no command applies: the state has no commands at all (and which name, differing only by
// blanks, does), or which letters it has commands for, and which look-alike state has one for this
// letter; and where the letter looks like a move or a halt written as a letter, which command
// writes it.
void explain_undefined_transition(const CommandList& commands, const TransitionIndex& index,
                                  std::string_view state, char letter, std::string_view src_file);

// The command of that state and read letter moved left from cell 0, where the head stays.
void explain_left_end(const CommandList& commands, std::string_view state, char letter,
                      std::string_view src_file);
