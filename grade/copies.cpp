// The canonical form of a machine's commands, and the machines of a class that share one.
#include "grade/copies.h"

#include <cassert>
#include <map>
#include <unordered_map>
#include <utility>

#include "diagnostics/quoting.h"
#include "machine/command_walk.h"
#include "machine/fields.h"

namespace grade {

namespace {

// What a command does, its next state's name trimmed.
struct Move {
  // cppcheck-suppress unusedStructMember ; read through a structured binding it does not follow
  char action;
  // cppcheck-suppress unusedStructMember ; likewise
  std::string_view next;
};
// By state, trimmed, and read letter: the first command, which a scan carries out. Ordered, so
// that the commands come out the same whatever their order in the file.
using Table = std::map<std::string_view, std::map<unsigned char, Move>>;

Table table_of(const CommandList& commands) {
  Table table;
  for_each_command(commands, [&table](const Command& command) {
    assert(command.read_letter().size() == 1 && command.write_letter().size() == 1);
    table[fields::trimmed(command.state())].try_emplace(
        static_cast<unsigned char>(command.read_letter().front()),
        Move{command.write_letter().front(), fields::trimmed(command.next_state())});
  });
  return table;
}

// A name with its length in front, so that no name runs into what follows it.
void add_name(std::string& form, std::string_view name) {
  form.append(std::to_string(name.size())).append(":").append(name);
}

}  // namespace

std::string canonical_form(const CommandList& commands) {
  Table table = table_of(commands);
  std::unordered_map<std::string_view, std::size_t> numbers;
  std::vector<std::string_view> reached;
  const auto number = [&numbers, &reached](std::string_view name) {
    const auto [at, added] = numbers.try_emplace(name, reached.size());
    if (added) reached.push_back(name);
    return at->second;
  };
  number(fields::kStartState);
  // Each state as a count of its commands, then each as its read letter, its action and the
  // number of its next state.
  std::string form;
  // Numbering a state puts it at the end of the walk, which goes on until it reaches no new one.
  for (std::size_t walked = 0; walked < reached.size();) {
    const auto found = table.find(reached[walked++]);
    if (found == table.end()) {
      form.append("S0:");
      continue;
    }
    form.append("S").append(std::to_string(found->second.size())).append(":");
    for (const auto& [letter, move] : found->second) {
      form.push_back(static_cast<char>(letter));
      form.push_back(move.action);
      form.append(std::to_string(number(move.next))).append(";");
    }
    table.erase(found);
  }
  form.append("U");
  for (const auto& [state, letters] : table) {
    for (const auto& [letter, move] : letters) {
      add_name(form, state);
      form.push_back(static_cast<char>(letter));
      form.push_back(move.action);
      add_name(form, move.next);
    }
  }
  return form;
}

CopyGroups copies_among(const std::deque<PreparedMachine>& machines) {
  std::unordered_map<std::string, std::size_t> group_of_form;
  CopyGroups groups;
  for (const PreparedMachine& machine : machines) {
    // Machines with nothing to copy are no copies of each other.
    if (machine.not_run() || machine.commands().empty()) continue;
    const auto [at, added] =
        group_of_form.try_emplace(canonical_form(machine.commands()), groups.size());
    if (added) groups.emplace_back();
    groups[at->second].push_back(machine.name());
  }
  std::erase_if(groups, [](const std::vector<std::string>& group) { return group.size() < 2; });
  return groups;
}

std::string copies_line(const std::vector<std::string>& group) {
  std::string line;
  for (const std::string& name : group) {
    if (!line.empty()) line.append(", ");
    line.append(on_one_line(name));
  }
  return line + ": the same machine";
}

}  // namespace grade
