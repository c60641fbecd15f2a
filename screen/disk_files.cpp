/*
 * Opens a file for block reading and keeps the system's reason when that fails, then builds and
 * shows the line that reports it. A read from an open file records a reason only for a real read
 * error, so false with an empty reason means the file ended early.
 */
#include "lumaplot/screen/disk_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lumaplot/screen/errors.h"

namespace lumaplot {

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
  // Opening a directory read-only succeeds and only reading it fails, so it is turned away here
  // with the reason a read would give.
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
  // The caller's code makes NewError show the finished line as it stands, without a second prefix.
  NewError(false, procName, FileErrorLine(procName, verb, fileName, reason), FirstCallerCode);
  return false;
}

bool IsCountedTag(unsigned length, const char* chars, const char* tag) {
  const std::size_t n = std::strlen(tag);
  // Length goes first: a stored 4 fails against a 5-character tag before any character is
  // compared.
  return length == n && std::memcmp(chars, tag, n) == 0;
}

}  // namespace lumaplot
