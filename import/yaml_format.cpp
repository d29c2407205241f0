// The YAML format of a web simulator, read with yaml-cpp: the keys input, blank, start state and
// table, where the table maps each state to the actions of its symbols. Every rule of the format is
// checked here, at its line.
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/quoting.h"
#include "import/foreign_machine.h"
#include "import/formats.h"
#include "import/reading.h"

namespace foreign {
namespace {

const char* const kKeys = "input, blank, start state and table";

// yaml-cpp counts lines from 0, and gives -1 for a place that is not in the text.
std::size_t line_at(const YAML::Mark& mark) {
  return mark.line < 0 ? 0 : static_cast<std::size_t>(mark.line) + 1;
}
std::size_t line_of(const YAML::Node& node) { return line_at(node.Mark()); }

[[noreturn]] void fail(const YAML::Node& node, const std::string& what) {
  throw FormatError(line_of(node), what);
}

// A value, and the line of its key where it is empty: an empty value has no place of its own.
struct Entry {
  YAML::Node key;
  YAML::Node value;
};
std::size_t line_of(const Entry& entry) {
  return line_of(entry.value.IsNull() ? entry.key : entry.value);
}

std::string scalar(const YAML::Node& node, const std::string& what, std::size_t line) {
  if (node.IsNull()) throw FormatError(line, "the " + what + " is empty");
  if (!node.IsScalar()) {
    throw FormatError(line, "the " + what + " must be a plain value, not a list or a map");
  }
  return node.Scalar();
}
std::string scalar(const YAML::Node& node, const std::string& what) {
  return scalar(node, what, line_of(node));
}
std::string scalar(const Entry& entry, const std::string& what) {
  return scalar(entry.value, what, line_of(entry));
}

char symbol(const YAML::Node& node, std::string_view what) {
  return one_symbol(scalar(node, std::string(what)), what, line_of(node));
}
char symbol(const Entry& entry, std::string_view what) {
  return one_symbol(scalar(entry, std::string(what)), what, line_of(entry));
}

// The symbols that a key of a state's entries stands for: one, or a list of them.
std::vector<YAML::Node> symbols_of(const YAML::Node& key) {
  if (!key.IsSequence()) return {key};
  if (key.size() == 0) fail(key, "an empty list of symbols: list at least one");
  return {key.begin(), key.end()};
}

Move direction(const std::string& text, const YAML::Node& at) {
  if (text == "L") return Move::kLeft;
  if (text == "R") return Move::kRight;
  fail(at, in_quotes(text) + " is not a direction: this format moves L or R (it has no stay move)");
}

// An action: L or R alone (a move in the same state), or a map with an optional write and one of
// L and R, whose value is the next state (none: the same state).
void read_action(const Entry& entry, Rule& rule) {
  const YAML::Node& action = entry.value;
  if (action.IsNull()) {
    fail(entry.key, "a symbol without an action: give L, R or a map such as {write: 1, L: next}");
  }
  if (action.IsScalar()) {
    rule.move = direction(action.Scalar(), action);
    return;
  }
  if (!action.IsMap()) fail(action, "an action is L, R or a map such as {write: 1, L: next}");
  bool moves = false;
  for (const auto& part : action) {
    const std::string key = scalar(part.first, "key of an action");
    if (key == "write") {
      if (rule.write) fail(part.first, "two writes in one action");
      rule.write = symbol(Entry{part.first, part.second}, "symbol written");
      continue;
    }
    if (key != "L" && key != "R") {
      fail(part.first, in_quotes(key) +
                           " is not a direction: this format moves L or R (it has "
                           "no stay move), and an action's keys are write, L and R");
    }
    if (moves) fail(part.first, "two moves in one action: an action moves L or R, once");
    moves = true;
    rule.move = direction(key, part.first);
    if (!part.second.IsNull()) rule.next = scalar(part.second, "next state");
  }
  if (!moves) fail(action, "an action without a move: this format moves L or R at every step");
}

// The rules of one state, in the file's order; two for one symbol are refused.
void read_state(const std::string& state, const YAML::Node& entries, Machine& machine) {
  std::map<char, std::size_t> lines;  // the line of each symbol's rule
  for (const auto& entry : entries) {
    for (const YAML::Node& node : symbols_of(entry.first)) {
      Rule rule;
      rule.state = state;
      rule.read = symbol(node, "symbol read");
      rule.line = line_of(node);
      const auto [first, fresh] = lines.emplace(*rule.read, rule.line);
      if (!fresh) {
        fail(node, "a second rule for the state " + in_quotes(state) + " and the symbol " +
                       in_quotes(std::string(1, *rule.read)) + " (the first is on line " +
                       std::to_string(first->second) +
                       "): this format has one rule for each state and symbol");
      }
      read_action({node, entry.second}, rule);
      machine.rules.push_back(std::move(rule));
    }
  }
}

struct TopLevel {
  std::optional<Entry> input, blank, start, table;
};

TopLevel top_level(const YAML::Node& root) {
  if (!root.IsMap()) {
    throw FormatError(line_of(root),
                      std::string("the file is not a YAML map with the keys ") + kKeys);
  }
  TopLevel top;
  for (const auto& entry : root) {
    const std::string key = scalar(entry.first, "key");
    std::optional<Entry>* const slot = key == "input"         ? &top.input
                                       : key == "blank"       ? &top.blank
                                       : key == "start state" ? &top.start
                                       : key == "table"       ? &top.table
                                                              : nullptr;
    if (slot == nullptr) {
      fail(entry.first, "the key " + in_quotes(key) + " is not of this format, whose keys are " +
                            std::string(kKeys));
    }
    if (*slot) fail(entry.first, "the key " + in_quotes(key) + " is given twice");
    slot->emplace(Entry{entry.first, entry.second});
  }
  for (const auto& [node, key] :
       {std::pair{&top.blank, "blank"}, std::pair{&top.start, "start state"},
        std::pair{&top.table, "table"}}) {
    if (!*node) throw FormatError(0, "the file has no " + in_quotes(std::string(key) + ":"));
  }
  return top;
}

// Every state that a rule enters, and the start, must be in the table.
void check_states_known(const Machine& machine, const std::map<std::string, std::size_t>& states,
                        std::size_t start_line) {
  if (!states.contains(machine.start)) {
    throw FormatError(start_line,
                      "the start state " + in_quotes(machine.start) + " is not in the table");
  }
  const auto unknown =
      std::find_if(machine.rules.begin(), machine.rules.end(),
                   [&](const Rule& rule) { return rule.next && !states.contains(*rule.next); });
  if (unknown != machine.rules.end()) {
    throw FormatError(unknown->line,
                      "the state " + in_quotes(*unknown->next) + " is not in the table");
  }
}

Machine machine_of(const YAML::Node& root) {
  const TopLevel top = top_level(root);
  Machine machine;
  machine.blank = symbol(*top.blank, "blank");
  machine.start = scalar(*top.start, "start state");
  if (top.input && !top.input->value.IsNull()) machine.input = scalar(top.input->value, "input");
  if (!top.table->value.IsMap()) {
    throw FormatError(line_of(*top.table), "the table must map each state to its symbols' actions");
  }
  std::map<std::string, std::size_t> states;  // each state's line
  for (const auto& entry : top.table->value) {
    const std::string state = scalar(entry.first, "state");
    const auto [first, fresh] = states.emplace(state, line_of(entry.first));
    if (!fresh) {
      fail(entry.first, "the state " + in_quotes(state) + " is in the table twice (first on line " +
                            std::to_string(first->second) + ")");
    }
    const YAML::Node& entries = entry.second;
    if (entries.IsNull() || (entries.IsMap() && entries.size() == 0)) {
      machine.halting_states.push_back(HaltingState{state});
      continue;
    }
    if (!entries.IsMap()) {
      fail(entries, "the state " + in_quotes(state) + " must map its symbols to actions");
    }
    read_state(state, entries, machine);
  }
  check_states_known(machine, states, line_of(*top.start));
  return machine;
}

YAML::Node parsed(std::string_view text) {
  try {
    return YAML::Load(std::string(text));
  } catch (const YAML::Exception& error) {
    throw FormatError(line_at(error.mark), "not YAML: " + error.msg);
  }
}

}  // namespace

Machine read_yaml(std::string_view text) { return machine_of(parsed(text)); }

}  // namespace foreign
