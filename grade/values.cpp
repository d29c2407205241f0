// Rows of values for other programs: tab-separated, comma-separated, and the gradebook.
#include "grade/values.h"

#include "diagnostics/quoting.h"

namespace grade {

namespace {

bool comma_separated(Format format) { return format != Format::kTsv; }

// A cell that a spreadsheet would take for a formula gets a "'" in front, which it shows as text.
constexpr std::string_view kFormulaStarts = "=+-@";

// A comma-separated field is quoted where it holds a comma, a quote, a line end or a blank at an
// end, which a spreadsheet would take apart or trim.
std::string quoted(std::string text) {
  if (!text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos)
    text.insert(0, 1, '\'');
  const bool plain = text.find_first_of(",\"\r\n") == std::string::npos &&
                     (text.empty() || (text.front() != ' ' && text.back() != ' '));
  if (plain) return text;
  std::string csv = "\"";
  for (const char byte : text) {
    if (byte == '"') csv.push_back('"');
    csv.push_back(byte);
  }
  return csv + "\"";
}

std::string field(Format format, std::string_view bytes) {
  return comma_separated(format) ? quoted(as_field(bytes)) : as_field(bytes);
}

// Words for people (a case as the table words it, the reasons): tab-separated, escaped as any
// field; comma-separated, as they are, a line each within the quotes, which a spreadsheet shows as
// lines of one cell. Tab-separated lines are joined by an escaped line feed.
std::string words(Format format, const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    if (at > 0) text.append(comma_separated(format) ? "\n" : "\\n");
    text.append(comma_separated(format) ? on_one_line(lines[at]) : as_field(lines[at]));
  }
  return comma_separated(format) ? quoted(text) : text;
}

std::string line(Format format, const std::vector<std::string>& fields) {
  std::string text;
  for (const std::string& each : fields) {
    if (&each != &fields.front()) text.push_back(comma_separated(format) ? ',' : '\t');
    text += each;
  }
  return text + "\n";
}

}  // namespace

std::string header(Format format) {
  const auto names = [](const auto& columns) {
    return std::vector<std::string>(columns.begin(), columns.end());
  };
  if (format == Format::kGradebook) return line(format, names(kMachineColumns));
  return line(format, names(kRunColumns));
}

std::string row(Format format, const RunRow& run) {
  const RunResult* result = run.result;
  return line(
      format,
      {field(format, run.machine), std::to_string(run.case_number),
       std::string(word_of(run.outcome)), result != nullptr ? std::to_string(result->steps) : "",
       result != nullptr ? std::to_string(result->head) : "",
       result != nullptr ? field(format, result->tape) : "", std::string(run.verdict),
       words(format, run.reasons), run.expected != nullptr ? field(format, run.expected->name) : "",
       run.expected != nullptr ? std::string(visibility_of(*run.expected)) : "",
       std::to_string(run.expected != nullptr ? run.expected->points : 1),
       std::to_string(run.score.earned), std::to_string(run.score.possible)});
}

std::string_view visibility_of(const Case& expected) {
  return expected.hidden ? "hidden" : "visible";
}

std::string row(const GradebookRow& machine) {
  constexpr Format kCsv = Format::kGradebook;
  return line(kCsv, {field(kCsv, machine.student), field(kCsv, machine.machine),
                     std::to_string(machine.score.earned), std::to_string(machine.score.possible),
                     std::to_string(machine.passed), std::to_string(machine.cases),
                     words(kCsv, {machine.first_failing}), words(kCsv, machine.reasons)});
}

}  // namespace grade
