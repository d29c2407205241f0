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
#include "grade/values.h"

namespace grade {

namespace {

namespace fs = std::filesystem;

// How a column of kRunColumns or kMachineColumns is laid out.
struct Column {
  double width;
  bool wrapped;  // words for people, which may run over several lines
};

// An entry's position is its column's number: kRunColumns has the title at the same position, and
// add writes its cells by that number. A title added without an entry here would still compile and
// get a width of 0, since missing entries are zeroed.
constexpr std::array<Column, kRunColumns.size()> kRunLayout{{{24, false},
                                                             {6, false},
                                                             {10, false},
                                                             {10, false},
                                                             {8, false},
                                                             {30, false},
                                                             {8, false},
                                                             {90, true},
                                                             {30, true},
                                                             {10, false},
                                                             {8, false},
                                                             {8, false},
                                                             {8, false}}};
// The two wrapped entries are columns 6 and 7, the ones that add writes with the wrapped_ format.
constexpr std::array<Column, kMachineColumns.size()> kMachineLayout{{{24, false},
                                                                     {24, false},
                                                                     {8, false},
                                                                     {8, false},
                                                                     {8, false},
                                                                     {8, false},
                                                                     {60, true},
                                                                     {90, true}}};

// The text within a cell's bounds: a longer one is cut after a whole character, and says how long
// it was.
std::string within_a_cell(std::string text) {
  if (text.size() <= kMostCellBytes) return text;
  const std::string cut = "... (" + std::to_string(text.size()) + " bytes, cut to fit a cell)";
  // Room is kept for the note, so that text and note together stay within the limit: 40,000 bytes
  // give a note of 36, which leaves at most 32,731 of the text. The loop then steps back while the
  // first byte to be dropped is a UTF-8 continuation byte (10xxxxxx), so that the cut falls before
  // a character begins.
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

// A folder of the temporary files' folder that only this process writes in, removed with all it
// holds when it goes.
class Folder {
 public:
  Folder() {
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error)
      throw WorkbookError("cannot make the workbook: no folder for temporary files: " +
                          error.message());
    // mkdtemp writes the folder's real name over the six X's in place, so path_ is the template
    // before the call and the folder's path after it.
    path_ = (temporary / "turing-grade-XXXXXX").string();
    if (mkdtemp(path_.data()) == nullptr) {
      // The reason is saved first, because building the message may allocate and change errno.
      const int reason = errno;
      throw WorkbookError("cannot make the workbook: cannot make a folder in " +
                          temporary.string() + ": " + std::strerror(reason));
    }
  }
  ~Folder() {
    // The overload with an error code is used because an exception leaving a destructor would end
    // the program; a folder that cannot be removed stays behind silently.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would remove the folder while the other object still used it.
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  std::string& path() { return path_; }

 private:
  std::string path_;
};

}  // namespace

class Workbook::Book {
 public:
  // The initialiser reads folder_, which is ready because it is declared before file_. A throw
  // further down still destroys the members already made, so the folder is removed then too.
  Book() : file_((fs::path(folder_.path()) / "results.xlsx").string()) {
    // Each row goes to a file of the folder once the next is begun, so memory stays small.
    lxw_workbook_options options{};
    // In this mode a row that has been left cannot be written again, so each sheet's rows must be
    // written from the top down, as add does.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder_.path().data();
    workbook_.reset(workbook_new_opt(file_.c_str(), &options));
    if (workbook_ == nullptr) throw WorkbookError("cannot make the workbook: out of memory");
    // The workbook owns both formats. They are made before the sheets because sheet() hands them
    // to the title cells and the columns.
    header_ = workbook_add_format(workbook_.get());
    format_set_bold(header_);
    wrapped_ = workbook_add_format(workbook_.get());
    format_set_text_wrap(wrapped_);
    format_set_align(wrapped_, LXW_ALIGN_VERTICAL_TOP);
    runs_ = sheet("runs", kRunColumns, kRunLayout);
    machines_ = sheet("machines", kMachineColumns, kMachineLayout);
  }

  void add(const std::vector<RunRow>& runs, const GradebookRow& machine) {
    for (const RunRow& run : runs) {
      const lxw_row_t at = next_run_++;
      text(runs_, at, 0, as_field(run.machine));
      number(runs_, at, 1, run.case_number);
      text(runs_, at, 2, std::string(word_of(run.outcome)));
      // A run without a result leaves columns 3 to 5 empty, which keeps it apart from a run of 0
      // steps.
      if (run.result != nullptr) {
        number(runs_, at, 3, run.result->steps);
        number(runs_, at, 4, run.result->head);
        text(runs_, at, 5, as_field(run.result->tape));
      }
      text(runs_, at, 6, std::string(run.verdict));
      text(runs_, at, 7, lines_of(run.reasons), wrapped_);
      if (run.expected != nullptr) {
        text(runs_, at, 8, on_one_line(run.expected->name), wrapped_);
        text(runs_, at, 9, std::string(visibility_of(*run.expected)));
      }
      // A run with no expected case still shows a worth, of 1 point.
      number(runs_, at, 10, run.expected != nullptr ? run.expected->points : 1);
      number(runs_, at, 11, run.score.earned);
      number(runs_, at, 12, run.score.possible);
    }
    // The machine takes one row of its own sheet however many runs it has, even none.
    const lxw_row_t at = next_machine_++;
    text(machines_, at, 0, on_one_line(machine.student));
    text(machines_, at, 1, as_field(machine.machine));
    number(machines_, at, 2, machine.score.earned);
    number(machines_, at, 3, machine.score.possible);
    number(machines_, at, 4, machine.passed);
    number(machines_, at, 5, machine.cases);
    text(machines_, at, 6, on_one_line(machine.first_failing), wrapped_);
    text(machines_, at, 7, lines_of(machine.reasons), wrapped_);
  }

