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
// blanks, does), or which letters it has commands for.
void explain_undefined_transition(const TransitionIndex& index, std::string_view state, char letter,
                                  std::string_view src_file);
