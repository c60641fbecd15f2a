#include "lumaplot/platform/replace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace lumaplot {
namespace {

// Symbolic links followed at most this many times, as the system does.
constexpr int MaxLinks = 40;

// How a way of writing through a temporary file ended.
struct Outcome {
  enum Kind {
    Done,
    Failed,       // final: Error says why
    NoTemporary,  // none could be made or put in place here: Error says why
    Unsupported,  // no unnamed files here: a named temporary file serves
  } Is;
  int Error = 0;
};

Outcome Fails(Outcome::Kind kind) { return {kind, errno}; }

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

// Closes fd after a failure, keeping its errno.
void CloseAfterFailure(int fd) {
  const int why = errno;
  ::close(fd);
  errno = why;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A fresh hidden name beside path: ".plot.png.<pid>-<n>".
std::string HiddenName(const std::string& path) {
  static unsigned counter = 0;
  const std::size_t cut = path.rfind('/') + 1;  // 0 without a slash
  return path.substr(0, cut) + "." + path.substr(cut) + "." + std::to_string(::getpid()) + "-" +
         std::to_string(++counter);
}

// The kernel's rule for links in a sticky directory that everyone may write
// (fs.protected_symlinks): followed only when they are the follower's or the
// directory owner's, so that nobody can plant a link in /tmp that turns
// another user's save into a write over a file of theirs.
bool MayFollow(const std::string& link, const struct stat& linkInfo) {
  struct stat dir {};
  if (::stat(DirectoryOf(link).c_str(), &dir) != 0) return true;
  constexpr mode_t OpenToAll = S_ISVTX | S_IWOTH;
  if ((dir.st_mode & OpenToAll) != OpenToAll) return true;
  return linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == dir.st_uid;
}

// Follows path's symbolic links to the name they end at; info is that name's
// lstat, exists false when nothing has the name yet (a link to nothing makes
// its target). 0 or the errno that stopped it.
int FollowLinks(std::string& path, struct stat& info, bool& exists) {
  for (int hops = 0; hops <= MaxLinks; ++hops) {
    exists = ::lstat(path.c_str(), &info) == 0;
    if (!exists) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(info.st_mode)) return 0;
    if (!MayFollow(path, info)) return EACCES;
    char to[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), to, sizeof to);
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) == sizeof to) return ENAMETOOLONG;
    const std::string target(to, static_cast<std::size_t>(n));
    path = !target.empty() && target[0] == '/' ? target : DirectoryOf(path) + "/" + target;
  }
  return ELOOP;
}

// A rename refused by the directory (no right to write it, or a sticky one
// and another user's file): the file may still be written in place.
bool RefusedByTheDirectory(int error) { return error == EACCES || error == EPERM; }

// Gives the unnamed file fd the name path; errno EEXIST when path is taken,
// EOPNOTSUPP when unnamed files cannot be linked here (no /proc, and no
// privilege for the direct way).
bool LinkUnnamed(int fd, const std::string& path) {
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno == ENOENT || errno == EPERM) errno = EOPNOTSUPP;
  return false;
}

// What is written where: the name the links lead to, whether a file has it
// already and that file's permission bits.
struct Job {
  std::string Path;
  const void* Data;
  std::size_t Size;
  Durability Sync;
  bool Exists = false;
  mode_t Mode = 0;

  // Gives fd the replaced file's permission bits and the bytes, synced when
  // asked. (A new file keeps what any new file gets: 0666 less the umask, or
  // the directory's default rights.)
  bool Fill(int fd) const {
    return (!Exists || ::fchmod(fd, Mode) == 0) && WriteAll(fd, Data, Size) && Synced(fd);
  }
  bool Synced(int fd) const { return Sync == Durability::Cached || ::fsync(fd) == 0; }
};

