// Runs a piece of a test in a child whose standard input and output are a
// pseudo-terminal, for the paths that behave differently on a terminal.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "support/end_guard.h"

namespace lumaplot::testing {

// Runs body in a child whose standard input and output are a pseudo-terminal;
// `typed` is typed into it once the child has written "ready".
struct TerminalRun {
  std::string Output;
  int ExitStatus = -1;
};

inline TerminalRun RunOnTerminal(const std::function<void()>& body, const std::string& typed) {
  TerminalRun run;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    AllowProgramEnd();
    body();
    std::fflush(nullptr);
    _exit(99);
  }
  // Wait for the child's "ready" line before typing.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool typedYet = false;
  char buf[4096];
  for (;;) {
    if (!typedYet && run.Output.find("ready") != std::string::npos) {
      if (write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) break;
      typedYet = true;
    }
    pollfd fd{master, POLLIN, 0};
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
    if (poll(&fd, 1, 100) <= 0) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        run.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        break;
      }
      continue;
    }
    const ssize_t got = read(master, buf, sizeof buf);
    if (got <= 0) break;  // the child ended and closed the terminal
    run.Output.append(buf, static_cast<std::size_t>(got));
  }
  if (run.ExitStatus < 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  close(master);
  return run;
}

}  // namespace lumaplot::testing
