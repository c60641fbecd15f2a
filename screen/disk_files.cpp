#include "lumaplot/screen/disk_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "lumaplot/screen/errors.h"

namespace lumaplot {
namespace {

// The directory a name lives in, for its temporary sibling.
std::string DirectoryOf(const std::string& name) {
  const std::filesystem::path parent = std::filesystem::path(name).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

std::string BaseOf(const std::string& name) {
  const std::string base = std::filesystem::path(name).filename().string();
  return base.empty() ? std::string("file") : base;
}

// What a newly created file would get: 0666 less the process's umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Symbolic links followed at most this many times, as the system does.
constexpr int MaxLinks = 40;

// The name a chain of symbolic links ends at: the file a save writes. A link
// whose target does not exist yet ends at that target (the save creates it).
// False with errno set for a loop or a link that cannot be read.
bool FollowLinks(const std::string& name, std::string& target) {
  target = name;
  for (int hops = 0; hops <= MaxLinks; ++hops) {
    struct stat info {};
    if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t got = readlink(target.c_str(), link.data(), link.size());
    if (got < 0) return false;
    link.resize(static_cast<std::size_t>(got));
    const std::filesystem::path to(link);
    target = to.is_absolute() ? link : (std::filesystem::path(DirectoryOf(target)) / to).string();
  }
  errno = ELOOP;
  return false;
}

// A fresh hidden name beside `name` for a complete file on its way into place.
std::string HiddenSibling(const std::string& name, unsigned attempt) {
  static unsigned counter = 0;
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%d.%u.%u", static_cast<int>(getpid()), ++counter, attempt);
  return DirectoryOf(name) + "/." + BaseOf(name) + suffix;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& name) {
  if (!FollowLinks(name, target_)) {
    Fail(errno);
    return;
  }
  struct stat existing {};
  mode_t mode = NewFileMode();
  const bool exists = stat(target_.c_str(), &existing) == 0;
  if (exists) {
    if (S_ISDIR(existing.st_mode)) {
      Fail(EISDIR);
      return;
    }
    // Replacing must not get round a file the user may not write.
    if (access(target_.c_str(), W_OK) != 0) {
      Fail(errno);
      return;
    }
    // A device or a pipe is written in place: renaming a file over it would
    // put a plain file where the device was (over /dev/full, say).
    if (!S_ISREG(existing.st_mode)) {
      // Without waiting: a pipe that nobody reads refuses (ENXIO) instead of
      // holding the save for ever.
      fd_ = open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd_ < 0) {
        Fail(errno);
      } else {
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
      }
      way_ = Way::Device;
      return;
    }
    mode = existing.st_mode & 07777;
  }
  if (OpenTemporary(mode)) return;
  const int why = errno;
  // No temporary file beside it (a directory the user may not write): the
  // file the user may write is written where it is.
  if (exists) {
    fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ >= 0) {
      way_ = Way::InPlace;
      return;
    }
  }
  Fail(why);
}

bool ReplacingFile::OpenTemporary(mode_t mode) {
  // An unnamed file needs /proc to be linked by its descriptor.
  if (access("/proc/self/fd", X_OK) == 0) {
    fd_ = open(DirectoryOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      way_ = Way::Unnamed;
      if (fchmod(fd_, mode) != 0) Fail(errno);
      return true;
    }
  }
  std::string pattern = DirectoryOf(target_) + "/." + BaseOf(target_) + ".XXXXXX";
  fd_ = mkstemp(pattern.data());
  if (fd_ < 0) return false;
  way_ = Way::Named;
  temporary_ = pattern;
  if (fchmod(fd_, mode) != 0) Fail(errno);
  return true;
}

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) close(fd_);
  if (!committed_ && !temporary_.empty()) unlink(temporary_.c_str());
}

void ReplacingFile::Fail(int errorNumber) {
  if (error_.empty()) error_ = std::strerror(errorNumber);
}

bool ReplacingFile::Write(const void* data, std::size_t n) {
  const auto* p = static_cast<const char*>(data);
  while (n > 0 && !Failed()) {
    const ssize_t done = write(fd_, p, n);
    if (done < 0) {
      if (errno != EINTR) Fail(errno);
      continue;
    }
    p += done;
    n -= static_cast<std::size_t>(done);
  }
  if (!Failed() && way_ == Way::InPlace) {
    const off_t at = lseek(fd_, 0, SEEK_CUR);
    if (at > end_) end_ = static_cast<long>(at);
  }
  return !Failed();
}

bool ReplacingFile::WriteAt(long offset, const void* data, std::size_t n) {
  if (Failed()) return false;
  if (lseek(fd_, offset, SEEK_SET) < 0) {
    Fail(errno);
    return false;
  }
  return Write(data, n);
}

// The complete unnamed file gets a name: straight the target's when there is
// no file of that name yet, else a hidden sibling that is renamed over it.
bool ReplacingFile::LinkIntoPlace() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return true;
  }
  if (errno != EEXIST) return false;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string hidden = HiddenSibling(target_, attempt);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (rename(hidden.c_str(), target_.c_str()) == 0) return true;
    const int why = errno;
    unlink(hidden.c_str());
    errno = why;
    return false;
  }
  errno = EEXIST;
  return false;
}

bool ReplacingFile::Commit() {
  if (Failed()) return false;
  if (way_ == Way::InPlace && ftruncate(fd_, end_) != 0) Fail(errno);
  if (way_ != Way::Device && !Failed() && fsync(fd_) != 0) Fail(errno);
  if (way_ == Way::Unnamed && !Failed() && !LinkIntoPlace()) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) Fail(errno);
  if (way_ == Way::Named && !Failed() && rename(temporary_.c_str(), target_.c_str()) != 0) {
    Fail(errno);
  }
  committed_ = !Failed();
  return committed_;
}

InputFile::InputFile(const std::string& name) {
  // A named pipe without a writer would hold the open for ever: it is opened
  // without waiting, then read as usual (giving its end at once).
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file_ = fdopen(fd, "rb");
    if (file_ == nullptr) close(fd);
  }
  if (file_ == nullptr) {
    error_ = std::strerror(errno);
    return;
  }
  struct stat info {};
  if (fstat(fileno(file_), &info) == 0 && S_ISDIR(info.st_mode)) {
    error_ = std::strerror(EISDIR);
    std::fclose(file_);
    file_ = nullptr;
  }
}

InputFile::~InputFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool InputFile::ReadExactly(void* data, std::size_t n) {
  if (file_ == nullptr) return false;
  if (std::fread(data, 1, n, file_) == n) return true;
  if (std::ferror(file_) != 0 && error_.empty()) error_ = std::strerror(errno);
  return false;
}

std::string FileErrorLine(const std::string& procName, const std::string& verb,
                          const std::string& fileName, const std::string& reason) {
  return "* Error * " + procName + " * Cannot " + verb + " " + fileName + ": " + reason;
}

bool ReportFileError(const std::string& procName, const std::string& verb,
                     const std::string& fileName, const std::string& reason) {
  NewError(false, procName, FileErrorLine(procName, verb, fileName, reason), FirstCallerCode);
  return false;
}

bool IsCountedTag(unsigned length, const char* chars, const char* tag) {
  const std::size_t n = std::strlen(tag);
  return length == n && std::memcmp(chars, tag, n) == 0;
}

}  // namespace lumaplot
