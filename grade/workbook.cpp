// The workbook of turing-grade's results, written with libxlsxwriter.
#include "grade/workbook.h"

#include <xlsxwriter.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "diagnostics/quoting.h"
#include "grade/cases.h"
#include "grade/outcome.h"

namespace grade {

namespace {

namespace fs = std::filesystem;

struct Column {
  const char* title;
  double width;
  bool wrapped;  // words for people, which may run over several lines
};

constexpr std::array<Column, 8> kRunColumns{{{"machine", 24, false},
                                             {"case", 6, false},
                                             {"outcome", 10, false},
                                             {"steps", 10, false},
                                             {"head", 8, false},
                                             {"tape", 30, false},
                                             {"verdict", 8, false},
                                             {"reason", 90, true}}};
constexpr std::array<Column, 5> kMachineColumns{{{"machine", 24, false},
                                                 {"passed", 8, false},
                                                 {"cases", 8, false},
                                                 {"first failing case", 60, true},
                                                 {"reason", 90, true}}};

// The text within a cell's bounds: a longer one is cut after a whole character, and says how long
// it was.
std::string within_a_cell(std::string text) {
  if (text.size() <= kMostCellBytes) return text;
  const std::string cut = "... (" + std::to_string(text.size()) + " bytes, cut to fit a cell)";
  std::size_t kept = kMostCellBytes - cut.size();
  while (kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80) --kept;
  text.resize(kept);
  return text + cut;
}

// Lines for people, one a line of the cell, each showing no byte that is not a character.
std::string lines_of(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t at = 0; at < lines.size(); ++at)
    text.append(at > 0 ? "\n" : "").append(on_one_line(lines[at]));
  return text;
}

}  // namespace

struct Workbook::Book {
  fs::path folder;  // of the workbook while it is made, of this process only
  std::string folder_name;
  lxw_workbook* workbook = nullptr;
  lxw_worksheet* runs = nullptr;
  lxw_worksheet* machines = nullptr;
  lxw_format* header = nullptr;
  lxw_format* wrapped = nullptr;
  lxw_row_t next_run = 1;
  lxw_row_t next_machine = 1;
  lxw_error error = LXW_NO_ERROR;  // the first write that failed

  ~Book() {
    if (workbook != nullptr) lxw_workbook_free(workbook);
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }

  void noted(lxw_error result) {
    if (error == LXW_NO_ERROR) error = result;
  }
  void text(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, std::string text,
            lxw_format* format = nullptr) {
    if (text.empty()) return;
    noted(
        worksheet_write_string(sheet, row, column, within_a_cell(std::move(text)).c_str(), format));
  }
  void number(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, std::size_t value) {
    noted(worksheet_write_number(sheet, row, column, static_cast<double>(value), nullptr));
  }

  // The sheet's header, bold and kept in view, and its columns' widths.
  template <std::size_t kColumns>
  lxw_worksheet* sheet(const char* name, const std::array<Column, kColumns>& columns) {
    lxw_worksheet* made = workbook_add_worksheet(workbook, name);
    if (made == nullptr)
      throw WorkbookError("cannot make the workbook: cannot begin its sheet " + std::string(name));
    for (lxw_col_t at = 0; at < kColumns; ++at) {
      noted(worksheet_set_column(made, at, at, columns[at].width,
                                 columns[at].wrapped ? wrapped : nullptr));
      noted(worksheet_write_string(made, 0, at, columns[at].title, header));
    }
    worksheet_freeze_panes(made, 1, 0);
    return made;
  }
};

void Workbook::check_room(std::size_t runs) {
  if (runs > kMostWorkbookRuns)
    throw UsageError("--format xlsx holds at most " + std::to_string(kMostWorkbookRuns) +
                     " runs, a row each, not " + std::to_string(runs) +
                     "; --format csv or tsv holds any number");
}

Workbook::Workbook() : book_(std::make_unique<Book>()) {
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  if (error)
    throw WorkbookError("cannot make the workbook: no folder for temporary files: " +
                        error.message());
  std::string name = (temporary / "turing-grade-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr)
    throw WorkbookError("cannot make the workbook: cannot make a folder in " + temporary.string() +
                        ": " + std::strerror(errno));
  book_->folder = name;
  book_->folder_name = name;
  // Each row goes to a file of the folder once the next is begun, so memory stays small.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = book_->folder_name.data();
  book_->workbook = workbook_new_opt((book_->folder / "results.xlsx").string().c_str(), &options);
  if (book_->workbook == nullptr) throw WorkbookError("cannot make the workbook: out of memory");
  book_->header = workbook_add_format(book_->workbook);
  format_set_bold(book_->header);
  book_->wrapped = workbook_add_format(book_->workbook);
  format_set_text_wrap(book_->wrapped);
  format_set_align(book_->wrapped, LXW_ALIGN_VERTICAL_TOP);
  book_->runs = book_->sheet("runs", kRunColumns);
  book_->machines = book_->sheet("machines", kMachineColumns);
}

Workbook::~Workbook() = default;

void Workbook::add(const std::vector<RunRow>& runs, const GradebookRow& machine) {
  Book& book = *book_;
  for (const RunRow& run : runs) {
    const lxw_row_t row = book.next_run++;
    book.text(book.runs, row, 0, as_field(run.machine));
    book.number(book.runs, row, 1, run.case_number);
    book.text(book.runs, row, 2, std::string(word_of(run.outcome)));
    if (run.result != nullptr) {
      book.number(book.runs, row, 3, run.result->steps);
      book.number(book.runs, row, 4, run.result->head);
      book.text(book.runs, row, 5, as_field(run.result->tape));
    }
    book.text(book.runs, row, 6, std::string(run.verdict));
    book.text(book.runs, row, 7, lines_of(run.reasons), book.wrapped);
  }
  const lxw_row_t row = book.next_machine++;
  book.text(book.machines, row, 0, as_field(machine.machine));
  book.number(book.machines, row, 1, machine.passed);
  book.number(book.machines, row, 2, machine.cases);
  book.text(book.machines, row, 3, on_one_line(machine.first_failing), book.wrapped);
  book.text(book.machines, row, 4, lines_of(machine.reasons), book.wrapped);
}

void Workbook::finish(const std::function<void(std::string_view)>& write) {
  Book& book = *book_;
  lxw_error closed = workbook_close(book.workbook);
  book.workbook = nullptr;
  book.noted(closed);
  if (book.error != LXW_NO_ERROR)
    throw WorkbookError(std::string("cannot make the workbook: ") + lxw_strerror(book.error));
  std::ifstream file(book.folder / "results.xlsx", std::ios::binary);
  std::array<char, 1 << 16> piece{};
  while (file) {
    file.read(piece.data(), piece.size());
    if (file.gcount() > 0) write({piece.data(), static_cast<std::size_t>(file.gcount())});
  }
  if (!file.eof()) throw WorkbookError("cannot read the workbook back from " + book.folder_name);
}

}  // namespace grade
