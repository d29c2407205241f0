// Whole files on Windows: written beside their place, then moved there.
#include <windows.h>

#include <fstream>
#include <system_error>

#include "console/files.h"

namespace console::platform {

// Fills a part file in the target's own folder, then renames it, so the target's name never stands
// for half-written bytes. Returns nullopt on success; the failure's first field is true only when
// the move found the name taken.
std::optional<FileFailure> write_whole_file(const std::filesystem::path& folder,
                                            const std::filesystem::path& below,
                                            std::string_view bytes, bool replace) {
  const std::filesystem::path target = folder / below;
  std::error_code error;
  std::filesystem::create_directories(target.parent_path(), error);
  if (error) return FileFailure{false, error.message(), target.parent_path()};
  std::filesystem::path part = target;
  // Appends to the name itself, where /= would start a new component: a.txt in process 1234
  // becomes a.txt.1234.part, so two running processes don't share a part file.
  part += ".";
  part += std::to_string(GetCurrentProcessId());
  part += ".part";
  {
    std::ofstream file(part, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes, so a late write error still shows in the check below.
    file.close();
    if (!file) {
      std::filesystem::remove(part, error);
      return FileFailure{false, "the file cannot be written", target};
    }
  }
  const DWORD flags = replace ? MOVEFILE_REPLACE_EXISTING : 0;
  if (MoveFileExW(part.c_str(), target.c_str(), flags)) return std::nullopt;
  // Read before the removal, whose own system calls may overwrite it.
  const DWORD failed = GetLastError();
  std::filesystem::remove(part, error);
  const bool there = failed == ERROR_ALREADY_EXISTS || failed == ERROR_FILE_EXISTS;
  return FileFailure{there, std::system_category().message(static_cast<int>(failed)), target};
}

// Asks the callback about each entry, directories included, but removes no directory. A folder
// that cannot be opened yields no failure.
std::optional<FileFailure> remove_files_below(
    const std::filesystem::path& folder, const std::filesystem::path& below,
    const std::function<bool(std::string_view name)>& removed) {
  std::error_code error;
  std::optional<FileFailure> failed;
  std::filesystem::directory_iterator entry(folder / below, error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    // A name that the narrow characters cannot spell is no picture of this program's.
    const std::u8string name = entry->path().filename().u8string();
    if (!removed(std::string_view(reinterpret_cast<const char*>(name.data()), name.size())) ||
        entry->is_directory(error))
      continue;
    // False without an error means the file was already gone. Only the first failure is kept, and
    // the loop goes on because increment resets the error.
    if (!std::filesystem::remove(entry->path(), error) && error && !failed)
      failed = FileFailure{false, error.message(), entry->path()};
  }
  return failed;
}

}  // namespace console::platform
