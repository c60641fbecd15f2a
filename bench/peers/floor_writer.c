/* floor_writer: the least a process can do that leaves a picture, for
 * run-peers' floor row: it starts, writes BYTES bytes to PATH the way the
 * library writes a picture (an unnamed file in PATH's directory, linked as
 * PATH, or when PATH exists linked beside it and swapped with it, the old file
 * then removed) and exits. No drawing, no encoding, no C++ runtime: what is
 * left of a one-picture run is the machine's share.
 *
 *   floor_writer PATH BYTES
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int Fail(const char* what) {
  perror(what);
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: floor_writer PATH BYTES\n");
    return 2;
  }
  const char* path = argv[1];
  const long bytes = atol(argv[2]);
  static char data[1 << 22];  /* zeros: what is written does not matter */
  if (bytes < 0 || bytes > (long)sizeof data) {
    fprintf(stderr, "floor_writer: BYTES from 0 to %zu\n", sizeof data);
    return 2;
  }

  char directory[4096] = ".";
  const char* slash = strrchr(path, '/');
  if (slash != NULL) {
    const size_t n = slash == path ? 1 : (size_t)(slash - path);
    if (n >= sizeof directory) return 2;
    memcpy(directory, path, n);
    directory[n] = '\0';
  }
  struct stat st;
  const int exists = stat(path, &st) == 0;
  if (exists && access(path, W_OK) != 0) return Fail("floor_writer: access");

  const int fd = open(directory, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return Fail("floor_writer: open");
  if (exists && fchmod(fd, st.st_mode & 07777) != 0) return Fail("floor_writer: fchmod");
  for (long done = 0; done < bytes;) {
    const ssize_t n = write(fd, data + done, (size_t)(bytes - done));
    if (n < 0) return Fail("floor_writer: write");
    done += n;
  }
  char self[64], temporary[4200];
  snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  if (!exists) {
    if (linkat(AT_FDCWD, self, AT_FDCWD, path, AT_SYMLINK_FOLLOW) != 0)
      return Fail("floor_writer: linkat");
  } else {
    snprintf(temporary, sizeof temporary, "%s.%d", path, (int)getpid());
    if (linkat(AT_FDCWD, self, AT_FDCWD, temporary, AT_SYMLINK_FOLLOW) != 0)
      return Fail("floor_writer: linkat");
    if (renameat2(AT_FDCWD, temporary, AT_FDCWD, path, RENAME_EXCHANGE) != 0 ||
        unlink(temporary) != 0)
      return Fail("floor_writer: renameat2");
  }
  return close(fd) == 0 ? 0 : Fail("floor_writer: close");
}
