// turing-grade's cases lines against any bytes: a line is a case or says what is wrong with it,
// never both and never neither, a case's tape is one line and its result has no blanks at its
// ends; and any bytes quoted whole read back as themselves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "diagnostics/quoting.h"
#include "grade/cases.h"

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string_view line = bytes.substr(0, bytes.find('\n'));
  const grade::CaseLine read = grade::read_case(line);
  check(!(read.found && !read.problem.empty()));
  if (read.found) {
    check(read.found->input.find('\n') == std::string::npos);
    if (read.found->result) check(grade::result_of(*read.found->result) == *read.found->result);
  }
  const std::string quote = in_quotes(bytes, kWhole);
  const Unquoted back = from_quotes(quote);
  check(back.problem.empty() && back.bytes == bytes && back.rest.empty());
  return 0;
}
