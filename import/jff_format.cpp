// The XML (.jff) files of a desktop automata tool, read with pugixml: a structure of type turing
// whose automaton holds states (id, name, initial, final) and transitions (from, to, read, write,
// move). Every rule of the format is checked here, at its line, and what this program cannot run
// (several tapes, building blocks, nondeterminism) is refused.
#include <algorithm>
#include <cstddef>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "diagnostics/quoting.h"
#include "import/foreign_machine.h"
#include "import/formats.h"
#include "import/reading.h"

namespace foreign {
namespace {

// The blank, which an empty <read> or <write> stands for. An element that holds only blanks is
// empty to the parser, so no symbol of the file is a space.
constexpr char kBlank = ' ';

// Why a file of several tapes, or of building blocks, is refused.
constexpr std::string_view kOneTape = "only machines of one tape can be imported";
constexpr std::string_view kPlain = "only machines of plain states and transitions can be imported";

// The file's text, to tell the line of an offset into it.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  std::size_t at(std::ptrdiff_t offset) const {
    if (offset < 0) return 0;
    const std::string_view before = text_.substr(0, static_cast<std::size_t>(offset));
    return static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
  }
  std::size_t of(const pugi::xml_node& node) const { return at(node.offset_debug()); }

 private:
  std::string_view text_;
};

// A state of the file: its name in the machine, and its line.
struct State {
  std::string name;
  std::size_t line;  // cppcheck-suppress unusedStructMember ; told when a second state has its id
};

std::string text_of(const pugi::xml_node& node) { return node.text().get(); }

// A tape that is not the first, on an element of a transition.
bool on_another_tape(const pugi::xml_node& node) {
  const pugi::xml_attribute tape = node.attribute("tape");
  return !tape.empty() && std::string_view(tape.value()) != "1";
}

class Reader {
 public:
  explicit Reader(std::string_view text) : lines_(text) {}

  Machine read(const pugi::xml_document& document) {
    const pugi::xml_node automaton = check_structure(document);
    if (const pugi::xml_node block = automaton.child("block")) {
      fail(block, "a building block: " + std::string(kPlain));
    }
    read_states(automaton);
    for (const pugi::xml_node transition : automaton.children("transition")) {
      read_transition(transition);
    }
    return std::move(machine_);
  }

 private:
  [[noreturn]] void fail(const pugi::xml_node& node, const std::string& what) const {
    throw FormatError(lines_.of(node), what);
  }

  pugi::xml_node check_structure(const pugi::xml_document& document) const {
    const pugi::xml_node structure = document.child("structure");
    if (!structure) throw FormatError(0, "the file has no <structure> element: it is no .jff file");
    const pugi::xml_node type = structure.child("type");
    const std::string kind = text_of(type);
    if (kind == "turingbb") {
      fail(type, "a machine of building blocks: " + std::string(kPlain));
    }
    if (kind != "turing") {
      fail(type.empty() ? structure : type,
           "the file holds " +
               (kind.empty() ? std::string("no <type>")
                             : "an automaton of type " + in_quotes(kind)) +
               ", not a Turing machine (<type>turing</type>)");
    }
    const pugi::xml_node tapes = structure.child("tapes");
    if (!tapes.empty() && text_of(tapes) != "1") {
      fail(tapes, "a machine of " + text_of(tapes) + " tapes: " + std::string(kOneTape));
    }
    const pugi::xml_node automaton = structure.child("automaton");
    if (!automaton) fail(structure, "the structure has no <automaton>");
    return automaton;
  }

  std::string attribute(const pugi::xml_node& node, const char* name) const {
    const pugi::xml_attribute value = node.attribute(name);
    if (!value) fail(node, std::string("a <") + node.name() + "> without " + name + "=\"...\"");
    return value.value();
  }

