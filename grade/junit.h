// turing-grade's results as JUnit XML (--format junit), which CI systems and course tools read: a
// testsuite a machine, a testcase a case, whose classname is the student and whose name is the
// case, as they key a test by the two. A failing case has a failure, its message what it expected
// and got and its type the run's outcome, its text why; a machine that did not run has an error
// for each case. turing-grade counts steps, not seconds: every time is 0.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grade/cases.h"
#include "grade/verdicts.h"

namespace grade {

class Junit {
 public:
  // Throws UsageError where this build has no XML writer: to be asked before the machines are
  // loaded.
  static void check();

  Junit();
  ~Junit();
  Junit(const Junit&) = delete;
  Junit& operator=(const Junit&) = delete;

  // One machine's testsuite, its testcases named for that student.
  void add(const GradedMachine& graded, const std::vector<Case>& cases, const std::string& student);
  // The whole document, once every machine is added.
  void finish(const std::function<void(std::string_view)>& write) const;

 private:
  class Document;
  std::unique_ptr<Document> document_;
};

}  // namespace grade
