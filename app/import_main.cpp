// turing-import: writes a machine of another simulator's file as a src.txt and an input.txt that
// turing runs with the same outcome and the same final tape.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/files.h"
#include "import/foreign_machine.h"
#include "import/formats.h"
#include "import/reading.h"

namespace {

// The exit statuses beside EXIT_SUCCESS. kHelp describes them in words, so a change here needs one
// there too.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr std::string_view kHelp =
    "Usage: turing-import FILE [OPTIONS]\n"
    "Writes the machine of another simulator's FILE as src.txt and input.txt, which\n"
    "turing runs with the same outcome and the same final tape.\n"
    "\n"
    "Options:\n"
    "  --format F     the format of FILE (guessed when not given):\n"
    "                   five-field   \"state symbol new-symbol direction new-state\"\n"
    "                   two-line     \"name:\", \"init:\", \"accept:\", then \"state,read\"\n"
    "                                and \"next,write,move\" on two lines a rule\n"
    "                   busy-beaver  \"1RB1LC_1RC1RB_1RD0LE_1LA1LD_---0LA\"\n"
    "                   yaml         \"input:\", \"blank:\", \"start state:\", \"table:\"\n"
    "                   jff          XML: <structure> of <type>turing</type>\n"
    "  --tape TEXT    the tape the machine starts on, in its own symbols (a space is\n"
    "                 a blank); the head starts on its first symbol\n"
    "  --output DIR   the folder to write into (default: FILE without its ending)\n"
    "  --force        write over src.txt and input.txt where they are there already\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "Exit status: 0 when the machine was written, 1 when FILE is not of its format\n"
    "or a file cannot be written, 2 for a usage error.\n";

// An empty file, format or output means that none was given. The tape is optional instead, because
// an empty tape is a valid request: --tape "" differs from no --tape.
struct Options {
  std::string file;
  std::string format;
  std::optional<std::string> tape;
  std::string output;
  bool force = false;
  bool help = false;
  bool version = false;
};

// It has no standard base class, so only a handler for this very type catches it, as in main().
struct UsageError {
  std::string what;
};

// Reads the arguments in one pass. An option given twice keeps its last value, and --help does not
// end the pass: an unknown option after it still throws.
Options options_of(const std::vector<std::string_view>& arguments) {
  Options options;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    // Takes the argument after the option and moves `at` onto it, so that the loop does not read
    // it again as an option or FILE. Whatever stands there is taken: "--tape --force" makes
    // "--force" the tape. With two arguments and --tape the second, at + 1 is 2, the size, and it
    // throws.
    const auto value = [&]() -> std::string {
      if (at + 1 == arguments.size()) throw UsageError{std::string(argument) + " needs a value"};
      return std::string(arguments[++at]);
    };
    if (argument == "-h" || argument == "--help") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--force") {
      options.force = true;
    } else if (argument == "--format") {
      options.format = value();
    } else if (argument == "--tape") {
      options.tape = value();
    } else if (argument == "--output") {
      options.output = value();
    } else if (argument.starts_with("-") && argument.size() > 1) {
      // A lone "-" is not an option: it falls through and is taken as the name of FILE.
      throw UsageError{"unknown option " + std::string(argument)};
    } else if (!options.file.empty()) {
      throw UsageError{"one FILE only; " + std::string(argument) + " is a second"};
    } else {
      options.file = std::string(argument);
    }
  }
  // Checked only after the whole pass, since --help and --version may come anywhere and need no
  // FILE.
  if (options.file.empty() && !options.help && !options.version) throw UsageError{"no FILE"};
  return options;
}

// The file's text, or nothing where it cannot be read, which is said.
std::optional<std::string> text_of(const std::string& file) {
  std::string why;
  std::optional<std::string> text = foreign::file_text(file, why);
  if (!text) std::cerr << "turing-import: cannot read " << file << ": " << why << "\n";
  return text;
}