// Once the file has its name, the name itself is made durable. Best effort:
// the file is complete either way, and some file systems cannot sync a
// directory.
void SyncDirectory(const Job& job) {
  if (job.Sync == Durability::Cached) return;
  const int fd = ::open(DirectoryOf(job.Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Swaps the complete file under hidden with the one at path and removes the
// old one, now under hidden. A rename over a file makes ext4 write the new
// file's data out first (about a millisecond for a small picture), a swap does
// not: for a file left to the system's cache that wait buys nothing. Either
// name holds a whole file at every moment. False, with nothing changed, where
// the system cannot swap names; the caller renames instead.
bool SwapIn(const std::string& hidden, const std::string& path) {
#ifdef RENAME_EXCHANGE
  if (::renameat2(AT_FDCWD, hidden.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0)
    return false;
  if (::unlink(hidden.c_str()) == 0) return true;
  // Not a file there now (a directory put at path meanwhile): swapped back,
  // and the rename then refuses as it should.
  ::renameat2(AT_FDCWD, hidden.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE);
  return false;
#else
  (void)hidden;
  (void)path;
  return false;
#endif
}

// Puts the complete unnamed file fd in place of the file path: under a free
// hidden name, swapped with it (a cached file) or renamed over it.
Outcome LinkOver(int fd, const std::string& path, Durability durability) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string hidden = HiddenName(path);
    if (!LinkUnnamed(fd, hidden)) {
      if (errno == EEXIST) continue;
      return Fails(errno == EOPNOTSUPP ? Outcome::Unsupported : Outcome::Failed);
    }
    if (durability == Durability::Cached && SwapIn(hidden, path)) return {Outcome::Done};
    if (::rename(hidden.c_str(), path.c_str()) == 0) return {Outcome::Done};
    const int why = errno;
    ::unlink(hidden.c_str());
    return {RefusedByTheDirectory(why) ? Outcome::NoTemporary : Outcome::Failed, why};
  }
  return {Outcome::Failed, EEXIST};
}

// The whole file first, without a name: a death part way leaves nothing.
Outcome ViaUnnamedFile(const Job& job) {
#ifdef O_TMPFILE
  const int fd = ::open(DirectoryOf(job.Path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
  const int fd = -1;
  errno = EOPNOTSUPP;
#endif
  if (fd < 0) {
    // EISDIR and EINVAL: a kernel or file system that has no unnamed files.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return {Outcome::Unsupported};
    return Fails(Outcome::NoTemporary);
  }
  Outcome outcome{Outcome::Done};
  if (!job.Fill(fd)) {
    outcome = Fails(Outcome::Failed);
  } else if (job.Exists || !LinkUnnamed(fd, job.Path)) {
    // There already, or taken meanwhile (EEXIST): renamed over it.
    if (job.Exists || errno == EEXIST) {
      outcome = LinkOver(fd, job.Path, job.Sync);
    } else {
      outcome = Fails(errno == EOPNOTSUPP ? Outcome::Unsupported : Outcome::Failed);
    }
  }
  if (::close(fd) != 0 && outcome.Is == Outcome::Done) outcome = Fails(Outcome::Failed);
  return outcome;
}

// Where there are no unnamed files: a hidden file beside the target, filled
// and renamed over it, removed when anything fails.
Outcome ViaNamedFile(const Job& job) {
  std::string hidden;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    hidden = HiddenName(job.Path);
    fd = ::open(hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return Fails(Outcome::NoTemporary);
  }
  if (fd < 0) return {Outcome::Failed, EEXIST};
  Outcome outcome{Outcome::Done};
  if (!job.Fill(fd)) {
    CloseAfterFailure(fd);
    outcome = Fails(Outcome::Failed);
  } else if (::close(fd) != 0) {
    outcome = Fails(Outcome::Failed);
  } else if (::rename(hidden.c_str(), job.Path.c_str()) != 0) {
    outcome = Fails(RefusedByTheDirectory(errno) ? Outcome::NoTemporary : Outcome::Failed);
  }
  if (outcome.Is != Outcome::Done) ::unlink(hidden.c_str());
  return outcome;
}

// The existing file written over where it is and cut to the new size, for
// want of a temporary file (whyNot: why, also the reason given when the file
// cannot be opened either). 0 or errno.
int InPlace(const Job& job, int whyNot) {
  const int fd = ::open(job.Path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return whyNot;
  if (!WriteAll(fd, job.Data, job.Size) || ::ftruncate(fd, static_cast<off_t>(job.Size)) != 0 ||
      !job.Synced(fd)) {
    CloseAfterFailure(fd);
    return errno;
  }
  return ::close(fd) == 0 ? 0 : errno;
}

// A device or a pipe, as it is: a file renamed over it would put a plain
// file where the device was (over /dev/full, say). Opened without waiting, so
// that a pipe nobody reads refuses (ENXIO) instead of holding the program for
// ever; nothing to sync.
int WriteDevice(const Job& job) {
  const int fd = ::open(job.Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!WriteAll(fd, job.Data, job.Size)) {
    CloseAfterFailure(fd);
    return errno;
  }
  return ::close(fd) == 0 ? 0 : errno;
}

int Replace(const std::string& path, const void* data, std::size_t size, Durability durability) {
  if (path.empty()) return ENOENT;
  Job job{path, data, size, durability};
  struct stat info {};
  if (const int error = FollowLinks(job.Path, info, job.Exists)) return error;
  if (job.Exists) {
    if (S_ISDIR(info.st_mode)) return EISDIR;
    // Replacing must not get round a file the user may not write.
    if (::access(job.Path.c_str(), W_OK) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return WriteDevice(job);
    job.Mode = info.st_mode & 07777;
  }
  Outcome outcome = ViaUnnamedFile(job);
  if (outcome.Is == Outcome::Unsupported) outcome = ViaNamedFile(job);
  switch (outcome.Is) {
    case Outcome::Done:
      SyncDirectory(job);
      return 0;
    case Outcome::NoTemporary:
      return job.Exists ? InPlace(job, outcome.Error) : outcome.Error;
    case Outcome::Failed:
    case Outcome::Unsupported:
      break;
  }
  return outcome.Error;
}

}  // namespace

bool ReplaceFile(const std::string& path, const void* data, std::size_t size, Durability durability,
                 std::string* reason) {
  const int error = Replace(path, data, size, durability);
  if (error != 0 && reason != nullptr) *reason = std::strerror(error);
  return error == 0;
}

bool WritePictureFile(const std::string& path, const void* data, std::size_t size,
                      std::string* error) {
  std::string reason;
  if (ReplaceFile(path, data, size, Durability::Cached, &reason)) return true;
  if (error != nullptr) *error = "cannot write " + (path.empty() ? "\"\"" : path) + ": " + reason;
  return false;
}

}  // namespace lumaplot
