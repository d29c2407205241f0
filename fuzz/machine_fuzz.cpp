// Fuzzes the whole program on arbitrary pairs of command file and tape file, with a bound on the
// steps, and checks what must always hold: the head inside the tape, a tape that never shrinks,
// one report per malformed command before a count line that agrees, well-formed displays, notes
// that are whole lines, and no machine said never to halt that halts.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/output.h"
#include "machine/transition_index.h"
#include "machine/turing_mashine.h"
#include "tests/machines.h"

namespace {

namespace fs = std::filesystem;

void check(bool holds) {
  if (!holds) std::abort();
}

// A directory for the two files, removed when the fuzzer ends.
class ScratchDir {
 public:
  ScratchDir() : path_(fs::temp_directory_path() / ("turing-fuzz-" + std::to_string(getpid()))) {
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& scratch() {
  static const ScratchDir dir;
  return dir.path();
}

void write(const fs::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    check(end != std::string_view::npos);  // every line printed is ended
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool is_display(const std::vector<std::string_view>& lines, std::size_t at) {
  if (at + 2 >= lines.size()) return false;
  const std::string_view tape = lines[at];
  const std::string_view caret = lines[at + 1];
  return !caret.empty() && caret.back() == '^' && caret.size() <= tape.size() &&
         caret.find_first_not_of(' ') == caret.size() - 1 && lines[at + 2].empty();
}

}  // namespace

// The first byte splits the rest into the command file and the tape file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = rest.size() * data[0] / 256;
  write(scratch() / "src.txt", rest.substr(0, split));
  write(scratch() / "input.txt", rest.substr(split));

  TuringMashine machine((scratch() / "src.txt").string(), (scratch() / "input.txt").string());
  const console::Capture capture;
  machine.load();
  const std::size_t loaded_cells = machine.tape_cells().size();
  const std::string loaded_tape = machine.tape_cells();
  check(machine.head_cell() == loaded_cells - 1);
  machine.errors_test();
  const bool rejected = machine.is_stopped();
  if (!rejected) {
    // A quiet run ends where the shown one does, and only a proof or the bound leaves it going.
    TuringMashine quiet = machine;
    const auto result = quiet.run_quietly(TransitionIndex(quiet.command_lines()), {.steps = 500});
    machine.go(TransitionIndex(machine.command_lines()), 500);
    machine.print_result();
    const bool ended = result.ending == Run::Ending::kHalt || result.ending == Run::Ending::kStuck;
    // Without commands the shown run makes no step and ends unstopped; the quiet one is stuck.
    check(ended == (machine.is_stopped() || machine.command_lines().empty()));
    if (ended)
      check(quiet.tape_cells() == machine.tape_cells() && quiet.head_cell() == machine.head_cell());
  }
  check(machine.head_cell() < machine.tape_cells().size());
  check(machine.tape_cells().size() >= loaded_cells);

  const std::vector<std::string_view> lines = lines_of(capture.text());
  std::size_t at = 0;
  while (at < lines.size() && lines[at].substr(0, 9) == "Error in ") ++at;
  check(at < lines.size() && lines[at] == std::to_string(at) + " errors");
  check(rejected == (at > 0));
  // The rest is displays, with an undefined transition reported, if at all, right before the
  // last one. Its place is fixed, since a tape can hold any text, the report's included.
  ++at;
  const bool reported = !rejected && (lines.size() - at) % 3 == 1;
  if (reported) {
    check(lines[lines.size() - 4].substr(0, 39) == "Error! Undefined transition from state ");
  }
  while (at < lines.size()) {
    if (reported && at == lines.size() - 4) ++at;
    check(is_display(lines, at));
    at += 3;
  }
  // Every note is a line of its own: whatever bytes the files hold, none ends a note early. A
  // proof that the machine never halts holds: it made every step it was allowed, and a plain
  // simulation goes on far longer without a stop.
  const std::string never_halts =
      "turing: " + (scratch() / "src.txt").string() + ": the machine never halts: ";
  for (const std::string_view note : lines_of(capture.notes())) {
    check(note.substr(0, 8) == "turing: ");
    if (note.substr(0, never_halts.size()) != never_halts) continue;
    check(!machine.is_stopped());
    check(!stops_within(TransitionIndex(machine.command_lines()), loaded_tape, loaded_cells - 1,
                        20'000));
  }
  return 0;
}
