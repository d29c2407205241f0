// The YAML and .jff readers, each into the foreign machine, written out in full, and the guess of
// these two formats from a file's name and text.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "import/foreign_machine.h"
#include "import/formats.h"

namespace {

using foreign::Move;

// What a rule should hold, with the letter read always given, so a wildcard rule never matches. An
// empty write keeps the letter, and an empty next keeps the state.
struct ExpectedRule {
  const char* state;
  char read;
  std::optional<char> write;
  Move move;
  std::optional<std::string> next;
  std::size_t line;
};

// Compares the rules one by one in the order the reader made them, with n in the message to tell
// which one differs. No rule may be a halting one, so this does not suit rules that halt by
// themselves.
void expect_rules(const foreign::Machine& machine, const std::vector<ExpectedRule>& expected) {
  // A wrong count ends this function before the loop could index past the shorter list; the test
  // that called it still goes on to its own checks.
  ASSERT_EQ(machine.rules.size(), expected.size());
  for (std::size_t n = 0; n < expected.size(); ++n) {
    const foreign::Rule& rule = machine.rules[n];
    EXPECT_EQ(rule.state, expected[n].state) << n;
    EXPECT_EQ(rule.read, expected[n].read) << n;
    EXPECT_EQ(rule.write, expected[n].write) << n;
    EXPECT_EQ(rule.move, expected[n].move) << n;
    EXPECT_EQ(rule.next, expected[n].next) << n;
    EXPECT_EQ(rule.line, expected[n].line) << n;
    EXPECT_FALSE(rule.halts) << n;
  }
}

// A list of symbols is a rule for each; L alone keeps the state; an empty L: too; a state without
// entries halts, accepting.
TEST(ImportYamlTest, TheTableBecomesARuleForEachStateAndSymbol) {
  const foreign::Machine machine = foreign::read_yaml(
      "input: '10'\n"
      "blank: '_'\n"
      "start state: right\n"
      "table:\n"
      "  right:\n"
      "    [1, 0]: R\n"
      "    _: {write: x, L}\n"
      "    x:\n"
      "      L: done\n"
      "  done: {}\n"
      "  end:\n");
  expect_rules(machine, {
                            {"right", '1', std::nullopt, Move::kRight, std::nullopt, 6},
                            {"right", '0', std::nullopt, Move::kRight, std::nullopt, 6},
                            {"right", '_', 'x', Move::kLeft, std::nullopt, 7},
                            {"right", 'x', std::nullopt, Move::kLeft, "done", 8},
                        });
  EXPECT_EQ(machine.start, "right");
  EXPECT_EQ(machine.blank, '_');
  EXPECT_EQ(machine.input, "10");
  // Both spellings of a state without entries count: "done" has an empty map and "end" has no
  // value at all.
  ASSERT_EQ(machine.halting_states.size(), 2U);
  EXPECT_EQ(machine.halting_states[0].name, "done");
  EXPECT_EQ(machine.halting_states[1].name, "end");
  EXPECT_TRUE(machine.halting_states[0].accepts && machine.halting_states[1].accepts);
  EXPECT_TRUE(machine.accepting_states.empty());
}

// No input is told apart from an empty one: without the key the field stays unset. The quoted
// space is a letter like others, both as the blank and as a key of the table.
TEST(ImportYamlTest, AFileWithoutInputHasNoTape) {
  const foreign::Machine machine =
      foreign::read_yaml("blank: ' '\nstart state: a\ntable:\n  a:\n    ' ': {write: '1', R: a}\n");
  EXPECT_EQ(machine.input, std::nullopt);
  EXPECT_EQ(machine.blank, ' ');
  // Here the move names its target, so next is "a" even though that is the state itself; a bare R
  // would leave it empty.
  expect_rules(machine, {{"a", ' ', '1', Move::kRight, "a", 5}});
}

// An empty <read> or <write> is the blank, a space; a final state halts; two states of one name
// are told apart by their ids.
TEST(ImportJffTest, StatesAndTransitionsBecomeRules) {
  const foreign::Machine machine = foreign::read_jff(
      "<?xml version=\"1.0\"?>\n"
      "<structure>\n"
      "  <type>turing</type>\n"
      "  <automaton>\n"
      "    <state id=\"0\" name=\"q\"><initial/></state>\n"
      "    <state id=\"1\" name=\"q\"/>\n"
      "    <state id=\"2\" name=\"end\"><final/></state>\n"
      "    <transition><from>0</from><to>1</to><read/><write>a</write><move>R</move>"
      "</transition>\n"
      "    <transition>\n"
      "      <from>1</from><to>2</to><read>b</read><write></write><move>S</move>\n"
      "    </transition>\n"
      "    <transition><from>1</from><to>0</to><read>a</read><write>a</write><move>L</move>"
      "</transition>\n"
      "  </automaton>\n"
      "</structure>\n");
  expect_rules(machine, {
                            {"q(0)", ' ', 'a', Move::kRight, "q(1)", 8},
                            {"q(1)", 'b', ' ', Move::kStay, "end", 9},
                            {"q(1)", 'a', 'a', Move::kLeft, "q(0)", 12},
                        });
  EXPECT_EQ(machine.start, "q(0)");
  EXPECT_EQ(machine.blank, ' ');
  // The file describes a machine without a tape, so the input stays unset.
  EXPECT_EQ(machine.input, std::nullopt);
  ASSERT_EQ(machine.halting_states.size(), 1U);
  EXPECT_EQ(machine.halting_states[0].name, "end");
  EXPECT_TRUE(machine.halting_states[0].accepts);
}

// An ending that belongs to a format settles it, whatever the text holds: m.yaml is YAML though
// its text is a five-field rule, and m.yml though it is empty. With .txt the text decides.
TEST(ImportYamlJffTest, TheFormatIsGuessedFromTheNameThenTheText) {
  struct Case {
    const char* file;
    const char* text;
    const char* format;
  };
  // The last cases are near misses. A text that begins with "<" is not yet XML, as "<" can be the
  // state of a five-field rule, and "yaml" in the name counts only as its ending. Comments or
  // blank space in front do not hide the YAML keys or the XML start.
  for (const Case& c : {
           Case{"m.yaml", "0 1 1 r 0\n", "yaml"},
           Case{"m.yml", "", "yaml"},
           Case{"m.jff", "table:\n", "jff"},
           Case{"m.xml", "", "jff"},
           Case{"m.txt", "# a machine\nblank: ' '\ntable:\n", "yaml"},
           Case{"m.txt", "start state: a\n", "yaml"},
           Case{"m.txt", "\n  <?xml version='1.0'?><structure/>", "jff"},
           Case{"m.txt", "<structure>", "jff"},
           Case{"m.txt", "< 1 1 r halt\n", "five-field"},
           Case{"yaml.txt", "0 1 1 r 0\n", "five-field"},
       }) {
    EXPECT_EQ(foreign::guessed_format(c.file, c.text).name, c.format) << c.file << " " << c.text;
  }
}

}  // namespace
