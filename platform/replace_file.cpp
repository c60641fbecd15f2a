#include "lumaplot/platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace lumaplot {
namespace {

bool Fail(std::string* error, const std::string& path, int errorNumber) {
  if (error != nullptr) *error = "cannot write " + path + ": " + std::strerror(errorNumber);
  return false;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t done = ::write(fd, p, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

// Writes and closes fd, keeping the first errno of the two.
bool WriteAndClose(int fd, const void* data, std::size_t size) {
  const bool written = WriteAll(fd, data, size);
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written) errno = writeErrno;
  return written && closed;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links ends at (path itself when it is none).
// False for a loop.
bool FollowLinks(std::string& path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return true;  // gone meanwhile: written as a new file
    target.resize(static_cast<std::size_t>(n));
    path = !target.empty() && target[0] == '/' ? target : DirectoryOf(path) + "/" + target;
  }
  errno = ELOOP;
  return false;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A temporary sibling of path, filled, given mode and renamed over path: for
// file systems without unnamed files.
bool ViaTemporarySibling(const std::string& path, const void* data, std::size_t size, mode_t mode) {
  const std::size_t slash = path.rfind('/');
  std::string temporary = slash == std::string::npos ? "." + path + ".XXXXXX"
                                                     : path.substr(0, slash + 1) + "." +
                                                           path.substr(slash + 1) + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  if (::fchmod(fd, mode) != 0 || !WriteAndClose(fd, data, size) ||
      ::rename(temporary.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    return false;
  }
  return true;
}

// An unnamed file in path's directory; -1 with errno EOPNOTSUPP where the
// file system or the kernel has none.
int OpenUnnamed(const std::string& path) {
#ifdef O_TMPFILE
  const int fd = ::open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EISDIR || errno == EINVAL)) errno = EOPNOTSUPP;
  return fd;
#else
  (void)path;
  errno = EOPNOTSUPP;
  return -1;
#endif
}

// Gives the unnamed file fd the name path. False with EEXIST when path is
// taken, EOPNOTSUPP when unnamed files cannot be linked here (no /proc, and
// no privilege for the direct way).
bool LinkUnnamed(int fd, const std::string& path) {
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno != EEXIST) errno = EOPNOTSUPP;
  return false;
}

// Links fd under a free hidden name beside path and renames that over path.
bool LinkOver(int fd, const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string stem = slash == std::string::npos
                               ? "." + path + "."
                               : path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".";
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary =
        stem + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    if (!LinkUnnamed(fd, temporary)) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) == 0) return true;
    const int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    return false;
  }
  return false;
}

// Devices, pipes and files in directories that take no new names.
bool InPlace(const std::string& path, const void* data, std::size_t size, bool truncate) {
  // Without waiting: a pipe that nobody reads refuses (ENXIO) instead of
  // holding the program for ever.
  const int fd = ::open(
      path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0666);
  if (fd < 0) return false;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return WriteAndClose(fd, data, size);
}

}  // namespace

bool ReplaceFile(const std::string& path, const void* data, std::size_t size, std::string* error) {
  if (path.empty()) return Fail(error, "\"\"", ENOENT);
  std::string target = path;
  if (!FollowLinks(target)) return Fail(error, path, errno);

  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists) {
    if (S_ISDIR(existing.st_mode)) return Fail(error, path, EISDIR);
    if (!S_ISREG(existing.st_mode)) {
      if (InPlace(target, data, size, false)) return true;
      return Fail(error, path, errno);
    }
    // Renaming over a file the user may not write would get round its rights.
    if (::access(target.c_str(), W_OK) != 0) return Fail(error, path, errno);
  }
  const mode_t mode = existing.st_mode & 07777;

  // The whole file first, without a name: a death part way leaves nothing.
  const int fd = OpenUnnamed(target);
  if (fd >= 0) {
    bool done = (!exists || ::fchmod(fd, mode) == 0) && WriteAll(fd, data, size);
    if (done) {
      done = !exists && LinkUnnamed(fd, target);
      // Taken meanwhile, or there already: renamed over it.
      if (!done && (exists || errno == EEXIST)) done = LinkOver(fd, target);
    }
    const int saved = errno;
    ::close(fd);
    if (done) return true;
    if (saved != EOPNOTSUPP) return Fail(error, path, saved);
  } else if (errno != EOPNOTSUPP) {
    const int saved = errno;
    if (exists && (saved == EACCES || saved == EPERM) && InPlace(target, data, size, true))
      return true;
    return Fail(error, path, saved);
  }
  if (ViaTemporarySibling(target, data, size, exists ? mode : NewFileMode())) return true;
  return Fail(error, path, errno);
}

}  // namespace lumaplot