  // This ends the workbook: release() gives up ownership before workbook_close frees it, so that
  // the destructor does not free it again. The sheet and format pointers dangle from then on, so
  // add must not follow.
  void finish(const std::function<void(std::string_view)>& write) {
    // Closing frees the workbook, whatever it says.
    noted(workbook_close(workbook_.release()));
    // A failed cell does not throw in add but comes out here. The check stands before the first
    // call of write, so a workbook with a failed cell hands over no bytes.
    if (error_ != LXW_NO_ERROR)
      throw WorkbookError(std::string("cannot make the workbook: ") + lxw_strerror(error_));
    std::ifstream made(file_, std::ios::binary);
    std::array<char, 1 << 16> piece{};
    // A file of 150,000 bytes goes out as pieces of 65,536, 65,536 and 18,928. The last read falls
    // short and sets the fail flag, which ends the loop, yet gcount() still tells how much of the
    // piece is filled.
    while (made) {
      made.read(piece.data(), piece.size());
      if (made.gcount() > 0) write({piece.data(), static_cast<std::size_t>(made.gcount())});
    }
    // Reaching the end of the file is the one good way out of the loop; a file that did not open,
    // or a read that broke off, leaves the end flag unset.
    if (!made.eof()) throw WorkbookError("cannot read the workbook back from " + file_);
  }

 private:
  void noted(lxw_error result) {
    if (error_ == LXW_NO_ERROR) error_ = result;
  }
  void text(lxw_worksheet* sheet, lxw_row_t at, lxw_col_t column, std::string text,
            lxw_format* format = nullptr) {
    if (text.empty()) return;
    noted(
        worksheet_write_string(sheet, at, column, within_a_cell(std::move(text)).c_str(), format));
  }
  void number(lxw_worksheet* sheet, lxw_row_t at, lxw_col_t column, std::size_t value) {
    // A number cell holds a double, which is exact for counts up to 2^53.
    noted(worksheet_write_number(sheet, at, column, static_cast<double>(value), nullptr));
  }

  // The sheet's header, bold and kept in view, and its columns' widths.
  template <std::size_t kColumns>
  lxw_worksheet* sheet(const char* name, const std::array<std::string_view, kColumns>& titles,
                       const std::array<Column, kColumns>& columns) {
    lxw_worksheet* made = workbook_add_worksheet(workbook_.get(), name);
    if (made == nullptr)
      throw WorkbookError("cannot make the workbook: cannot begin its sheet " + std::string(name));
    for (std::size_t at = 0; at < kColumns; ++at) {
      const auto column = static_cast<lxw_col_t>(at);
      noted(worksheet_set_column(made, column, column, columns[at].width,
                                 columns[at].wrapped ? wrapped_ : nullptr));
      // The title is copied into a string because a string_view need not end in the null byte that
      // the library looks for.
      noted(worksheet_write_string(made, 0, column, std::string(titles[at]).c_str(), header_));
    }
    worksheet_freeze_panes(made, 1, 0);
    return made;
  }

  // Members are destroyed in reverse order, so folder_ stands first to outlast the workbook that
  // keeps files in it.
  Folder folder_;  // of the workbook while it is made
  std::string file_;
  std::unique_ptr<lxw_workbook, void (*)(lxw_workbook*)> workbook_{nullptr, lxw_workbook_free};
  lxw_worksheet* runs_ = nullptr;
  lxw_worksheet* machines_ = nullptr;
  lxw_format* header_ = nullptr;
  lxw_format* wrapped_ = nullptr;
  // Rows count from 0 and the titles take row 0, so the largest number of runs ends at row
  // 1,048,575, the sheet's last.
  lxw_row_t next_run_ = 1;
  lxw_row_t next_machine_ = 1;
  lxw_error error_ = LXW_NO_ERROR;  // the first write that failed
};

void Workbook::check_room(std::size_t runs) {
  if (runs > kMostWorkbookRuns)
    throw UsageError("--format xlsx holds at most " + std::to_string(kMostWorkbookRuns) +
                     " runs, a row each, not " + std::to_string(runs) +
                     "; --format csv or tsv holds any number");
}

Workbook::Workbook() : book_(std::make_unique<Book>()) {}

// Defined here because destroying the unique_ptr needs the whole of Book, which the header only
// declares.
Workbook::~Workbook() = default;

void Workbook::add(const std::vector<RunRow>& runs, const GradebookRow& machine) {
  book_->add(runs, machine);
}

void Workbook::finish(const std::function<void(std::string_view)>& write) { book_->finish(write); }

}  // namespace grade
