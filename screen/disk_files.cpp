#include "lumaplot/screen/disk_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

ReplacingFile::ReplacingFile(const std::string& name) : name_(name) {
  struct stat existing {};
  mode_t mode = NewFileMode();
  if (stat(name.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) {
      Fail(EISDIR);
      return;
    }
    // Replacing must not get round a file the user may not write.
    if (access(name.c_str(), W_OK) != 0) {
      Fail(errno);
      return;
    }
    // A device or a pipe is written in place: renaming a file over it would
    // put a plain file where the device was (over /dev/full, say).
    if (!S_ISREG(existing.st_mode)) {
      // Without waiting: a pipe that nobody reads refuses (ENXIO) instead of
      // holding the save for ever.
      fd_ = open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd_ < 0) {
        Fail(errno);
      } else {
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
      }
      inPlace_ = true;
      return;
    }
    mode = existing.st_mode & 07777;
  }
  std::string pattern = DirectoryOf(name) + "/." + BaseOf(name) + ".XXXXXX";
  fd_ = mkstemp(pattern.data());
  if (fd_ < 0) {
    Fail(errno);
    return;
  }
  temporary_ = pattern;
  if (fchmod(fd_, mode) != 0) Fail(errno);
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

bool ReplacingFile::Commit() {
  if (Failed()) return false;
  if (!inPlace_ && fsync(fd_) != 0) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) Fail(errno);
  if (!Failed() && !inPlace_ && rename(temporary_.c_str(), name_.c_str()) != 0) Fail(errno);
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

bool InputFile::AtEnd() {
  if (file_ == nullptr) return true;
  const int c = std::fgetc(file_);
  if (c == EOF) return true;
  std::ungetc(c, file_);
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
