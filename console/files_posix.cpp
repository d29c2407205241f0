// Whole files on POSIX systems: each folder below the first opened by its descriptor, without
// following a link, and the file linked into place from a temporary one.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>
#include <variant>

#include "console/files.h"

namespace console::platform {

namespace {

// A descriptor that closes itself.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  // Closes it now, for the error that closing a written file may give: 0, or the errno.
  int close() {
    const int closed = ::close(fd_);
    fd_ = -1;
    return closed == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

FileFailure failure(int error, const std::filesystem::path& at) {
  return {error == EEXIST, std::strerror(error), at};
}

// The folder below that descriptor, made where missing; a link there is not followed.
int folder_below(int parent, const std::string& name) {
  if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) return -1;
  return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool is_a_link(int parent, const std::string& name) {
  struct stat found {};
  return ::fstatat(parent, name.c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISLNK(found.st_mode);
}

int write_every_byte(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written == 0 ? EIO : errno;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// A new file in the folder for the bytes, its name its own and short, so that any name that fits
// the folder has room for its part file: ".turing-grade.12345-0.part". Gives the name, or the
// errno of the failure.
std::variant<std::string, int> new_part_file(int folder, Descriptor& file) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string part(".turing-grade.");
    part.append(std::to_string(::getpid())).append("-").append(std::to_string(attempt));
    part.append(".part");
    file = Descriptor(
        ::openat(folder, part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() >= 0) return part;
    if (errno != EEXIST) return errno;
  }
  return EAGAIN;  // a hundred part files of this process left behind: never there already
}

// The part file in the file's place: over it where asked, else only where none is there.
int put_in_place(int folder, const std::string& part, const std::string& name, bool replace) {
  if (replace) return ::renameat(folder, part.c_str(), folder, name.c_str()) == 0 ? 0 : errno;
  if (::linkat(folder, part.c_str(), folder, name.c_str(), 0) == 0) {
    ::unlinkat(folder, part.c_str(), 0);
    return 0;
  }
#ifdef RENAME_NOREPLACE
  // A file system without hard links (FAT, some network shares) may still rename without replacing.
  if (errno == EPERM || errno == EOPNOTSUPP)
    return ::renameat2(folder, part.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0 ? 0
                                                                                          : errno;
#endif
  return errno;
}

// The folder below the first, each folder between made where missing and reached without following
// a link; where one cannot be, the failure.
Descriptor folder_of(const std::filesystem::path& folder, const std::filesystem::path& below,
                     std::optional<FileFailure>& failed) {
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  Descriptor at(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Where the folder could not be made, that says why it cannot be opened.
  if (at.get() < 0) failed = made ? failure(made.value(), folder) : failure(errno, folder);
  std::filesystem::path reached = folder;
  for (const std::filesystem::path& part : below) {
    if (failed) break;
    reached /= part;
    Descriptor next(folder_below(at.get(), part.string()));
    const int error = errno;
    if (next.get() >= 0) {
      at = std::move(next);
    } else if (is_a_link(at.get(), part.string())) {
      failed = FileFailure{false, "it is a symbolic link, which is not followed", reached};
    } else {
      failed = failure(error, reached);
    }
  }
  return at;
}

}  // namespace

std::optional<FileFailure> write_whole_file(const std::filesystem::path& folder,
                                            const std::filesystem::path& below,
                                            std::string_view bytes, bool replace) {
  std::optional<FileFailure> failed;
  Descriptor at = folder_of(folder, below.parent_path(), failed);
  if (failed) return failed;
  const std::string name = below.filename().string();
  const std::filesystem::path target = folder / below;
  Descriptor file(-1);
  const std::variant<std::string, int> made = new_part_file(at.get(), file);
  if (const int* failed_to_make = std::get_if<int>(&made)) {
    // A part file's name is never the file's: EEXIST here says nothing of the file itself.
    return FileFailure{false, std::strerror(*failed_to_make), target};
  }
  const auto& part = std::get<std::string>(made);
  int error = write_every_byte(file.get(), bytes);
  if (const int closed = file.close(); error == 0) error = closed;
  if (error == 0) error = put_in_place(at.get(), part, name, replace);
  if (error == 0) return std::nullopt;
  ::unlinkat(at.get(), part.c_str(), 0);
  return failure(error, target);
}

std::optional<FileFailure> remove_files_below(
    const std::filesystem::path& folder, const std::filesystem::path& below,
    const std::function<bool(std::string_view name)>& removed) {
  std::optional<FileFailure> failed;
  const Descriptor at = folder_of(folder, below, failed);
  if (failed) return failed;
  const int listed = ::fcntl(at.get(), F_DUPFD_CLOEXEC, 0);
  DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
  if (listing == nullptr) {
    const int error = errno;
    if (listed >= 0) ::close(listed);
    return failure(error, folder / below);
  }
  for (const dirent* entry = ::readdir(listing); entry != nullptr; entry = ::readdir(listing)) {
    struct stat found {};
    if (!removed(entry->d_name) ||
        ::fstatat(at.get(), entry->d_name, &found, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISDIR(found.st_mode))
      continue;
    if (::unlinkat(at.get(), entry->d_name, 0) != 0 && !failed)
      failed = failure(errno, folder / below / entry->d_name);
  }
  ::closedir(listing);
  return failed;
}

}  // namespace console::platform
