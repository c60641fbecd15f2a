// Runs a piece of a test in a child process, for the paths where the program
// ends (fatal errors, matrix halts, Alt-X), and reports how the child ended.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/end_guard.h"

namespace lumaplot::testing {

struct ChildResult {
  bool Exited = false;  // ended by exit(), not by a signal
  int ExitStatus = -1;  // valid when Exited
  int Signal = 0;       // valid when not Exited
  std::string Stdout;
  std::string Stderr;
  bool ReturnedNormally = false;  // body returned instead of ending the program
  // The child's peak resident memory in KiB (its ru_maxrss). A child that
  // execs counts the pages it shared with the test before the exec too.
  long PeakKb = 0;
};

// Forks; in the child, standard input is `input` (a pipe closed after it),
// standard output and error are captured, then body runs (and may end the
// program: the end guard is off in the child). When body returns,
// the child exits with status 99 and ReturnedNormally is set. A child that
// runs longer than timeoutSeconds is killed (Signal = SIGKILL).
ChildResult RunInChild(const std::function<void()>& body, const std::string& input = "",
                       int timeoutSeconds = 30);

// Runs a program with arguments and environment additions ("NAME=value"),
// capturing its output the same way.
ChildResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                       const std::vector<std::string>& env = {}, const std::string& input = "",
                       int timeoutSeconds = 60, const std::string& workingDirectory = "");

}  // namespace lumaplot::testing
