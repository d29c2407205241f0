// Files that people and programs read, written whole or not at all, and never through a link.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace console::platform {

// Why a file was not written: it was there already and is not written over, or the system's
// reason, and the path where that happened.
struct FileFailure {
  bool there_already = false;
  std::string reason;
  std::filesystem::path at;
};

// Writes the bytes as the file at that relative path below the folder: into a new file of a name
// of its own beside it, which takes the file's place once every byte is written. A failure or an
// end by a signal leaves the file as it was. The folder is made where it is missing, and the
// folders below it as needed; no symbolic link below the folder is followed (on Windows, where
// few make links, a link or a junction is). A file already there is replaced only where
// replace is set: creating the file fails where one is there, so that no race writes over one.
std::optional<FileFailure> write_whole_file(const std::filesystem::path& folder,
                                            const std::filesystem::path& below,
                                            std::string_view bytes, bool replace);

// Removes the files of the folder at that relative path below the folder (reached as
// write_whole_file() reaches it) whose names `removed` picks: a link is removed, not followed, and
// a folder is left. Gives the first failure, or nothing.
std::optional<FileFailure> remove_files_below(
    const std::filesystem::path& folder, const std::filesystem::path& below,
    const std::function<bool(std::string_view name)>& removed);

}  // namespace console::platform
