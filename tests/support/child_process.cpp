#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lumaplot::testing {
namespace {

// A body must not exit with this status itself, as that would be reported as a normal return.
constexpr int kReturnedStatus = 99;

// Reads both pipes until they close or the deadline passes; feeds input.
void Collect(pid_t pid, int inFd, const std::string& input, int outFd, int errFd,
             int timeoutSeconds, ChildResult& result) {
  size_t written = 0;
  if (input.empty()) {
    close(inFd);
    inFd = -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  bool killed = false;
  while (outFd >= 0 || errFd >= 0) {
    pollfd fds[3];
    int n = 0;
    int outIdx = -1, errIdx = -1, inIdx = -1;
    if (outFd >= 0) {
      fds[n] = {outFd, POLLIN, 0};
      outIdx = n++;
    }
    if (errFd >= 0) {
      fds[n] = {errFd, POLLIN, 0};
      errIdx = n++;
    }
    if (inFd >= 0) {
      fds[n] = {inFd, POLLOUT, 0};
      inIdx = n++;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) {
      if (!killed) kill(pid, SIGKILL);
      killed = true;
      break;
    }
    if (poll(fds, n, static_cast<int>(left)) <= 0) continue;
    char buf[65536];
    auto drain = [&](int idx, int& fd, std::string& into) {
      if (idx < 0 || !(fds[idx].revents & (POLLIN | POLLHUP | POLLERR))) return;
      ssize_t got = read(fd, buf, sizeof buf);
      if (got <= 0) {
        close(fd);
        fd = -1;
      } else {
        into.append(buf, static_cast<size_t>(got));
      }
    };
    drain(outIdx, outFd, result.Stdout);
    drain(errIdx, errFd, result.Stderr);
    if (inIdx >= 0 && (fds[inIdx].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t put = write(inFd, input.data() + written, input.size() - written);
      if (put <= 0) {
        close(inFd);
        inFd = -1;
      } else {
        written += static_cast<size_t>(put);
        if (written == input.size()) {
          close(inFd);
          inFd = -1;
        }
      }
    }
  }
  if (inFd >= 0) close(inFd);
  if (outFd >= 0) close(outFd);
  if (errFd >= 0) close(errFd);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.PeakKb = usage.ru_maxrss;
  if (WIFEXITED(status)) {
    result.Exited = true;
    result.ExitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.Signal = WTERMSIG(status);
  }
}

struct Pipes {
  int in[2], out[2], err[2];
  Pipes() {
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) std::abort();
  }
  void InChild() {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The child must drop its copy of in[1] too, or its own standard input would never reach end
    // of file.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
  }
  void InParent() {
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // A child that ends without reading its input now makes write fail instead of killing the test
    // program. The setting stays on for the whole process.
    signal(SIGPIPE, SIG_IGN);
  }
};

}  // namespace

ChildResult RunInChild(const std::function<void()>& body, const std::string& input,
                       int timeoutSeconds) {
  // Text still buffered here would be copied by fork and come out again in the captured output.
  std::fflush(nullptr);
  Pipes p;
  pid_t pid = fork();
  if (pid == 0) {
    p.InChild();
    AllowProgramEnd();
    body();
    std::fflush(nullptr);
    // _exit skips the exit handlers inherited from the test program, and stdio's flush with them,
    // hence the fflush before it.
    _exit(kReturnedStatus);
  }
  p.InParent();
  ChildResult result;
  Collect(pid, p.in[1], input, p.out[0], p.err[0], timeoutSeconds, result);
  result.ReturnedNormally = result.Exited && result.ExitStatus == kReturnedStatus;
  return result;
}

ChildResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                       const std::vector<std::string>& env, const std::string& input,
                       int timeoutSeconds, const std::string& workingDirectory) {
  std::fflush(nullptr);
  Pipes p;
  pid_t pid = fork();
  if (pid == 0) {
    p.InChild();
    // Status 127 stands for a failed chdir as well as a failed execv. A relative program path is
    // resolved from the new directory.
    if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(127);
    // putenv keeps the pointer it is given, so each entry needs a copy of its own that lasts until
    // execv.
    for (const auto& e : env) putenv(strdup(e.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  p.InParent();
  ChildResult result;
  Collect(pid, p.in[1], input, p.out[0], p.err[0], timeoutSeconds, result);
  return result;
}

}  // namespace lumaplot::testing
