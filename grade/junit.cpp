// JUnit XML, written with pugixml.
#include "grade/junit.h"

#include <cstddef>
#include <pugixml.hpp>

#include "diagnostics/quoting.h"
#include "grade/hidden.h"
#include "grade/wording.h"

namespace grade {

namespace {

// Lines of text, each on one line: no byte that XML cannot hold.
std::string text_of(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text.append(text.empty() ? "" : "\n").append(on_one_line(line));
  return text;
}

// Hands the document to write as pugixml prints it.
class Writer : public pugi::xml_writer {
 public:
  // Only a reference to the callback is kept, so the function has to outlive the Writer.
  // Document::finish keeps to this by making the Writer on its own stack.
  explicit Writer(const std::function<void(std::string_view)>& write) : write_(write) {}
  // One document may arrive in several pieces, and each is passed on before this returns.
  void write(const void* data, std::size_t size) override {
    write_({static_cast<const char*>(data), size});
  }

 private:
  const std::function<void(std::string_view)>& write_;
};

}  // namespace

// Builds the whole tree in memory and writes nothing before finish. Each add appends one testsuite
// and adds its counts to the totals, which the root element can carry only once the last machine
// is known.
class Junit::Document {
 public:
  // Relies on document_ being declared before suites_: members are initialized in that order, and
  // the root is made inside the document.
  Document() : suites_(document_.append_child("testsuites")) {}

  void add(const GradedMachine& graded, const std::vector<Case>& cases,
           const std::string& student) {
    const PreparedMachine& machine = *graded.machine;
    pugi::xml_node suite = suites_.append_child("testsuite");
    suite.append_attribute("name") = on_one_line(machine.name()).c_str();
    // A machine that did not run counts all its runs as errors and none as failures. With 5 runs
    // and 3 passes there are 2 failures and 0 errors; if not run, 0 failures and 5 errors.
    const std::size_t failures = machine.not_run() ? 0 : graded.runs.size() - graded.passes();
    const std::size_t errors = machine.not_run() ? graded.runs.size() : 0;
    suite.append_attribute("tests") = graded.runs.size();
    suite.append_attribute("failures") = failures;
    suite.append_attribute("errors") = errors;
    suite.append_attribute("skipped") = 0;
    suite.append_attribute("time") = 0;
    for (std::size_t run = 0; run < graded.runs.size(); ++run) {
      const GradedRun& each = graded.runs[run];
      const Case* expected = case_of(cases, run);
      pugi::xml_node test = suite.append_child("testcase");
      test.append_attribute("classname") = on_one_line(student).c_str();
      // The temporary string lives until the end of the statement, which is long enough because
      // pugixml copies the value.
      test.append_attribute("name") =
          (expected == nullptr ? std::string("the machine's own input.txt")
                               : case_name(run, *expected))
              .c_str();
      test.append_attribute("time") = 0;
      if (machine.not_run()) {
        pugi::xml_node error = test.append_child("error");
        error.append_attribute("message") = on_one_line(not_run(machine)).c_str();
        error.append_attribute("type") = std::string(word_of(*machine.not_run())).c_str();
        continue;
      }
      if (each.passed) continue;
      pugi::xml_node failed = test.append_child("failure");
      const std::string message = expected == nullptr ? ending_and_head(each.result)
                                                      : expected_and_got(*expected, each.result);
      failed.append_attribute("message") = on_one_line(message).c_str();
      failed.append_attribute("type") = std::string(word_of(each.result.outcome)).c_str();
      failed.text() = text_of(why(each)).c_str();
    }
    tests_ += graded.runs.size();
    failures_ += failures;
    errors_ += errors;
  }

  // To be called once, after the last add: a second call would append the total attributes to the
  // root again.
  void finish(const std::function<void(std::string_view)>& write) {
    suites_.append_attribute("tests") = tests_;
    suites_.append_attribute("failures") = failures_;
    suites_.append_attribute("errors") = errors_;
    suites_.append_attribute("time") = 0;
    Writer writer(write);
    document_.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
  }

 private:
  pugi::xml_document document_;
  pugi::xml_node suites_;
  std::size_t tests_ = 0;
  std::size_t failures_ = 0;
  std::size_t errors_ = 0;
};

void Junit::check() {}

Junit::Junit() : document_(std::make_unique<Document>()) {}

// Defined here, where Document is complete, because the unique_ptr's deleter needs the full type.
Junit::~Junit() = default;

void Junit::add(const GradedMachine& graded, const std::vector<Case>& cases,
                const std::string& student) {
  document_->add(graded, cases, student);
}

// Can be const although the tree changes, since a const unique_ptr does not make what it points to
// const.
void Junit::finish(const std::function<void(std::string_view)>& write) const {
  document_->finish(write);
}

}  // namespace grade
