// JUnit XML where turing-grade is built without pugixml, as for Windows: none.
#include "grade/cases.h"
#include "grade/junit.h"

namespace grade {

class Junit::Document {};

void Junit::check() {
  throw UsageError(
      "this build of turing-grade has no XML writer, so no --format junit; --format tap is read by "
      "CI systems too");
}

Junit::Junit() = default;
Junit::~Junit() = default;

void Junit::add(const GradedMachine& /*graded*/, const std::vector<Case>& /*cases*/,
                const std::string& /*student*/) {}

void Junit::finish(const std::function<void(std::string_view)>& /*write*/) const {}

}  // namespace grade