  // Each state's name is its name in the file, where no other state has it; else its id too.
  void read_states(const pugi::xml_node& automaton) {
    std::map<std::string, std::size_t> names;
    for (const pugi::xml_node state : automaton.children("state"))
      ++names[state.attribute("name").value()];
    std::set<std::string> taken;
    std::string initial_id;
    for (const pugi::xml_node state : automaton.children("state")) {
      const std::string id = attribute(state, "id");
      std::string name = state.attribute("name").value();
      if (name.empty() || names[name] > 1) name += "(" + id + ")";
      while (!taken.insert(name).second) name += "'";
      const auto [first, fresh] = states_.emplace(id, State{name, lines_.of(state)});
      if (!fresh) {
        fail(state, "a second state with the id " + in_quotes(id) + " (the first is on line " +
                        std::to_string(first->second.line) + ")");
      }
      if (!state.child("initial").empty()) {
        if (!machine_.start.empty()) {
          fail(state, "a second initial state (the first is on line " +
                          std::to_string(states_.at(initial_id).line) + "): a machine has one");
        }
        machine_.start = name;
        initial_id = id;
      }
      if (!state.child("final").empty()) machine_.halting_states.push_back(HaltingState{name});
    }
    if (machine_.start.empty()) throw FormatError(0, "the machine has no initial state");
  }

  const State& state_at(const pugi::xml_node& transition, const char* end) const {
    const pugi::xml_node node = transition.child(end);
    if (!node) fail(transition, std::string("a transition without <") + end + ">");
    const auto found = states_.find(text_of(node));
    if (found == states_.end()) fail(node, "no state has the id " + in_quotes(text_of(node)));
    return found->second;
  }

  // A symbol of a transition; an empty element stands for the blank.
  char symbol(const pugi::xml_node& node, std::string_view what) const {
    const std::string text = text_of(node);
    if (text.empty()) return kBlank;
    return one_symbol(text, what, lines_.of(node));
  }

  Move move(const pugi::xml_node& transition) const {
    const pugi::xml_node node = transition.child("move");
    if (!node) fail(transition, "a transition without <move>");
    const std::string text = text_of(node);
    if (text == "L") return Move::kLeft;
    if (text == "R") return Move::kRight;
    if (text == "S") return Move::kStay;
    fail(node, in_quotes(text) + " is not a direction: a move is L, R or S");
  }

  void read_transition(const pugi::xml_node& transition) {
    for (const pugi::xml_node part : transition.children()) {
      if (on_another_tape(part)) {
        fail(part, "a transition on tape " + std::string(part.attribute("tape").value()) + ": " +
                       std::string(kOneTape));
      }
    }
    Rule rule;
    rule.state = state_at(transition, "from").name;
    rule.line = lines_.of(transition);
    rule.next = state_at(transition, "to").name;
    rule.read = symbol(transition.child("read"), "symbol read");
    rule.write = symbol(transition.child("write"), "symbol written");
    rule.move = move(transition);
    const auto [first, fresh] = reads_.emplace(std::pair{rule.state, *rule.read}, rule.line);
    if (!fresh) {
      fail(transition, "a second transition from " + in_quotes(rule.state) + " reading " +
                           (*rule.read == kBlank ? std::string("the blank")
                                                 : in_quotes(std::string(1, *rule.read))) +
                           " (the first is on line " + std::to_string(first->second) +
                           "): a nondeterministic machine cannot be imported");
    }
    machine_.rules.push_back(std::move(rule));
  }

  Lines lines_;
  Machine machine_ = [] {
    Machine machine;
    machine.blank = kBlank;
    return machine;
  }();
  std::map<std::string, State> states_;                        // by id
  std::map<std::pair<std::string, char>, std::size_t> reads_;  // each rule's line
};

}  // namespace

Machine read_jff(std::string_view text) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
  if (!parsed) {
    throw FormatError(Lines(text).at(parsed.offset),
                      std::string("not XML: ") + parsed.description());
  }
  return Reader(text).read(document);
}

}  // namespace foreign
