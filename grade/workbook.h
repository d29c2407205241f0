// turing-grade's results as a workbook for a spreadsheet (--format xlsx): a sheet of the runs in
// the columns of the comma-separated rows, and a sheet of the machines as the gradebook has them.
// Names, tapes and reasons are text cells, so that nothing is taken for a number or worked out as a
// formula; the counts are number cells.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "grade/values.h"

namespace grade {

// The most runs a sheet holds: a spreadsheet's 1,048,576 rows, less the header.
inline constexpr std::size_t kMostWorkbookRuns = 1'048'575;

// The most bytes of a cell: a spreadsheet's 32,767 characters, which no UTF-8 text of as many
// bytes exceeds. A longer text is cut after a whole character, and says its length.
inline constexpr std::size_t kMostCellBytes = 32'767;

// A workbook that could not be made, and why.
class WorkbookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Workbook {
 public:
  // Throws UsageError where this build has no workbook writer or where that many runs would not
  // fit a sheet: to be asked before the machines are loaded.
  static void check_room(std::size_t runs);

  // Throws WorkbookError where the workbook cannot be begun.
  Workbook();
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  // One machine's rows.
  void add(const std::vector<RunRow>& runs, const GradebookRow& machine);
  // Makes the workbook, and only once it is whole hands its bytes to write, a piece at a time.
  // Throws WorkbookError where it cannot be made.
  void finish(const std::function<void(std::string_view)>& write);

 private:
  class Book;
  std::unique_ptr<Book> book_;
};

}  // namespace grade
