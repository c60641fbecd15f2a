// The text screen: plain text when standard output is not a terminal, ANSI
// colours and cursor placement when it is, and lines from standard input.
#include "lumaplot/platform/text_console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "lumaplot/platform/program.h"
#include "platform/pty_run.h"
#include "support/child_process.h"

namespace lumaplot {
namespace {

void ColouredMessage() {
  TextColor(14);
  TextBackground(1);
  GotoXY(1, 25);
  WriteText("* Error *");
  NormVideo();
  WriteLine(" done");
}

TEST(TextConsole, NotATerminalGetsTheTextAlone) {
  const auto result = testing::RunInChild([] {
    ColouredMessage();
    TextColor(4 + 128);  // blinking red
    WriteLine();
    EndProgram(0);
  });
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_EQ(result.Stdout, "* Error * done\n\n");
}

TEST(TextConsole, ATerminalGetsColoursAndTheCursor) {
  const testing::TerminalRun run = testing::RunOnTerminal(
      [] {
        ColouredMessage();
        TextColor(4 + 128);
        TextBackground(8);
        WriteText("!");
        EndProgram(0);  // puts the normal colours back
      },
      "");
  EXPECT_EQ(run.ExitStatus, 0);
  // Yellow (14) is bright yellow 93, blue (1) background 44; red (4) is 31,
  // dark grey (8) background 100; blink is 5.
  EXPECT_EQ(run.Output,
            "\x1b[0;93;40m\x1b[0;93;44m\x1b[25;1H* Error *\x1b[0m done\r\n"
            "\x1b[0;31;40;5m\x1b[0;31;100;5m!\x1b[0m");
}

TEST(TextConsole, ReadLineKeepsAtMostTheLengthAndEndsAtEndOfInput) {
  const auto result = testing::RunInChild(
      [] {
        std::printf("[%s]", ReadLine(5).c_str());
        std::printf("[%s]", ReadLine(80).c_str());
        std::printf("[%s]", ReadLine(80).c_str());
        std::printf("[%s]", ReadLine(80).c_str());
        std::printf("%d", std::feof(stdin) != 0 ? 1 : 0);
        std::exit(0);
      },
      "hello world\r\nC:\\BGI\n\nlast without end");
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.Stdout, "[hello][C:\\BGI][][last without end]1");
}

}  // namespace
}  // namespace lumaplot
