// The one walk over the commands that every pass uses: it numbers them, splits each once, and ends
// the program on a termination signal now and then, so that no long pass can forget to.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "console/output.h"
#include "machine/command_list.h"
#include "machine/fields.h"

// A command as a pass sees it.
struct Command {
  std::size_t position;  // among the commands, from 0
  std::string_view text;
  fields::Split split;

  std::string_view state() const { return split.fields[fields::kState]; }
  std::string_view read_letter() const { return split.fields[fields::kReadLetter]; }
  std::string_view write_letter() const { return split.fields[fields::kWriteLetter]; }
  std::string_view next_state() const { return split.fields[fields::kNextState]; }
};

// Calls visit with every command in order, split into its first `wanted` fields. A visit that
// gives a bool ends the walk with false. Signals are checked by the bytes walked over, so that a
// pass over huge names ends as soon.
template <std::size_t wanted = 4, typename Visit>
void for_each_command(const CommandList& commands, Visit visit) {
  console::SignalChecks checks;
  std::size_t position = 0;
  for (const std::string_view text : commands) {
    checks.passed(text.size());
    const Command command{position, text, fields::split(text, wanted)};
    if constexpr (std::is_same_v<std::invoke_result_t<Visit, const Command&>, bool>) {
      if (!visit(command)) return;
    } else {
      visit(command);
    }
    ++position;
  }
}
