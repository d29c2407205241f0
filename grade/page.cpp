// The class's page: the grid, the causes and the copies as HTML, with a small inline stylesheet
// and no script, so that it opens anywhere without a network.
#include "grade/page.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "diagnostics/notes.h"
#include "diagnostics/quoting.h"
#include "grade/feedback.h"
#include "grade/wording.h"

namespace grade {

namespace {

// Pass and fail in blue and orange, which readers of every kind of colour blindness tell apart,
// each with its mark and word as well. A cell's reason is its title, shown on hover, and its text
// alternative, shown where the cell has the keyboard's focus.
constexpr std::string_view kStyle = R"(
body { font: 14px/1.4 system-ui, sans-serif; margin: 1.5rem; color: #111; background: #fff; }
table { border-collapse: collapse; }
th, td { border: 1px solid #8a8a8a; padding: 0.15rem 0.4rem; }
th { background: #f2f2f2; text-align: left; }
.grid thead th { position: sticky; top: 0; z-index: 1; }
.grid td.run { text-align: center; position: relative; white-space: nowrap; }
.pass { background: #d4e8f7; color: #0b4a7a; }
.fail { background: #fcd7b6; color: #7a3300; font-weight: 600; }
.none { background: #e4e4e4; color: #333; }
.count { text-align: right; }
a { color: inherit; }
:focus { outline: 3px solid #000; outline-offset: -3px; }
.why { position: absolute; left: -10000px; width: 1px; height: 1px; overflow: hidden; }
td.run:focus .why, td.run:focus-within .why {
  left: 0; top: 100%; z-index: 2; width: 30rem; height: auto; padding: 0.4rem;
  background: #fff; color: #111; border: 1px solid #333; font-weight: 400; text-align: left;
  white-space: normal; }
.key .pass, .key .fail, .key .none { padding: 0 0.3rem; border: 1px solid #8a8a8a; }
.skip { position: absolute; left: -10000px; }
.skip:focus { position: static; }
@media print {
  body { margin: 0; font-size: 9pt; }
  * { print-color-adjust: exact; -webkit-print-color-adjust: exact; }
  .grid thead th { position: static; }
  .why, .skip, .screen, nav { display: none; }
  tr { break-inside: avoid; }
  a { text-decoration: none; }
}
)";

// Each mark lies outside ASCII and takes several bytes in the UTF-8 that finish() declares for the
// page, so the marks are handled as strings and not as single chars.
constexpr std::string_view kPassMark = "\u2713";  // check mark
constexpr std::string_view kFailMark = "\u2717";  // ballot x
constexpr std::string_view kNoneMark = "\u2013";  // en dash

// A path for a link: every byte but letters, digits, "-._~" and "/" as %XX.
std::string link_path(const std::string& path) {
  // "/" stays so that folders remain apart, and "%" itself becomes "%25", so that a name holding
  // "%20" is not read back as a blank. A name in UTF-8 is escaped byte by byte: "é" becomes
  // "%C3%A9".
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string link;
  for (const char byte : path) {
    // Where char is signed, a byte from 0x80 up is negative, and its shifted value would index
    // kHex out of range.
    const auto value = static_cast<unsigned char>(byte);
    if ((value >= 'a' && value <= 'z') || (value >= 'A' && value <= 'Z') ||
        (value >= '0' && value <= '9') ||
        std::string_view("-._~/").find(byte) != std::string_view::npos) {
      link.push_back(byte);
    } else {
      link.push_back('%');
      // The high four bits come first, then the low four: a blank, 0x20, gives 2 and 0, so "%20".
      link.push_back(kHex[value >> 4U]);
      link.push_back(kHex[value & 15U]);
    }
  }
  return link;
}

std::string absolute_folder(const std::string& path) {
  // A relative path is taken from the current directory, and "." and ".." are folded by text
  // alone, so the folder need not exist yet.
  return std::filesystem::absolute(path).lexically_normal().generic_string();
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(text.empty() ? "" : "; ").append(line);
  return text;
}

// A cell's reason as its title, shown on hover.
std::string title_of(const std::string& words) {
  // The result starts with a blank because callers append it inside a tag that is still open,
  // straight after an attribute or its name.
  const std::string line = on_one_line(words);
  return R"( title=")" + as_markup_attribute(line) + R"(")";
}

// The same as the cell's text alternative, which a screen reader reads and the page shows where the
// cell has the keyboard's focus.
std::string hidden_reason(const std::string& words) {
  return R"(<span class="why">)" + as_markup(on_one_line(words)) + "</span>";
}

// The groups of copies, with what makes two machines one.
std::string copies_section(const CopyGroups& copies) {
  std::string text = "<section aria-labelledby=\"copies\">\n<h2 id=\"copies\">Copies</h2>\n";
  text +=
      "<p>Machines that are the same once comments, blanks at the ends of fields, line ends, the "
      "order of commands and the names of states are set aside: a fact to look at, not a "
      "verdict.</p>\n";
  if (copies.empty()) return text + "<p>No two machines are the same machine.</p>\n</section>\n";
  text += "<ul class=\"copies\">\n";
  for (const std::vector<std::string>& group : copies)
    text += "<li>" + as_markup(copies_line(group)) + "</li>\n";
  return text + "</ul>\n</section>\n";
}

}  // namespace

// The cases are kept by reference, so the caller's vector has to outlive the page and stay
// unchanged: headings and cells both count by its order. folder_ is where the page's file lies,
// since a browser resolves relative links from there.
Page::Page(const std::vector<Case>& cases, const std::string& file,
           const std::optional<std::string>& feedback)
    : cases_(cases),
      folder_(std::filesystem::absolute(file).lexically_normal().parent_path().generic_string()) {
  if (feedback) feedback_ = absolute_folder(*feedback);
}

// Both folders are absolute and normalized, so the relative path comes from comparing their text.
// With the page in /w/out and feedback in /w/fb, "a.svg" gives "../fb/a.svg". The result is
// escaped for a URL but not for markup, so callers still pass it through as_markup_attribute().
std::optional<std::string> Page::link_to(const std::string& below) const {
  if (!feedback_) return std::nullopt;
  const std::filesystem::path target = std::filesystem::path(*feedback_) / below;
  return link_path(target.lexically_relative(folder_).generic_string());
}

// The same words serve as hover title and as hidden text. They start from the bare ending where
// the run has no case, from the case and its ending where it passed, or from failure() where it
// did not, and the notes of why() follow. The run counts from 0 here but from 1 in what is shown.
std::string Page::cell(const GradedMachine& graded, std::size_t run, bool pictured) const {
  const GradedRun& each = graded.runs[run];
  const Case* expected = case_of(cases_, run);
  std::string words;
  if (expected == nullptr)
    words = ending_and_head(each.result);
  else if (each.passed)
    words = "case " + std::to_string(run + 1) + " " + in_quotes(expected->input) + ": passed, " +
            ending(each.result);
  else
    words = failure(run, *expected, each.result);
  const std::vector<std::string> reasons = why(each);
  if (!reasons.empty()) words += "; " + joined(reasons);
  // A failing cell names the run's outcome in place of "fail", so a run that halted where another
  // ending was expected shows its halt beside the failing mark.
  const std::string shown =
      each.passed ? std::string(kPassMark) + " pass"
                  : std::string(kFailMark) + " " + std::string(word_of(each.result.outcome));
  const std::string mark = R"(<span aria-hidden="true">)" + shown + "</span>";
  std::string text = R"(<td class="run )" + std::string(each.passed ? "pass" : "fail") + R"(")";
  text += title_of(words);
  // A link needs both a pictured run and a feedback folder, since link_to() gives nothing without
  // the folder.
  const std::optional<std::string> picture =
      pictured ? link_to(picture_file(graded.machine->name(), run + 1).generic_string())
               : std::nullopt;
  if (picture) {
    text += R"(><a href=")" + as_markup_attribute(*picture) + R"(">)" + mark + "</a>";
  } else {
    // The td tag is still open here. A linked cell takes the focus through its link; a failing
    // cell without one becomes a tab stop itself so that its reason can be reached; a passing one
    // stays out of the tab order.
    text += each.passed ? ">" : R"( tabindex="0">)";
    text += mark;
  }
  return text + hidden_reason(words) + "</td>";
}

// Runs are counted one by one, but a machine once per cause, which is what the flags in had are
// for. A machine with two runs failing by one cause and a third by another adds 2 and 1 to
// runs_with_, and 1 and 1 to machines_with_.
void Page::count_causes(const GradedMachine& graded) {
  std::array<bool, kCauseKinds> had{};
  for (const GradedRun& run : graded.runs) {
    if (!run.cause) continue;
    const auto cause = static_cast<std::size_t>(*run.cause);
    ++runs_with_[cause];
    had[cause] = true;
  }
  for (std::size_t cause = 0; cause < kCauseKinds; ++cause)
    machines_with_[cause] += had[cause] ? 1 : 0;
}

// Appends one finished row, so rows stand in the order of the calls, and a machine added after
// finish() is missing from the text already returned. The cells must match the headings of
// grid_section() in number and order, or the columns shift.
void Page::add(const GradedMachine& graded) {
  const PreparedMachine& machine = *graded.machine;
  const std::string name = as_markup(on_one_line(machine.name()));
  ++machines_;
  std::string line = R"(<tr><th scope="row">)";
  if (const auto feedback = link_to(feedback_file(machine.name()).generic_string()))
    line += R"(<a href=")" + as_markup_attribute(*feedback) + R"(">)" + name + "</a>";
  else
    line += name;
  // The machine's own columns between its name and its cases, each headed in grid_section(): its
  // passes, and where points are given its score.
  line += R"(</th><td class="count">)" + std::to_string(graded.passes()) + " of " +
          std::to_string(graded.runs.size()) + "</td>";
  if (weighted(cases_)) {
    const Score score = score_of(graded, cases_);
    line += R"(<td class="count">)" + std::to_string(score.earned) + " of " +
            std::to_string(score.possible) + "</td>";
  }
  count_causes(graded);
  if (machine.not_run()) {
    const std::string words = not_run(machine);
    // One cell stands in for all the runs and spans as many columns, so that the row is as wide as
    // its neighbours.
    line += R"(<td class="run none" colspan=")" + std::to_string(graded.runs.size()) + R"(")" +
            title_of(words) + R"( tabindex="0"><span aria-hidden="true">)" +
            std::string(kNoneMark) + " not run</span>" + hidden_reason(words) + "</td>";
  } else {
    const std::vector<std::size_t> pictured = pictured_runs(graded, cases_);
    for (std::size_t run = 0; run < graded.runs.size(); ++run)
      line += cell(graded, run, std::find(pictured.begin(), pictured.end(), run) != pictured.end());
  }
  rows_ += line + "</tr>\n";
}

std::string Page::causes_section() const {
  std::string text =
      "<section aria-labelledby=\"causes\">\n<h2 id=\"causes\">Most common causes</h2>\n";
  // Sorts the indexes of the causes and leaves the counts in place. The stable sort keeps ties in
  // the order of CauseKind: machine counts of 2, 5, 5 and 0 give the order 1, 2, 0, 3.
  std::vector<std::size_t> order(kCauseKinds);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [this](std::size_t one, std::size_t other) {
    return machines_with_[one] > machines_with_[other];
  });
  // The first cause has the largest count, so a zero here means that all are zero.
  if (machines_with_[order.front()] == 0) return text + "<p>No run failed.</p>\n</section>\n";
  text += "<table class=\"causes\" aria-labelledby=\"causes\">\n<thead><tr>";
  text += R"(<th scope="col">machines</th><th scope="col">runs</th><th scope="col">cause</th>)";
  text += "</tr></thead>\n<tbody>\n";
  for (const std::size_t cause : order) {
    // The order is descending, so nothing but zeros follows the first zero.
    if (machines_with_[cause] == 0) break;
    text += "<tr><td class=\"count\">" + std::to_string(machines_with_[cause]) +
            "</td><td class=\"count\">" + std::to_string(runs_with_[cause]) + "</td><td>" +
            as_markup(words_of(static_cast<CauseKind>(cause))) + "</td></tr>\n";
  }
  return text + "</tbody>\n</table>\n</section>\n";
}

std::string Page::grid_section() const {
  std::string text =
      "<section aria-labelledby=\"grid\">\n<h2 id=\"grid\">Machines by cases</h2>\n"
      "<p class=\"key\">A row a machine, a column a case: <span class=\"pass\">" +
      std::string(kPassMark) + " pass</span> <span class=\"fail\">" + std::string(kFailMark) +
      " fail</span>, with how the run ended, <span class=\"none\">" + std::string(kNoneMark) +
      " not run</span>.<span class=\"screen\"> Hover over a cell, or reach it with Tab, for "
      "why.</span></p>\n";
  text += "<table class=\"grid\" aria-labelledby=\"grid\">\n<thead><tr>";
  text += R"(<th scope="col">machine</th><th scope="col">passed</th>)";
  if (weighted(cases_)) text += R"(<th scope="col">points</th>)";
  // Without cases the loop below adds no heading, and this one heads the single column of runs.
  if (cases_.empty()) text += "<th scope=\"col\">own tape</th>";
  for (std::size_t number = 1; number <= cases_.size(); ++number) {
    const Case& each = cases_[number - 1];
    std::string named = "case " + std::to_string(number) + " " + in_quotes(each.input);
    if (!each.name.empty()) named += ": " + on_one_line(each.name);
    text += R"(<th scope="col" title=")" + as_markup_attribute(named) + "\">" +
            std::to_string(number) + "</th>";
  }
  // rows_ is markup already, with its names and reasons escaped in add() and cell(); escaping it
  // again would show the tags as text.
  return text + "</tr></thead>\n<tbody>\n" + rows_ + "</tbody>\n</table>\n</section>\n";
}

// Wraps what add() has gathered and changes nothing in the page. The title counts the machines
// added, while the sentence below it takes its numbers from the tally, so the tally has to cover
// the same machines.
std::string Page::finish(const Tally& tally, const CopyGroups& copies) const {
  const std::string title =
      "turing-grade: " + notes::counted(machines_, "machine") +
      (cases_.empty() ? ", each on its own tape" : ", " + notes::counted(cases_.size(), "case"));
  std::string text = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  text += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  // The stylesheet goes in unescaped because HTML does not decode character references inside a
  // style element.
  text += "<title>" + as_markup(title) + "</title>\n<style>" + std::string(kStyle) +
          "</style>\n</head>\n<body>\n";
  text += "<a class=\"skip\" href=\"#grid\">Skip to the grid</a>\n<header>\n<h1>" +
          as_markup(title) + "</h1>\n<p>" + std::to_string(tally.passed) + " of " +
          notes::counted(tally.machines, "machine") +
          (cases_.empty() ? " ended by halt or stuck" : " passed every case") + ".</p>\n";
  // These targets, and the skip link's, are the ids of the h2 headings in the three sections, so
  // an id and its links have to change together.
  text +=
      "<nav><a href=\"#causes\">Most common causes</a> \u00b7 <a href=\"#grid\">Machines by "
      "cases</a> \u00b7 <a href=\"#copies\">Copies (" +
      notes::counted(copies.size(), "group") + ")</a></nav>\n</header>\n";
  text += "<main>\n" + causes_section() + grid_section() + copies_section(copies) + "</main>\n";
  return text + "</body>\n</html>\n";
}

}  // namespace grade
