// Telling a document from plain text, and looking for a file near where it is missing.
#include "machine/misplaced.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

namespace fs = std::filesystem;

bool same_but_case(std::string_view one, std::string_view other) {
  const auto lower = [](char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
  };
  return one.size() == other.size() &&
         std::equal(one.begin(), one.end(), other.begin(),
                    [&lower](char a, char b) { return lower(a) == lower(b); });
}

// Whether the entry's name is the name with an ending added, without its ending, or in another
// case.
bool near_name(std::string_view entry, std::string_view name) {
  const std::string_view stem = name.substr(0, name.rfind('.'));
  return (entry.size() > name.size() && entry.substr(0, name.size()) == name &&
          entry[name.size()] == '.') ||
         entry == stem || (entry != name && same_but_case(entry, name));
}

}  // namespace

namespace {

// A zip's first entry: "mimetype" first is OpenDocument's rule, and Word's files begin with their
// list of contents or their parts; a name that cannot be read says nothing either way.
std::string_view zip_kind(std::string_view start) {
  constexpr std::size_t kNameLength = 26;  // in the local file header, two bytes, little-endian
  constexpr std::size_t kName = 30;
  if (start.size() < kName) return "a Word or OpenDocument document";
  const std::size_t length =
      static_cast<unsigned char>(start[kNameLength]) |
      static_cast<std::size_t>(static_cast<unsigned char>(start[kNameLength + 1])) << 8;
  if (start.size() < kName + length) return "a Word or OpenDocument document";
  const std::string_view name = start.substr(kName, length);
  if (name == "mimetype") return "an OpenDocument document";
  constexpr std::array<std::string_view, 4> kWordParts = {"[Content_Types].xml", "word/", "_rels/",
                                                          "docProps/"};
  const bool word =
      std::any_of(kWordParts.begin(), kWordParts.end(),
                  [name](std::string_view part) { return name.substr(0, part.size()) == part; });
  return word ? "a Word document" : kZipArchive;
}

}  // namespace

std::optional<std::string_view> document_kind(std::string_view start) {
  if (start.substr(0, 4) == "PK\x03\x04") return zip_kind(start);
  constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kKinds = {{
      {"\xD0\xCF\x11\xE0", "an old Word document"},
      {"{\\rtf", "an RTF document"},
      {"%PDF-", "a PDF document"},
  }};
  for (const auto& [magic, kind] : kKinds)
    if (start.substr(0, magic.size()) == magic) return kind;
  return std::nullopt;
}

std::optional<std::string> found_instead(const std::string& path) {
  const fs::path missing(path);
  const fs::path folder = missing.parent_path().empty() ? fs::path(".") : missing.parent_path();
  const std::string name = missing.filename().string();
  std::error_code error;
  std::optional<fs::path> below;
  std::size_t folders_with_it = 0;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string entry_name = entry.path().filename().string();
    if (near_name(entry_name, name) && entry.is_regular_file(error))
      return (missing.parent_path() / entry_name).generic_string();
    if (entry.is_directory(error) && fs::is_regular_file(entry.path() / name, error)) {
      below = missing.parent_path() / entry_name / name;
      ++folders_with_it;
    }
  }
  // Only where one folder below has it: where several do, they are likely several machines.
  if (folders_with_it == 1) return below->generic_string();
  return std::nullopt;
}