// Writes src.txt, then input.txt, and stops at the first failure: input.txt is not tried once
// src.txt has failed.
int written(const std::filesystem::path& folder, const foreign::Translation& translation,
            bool force) {
  // The pairs point to the translation's own members rather than copying them. Both pairs must
  // have the same type, or the list would not compile.
  for (const auto& [name, bytes] :
       {std::pair{"src.txt", &translation.src}, std::pair{"input.txt", &translation.input}}) {
    const auto failure = console::platform::write_whole_file(folder, name, *bytes, force);
    if (!failure) continue;
    const std::string path = (folder / name).string();
    // Told apart from other failures because --force is the way past it.
    if (failure->there_already) {
      std::cerr << "turing-import: " << path << " is there already; --force writes over it\n";
    } else {
      std::cerr << "turing-import: cannot write " << path << ": " << failure->reason << "\n";
    }
    return kFailed;
  }
  return EXIT_SUCCESS;
}

// The folder given, or else the file's path without its ending (a file without one: with
// "-imported" after it).
std::filesystem::path folder_for(const Options& options) {
  if (!options.output.empty()) return options.output;
  const std::filesystem::path file(options.file);
  std::filesystem::path folder = file;
  // Only the last ending goes: "machines/bb.v2.txt" gives "machines/bb.v2". "machines/bb" has none
  // and stays equal to the file, whose name a folder beside it cannot share, so it becomes
  // "machines/bb-imported".
  folder.replace_extension();
  if (folder == file || folder.filename().empty()) folder += "-imported";
  return folder;
}

int import(const Options& options) {
  const foreign::Format* format = nullptr;
  if (!options.format.empty()) {
    // Looked up before FILE is read, so that a misspelt format is a usage error whether or not the
    // file can be read.
    format = foreign::format_named(options.format);
    if (format == nullptr) {
      std::cerr << "turing-import: unknown format " << options.format
                << "; try turing-import --help\n";
      return kUsage;
    }
  }
  const std::optional<std::string> text = text_of(options.file);
  if (!text) return kFailed;
  // Guessing needs the text, so it waits until the file is read. From here on format is never
  // null, which the handler below relies on too.
  if (format == nullptr) format = &foreign::guessed_format(options.file, *text);
  try {
    foreign::Machine machine = format->read(*text);
    machine.format = format->description;
    machine.file = options.file;
    // Replaces whatever tape read() left in the machine, even by an empty one, and must come
    // before translate() to have an effect.
    if (options.tape) machine.input = options.tape;
    const foreign::Translation translation = foreign::translate(machine);
    // Printed before anything is written, so the notes appear even where writing then fails.
    for (const std::string& note : translation.notes) {
      std::cerr << "turing-import: " << options.file << ": " << note << "\n";
    }
    const std::filesystem::path folder = folder_for(options);
    if (written(folder, translation, options.force) != EXIT_SUCCESS) return kFailed;
    std::cout << options.file << ": " << format->description << ", imported into "
              << folder.string() << "\n";
    return EXIT_SUCCESS;
  } catch (const foreign::FormatError& error) {
    std::cerr << "turing-import: " << options.file;
    if (error.line != 0) std::cerr << ":" << error.line;
    std::cerr << ": " << error.what() << " (read as " << format->description << ")\n";
    return kFailed;
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // The views point into argv, which lasts as long as the program, and Options keeps its own
    // copies.
    const Options options = options_of(std::vector<std::string_view>(argv + 1, argv + argc));
    // Tested before the version, so --help wins where both are given; neither reads FILE.
    if (options.help) {
      std::cout << kHelp;
      return EXIT_SUCCESS;
    }
    if (options.version) {
      std::cout << "turing-import " TURING_VERSION "\n";
      return EXIT_SUCCESS;
    }
    return import(options);
  } catch (const UsageError& error) {
    std::cerr << "turing-import: " << error.what << "; try turing-import --help\n";
    return kUsage;
  }
}
