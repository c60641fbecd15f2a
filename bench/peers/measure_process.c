/* measure_process: runs COMMAND as one child process and prints, on its own
 * standard output, "SECONDS KILOBYTES": the wall time from starting the child
 * to its end, and the child's peak resident memory. The child's standard
 * output goes to /dev/null; its standard error stays. Exits with the child's
 * status (128 + the signal when it was killed, 127 when it cannot start).
 *
 * A small C program of its own, so that the child's peak memory is its own:
 * a child forked from a large process (the Python of run-peers) is charged
 * with its parent's memory until it runs the command.
 *
 *   measure_process COMMAND [ARGUMENT...]
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: measure_process COMMAND [ARGUMENT...]\n");
    return 2;
  }
  const double start = Now();
  const pid_t pid = fork();
  if (pid < 0) {
    perror("measure_process: fork");
    return 127;
  }
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    execvp(argv[1], argv + 1);
    perror("measure_process: exec");
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) < 0) {
    perror("measure_process: wait4");
    return 127;
  }
  const double seconds = Now() - start;
  printf("%.9f %ld\n", seconds, usage.ru_maxrss);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
