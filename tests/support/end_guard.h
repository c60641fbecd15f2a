// The library ends the program with status 0 on a fatal error, a matrix halt
// or Alt-X; inside a test that would read as a pass. This environment, in
// every test program that includes it (child_process.h does), turns an exit
// before the end of the run into status 1. Paths that are meant to end run in
// a child (RunInChild), where the guard is off.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace lumaplot::testing {

class EndGuard : public ::testing::Environment {
 public:
  static bool& Finished() {
    static bool finished = false;
    return finished;
  }
  void SetUp() override {
    std::atexit([] {
      if (!Finished()) {
        std::fputs("the program ended in the middle of a test\n", stderr);
        _exit(1);
      }
    });
  }
  void TearDown() override { Finished() = true; }
};

// Called in a child process whose body may end the program.
inline void AllowProgramEnd() { EndGuard::Finished() = true; }

inline const bool EndGuardRegistered [[maybe_unused]] =
    (::testing::AddGlobalTestEnvironment(new EndGuard), true);

}  // namespace lumaplot::testing
