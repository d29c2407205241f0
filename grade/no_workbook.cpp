// The workbook where turing-grade is built without libxlsxwriter, as for Windows: there is none.
#include "grade/cases.h"
#include "grade/workbook.h"

namespace grade {

class Workbook::Book {};

void Workbook::check_room(std::size_t /*runs*/) {
  throw UsageError(
      "this build of turing-grade has no workbook writer, so no --format xlsx; --format csv opens "
      "in a spreadsheet too");
}

Workbook::Workbook() = default;
Workbook::~Workbook() = default;

void Workbook::add(const std::vector<RunRow>& /*runs*/, const GradebookRow& /*machine*/) {}

void Workbook::finish(const std::function<void(std::string_view)>& /*write*/) {}

}  // namespace grade
