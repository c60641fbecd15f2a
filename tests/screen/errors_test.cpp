// Error reporting: the line for every kind of code, the status-line and the
// text-screen forms, fatal endings in a child process, the guarded heap.
#include "lumaplot/screen/errors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <set>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/heap.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/text_buffer.h"
#include "lumaplot/screen/utils.h"
#include "support/case_names.h"
#include "support/child_process.h"

namespace lumaplot {
namespace {

using testing::RunInChild;

// Checks error reports in two steps: ErrorLine as a plain function from its arguments to a text,
// driven by a table of LineCase rows, then NewError, which shows that line and waits for a key.
// Fatal reports end the process, so they run in a child that yields exit status and output.
// Whether graphics mode is active decides where the line appears: on standard output or in the
// status line at the bottom of the framebuffer. The last tests cover the limited heap, from which
// the text buffer of graphics mode is also taken.
struct LineCase {
  bool Fatal;
  std::string Proc;
  // Replaces the first # of the message; for the caller's own codes, 101 to 200, it is the whole
  // line.
  std::string Param;
  int Code;
  std::string Line;
};
inline void PrintTo(const LineCase& c, std::ostream* os) {
  *os << "code " << c.Code << (c.Fatal ? " fatal" : "");
}

class ErrorLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ErrorLineTest, FormatsTheLine) {
  const auto& c = GetParam();
  EXPECT_EQ(ErrorLine(c.Fatal, c.Proc, c.Param, static_cast<std::uint16_t>(c.Code)), c.Line);
}

// Codes 1 to 100 use the message table, 101 to 200 show Param alone, and the rest are reported as
// code 1. In the first cut case at the end, the text before the z's takes 55 characters, which
// leaves room for 25 of them and loses the closing quote; in the second the prefix takes 14,
// leaving 66 n's and no message.
INSTANTIATE_TEST_SUITE_P(
    Codes, ErrorLineTest,
    ::testing::Values(
        LineCase{false, "LoadScreen", "Plot.scr", 8,
                 "* Error * 8 * LoadScreen * File Plot.scr not found"},
        LineCase{true, "DefAttr", "1..x", 32,
                 "* Fatal error * 32 * DefAttr * Sintax error in string \"1..x\""},
        LineCase{true, "Plot", "abc", 13, "* Fatal error * 13 * Plot * Invalid number of columns"},
        LineCase{true, "GetMemory", "", 31, "* Fatal error * 31 * GetMemory * Not enough memory"},
        LineCase{true, "InitGraphMode", "Graphics hardware not detected", 2,
                 "* Fatal error * 2 * InitGraphMode * Graphics hardware not detected"},
        LineCase{false, "DemoText", "", 2, "* Error * 2 * DemoText * "},
        LineCase{true, "X", "a#b", 8,
                 "* Fatal error * 8 * X * File a#b not found"},  // first "#" only
        LineCase{false, "Axis", "", 33, "* Error * 33 * Axis * Illegal scaling parameters"},
        // The caller's own text, undecorated.
        LineCase{false, "", "Attention : Demo is tested in EGA mode only", 101,
                 "Attention : Demo is tested in EGA mode only"},
        LineCase{true, "Ignored", "own text", 200, "own text"},
        LineCase{false, "Any", std::string(90, 'p'), 150, std::string(80, 'p')},
        // Invalid codes are reported as code 1 from NewError.
        LineCase{false, "Plot", "abc", 0, "* Error * 1 * NewError * Invalid error code"},
        LineCase{false, "Plot", "abc", 201, "* Error * 1 * NewError * Invalid error code"},
        LineCase{true, "Plot", "abc", 65535, "* Fatal error * 1 * NewError * Invalid error code"},
        // A table code without a message keeps its number.
        LineCase{false, "Plot", "abc", 34, "* Error * 34 * Plot * Invalid error code"},
        LineCase{true, "Hist", "", 100, "* Fatal error * 100 * Hist * Invalid error code"},
        // Cut at 80 characters: the message after "#", then the whole line.
        LineCase{true, "DefAttr", std::string(80, 'z'), 32,
                 ("* Fatal error * 32 * DefAttr * Sintax error in string \"" + std::string(80, 'z'))
                     .substr(0, 80)},
        LineCase{false, std::string(100, 'n'), "", 4,
                 ("* Error * 4 * " + std::string(100, 'n')).substr(0, 80)}),
    testing::NamedBy([](const LineCase& c) {
      // Two rows share Fatal, code 32 and DefAttr; without the long suffix their names would be
      // equal, which googletest refuses. Proc is cut because one row has 100 characters there.
      return (c.Fatal ? "Fatal" : "Error") + std::to_string(c.Code) + " " + c.Proc.substr(0, 12) +
             (c.Param.size() >= 80 ? " long" : "");
    }));

TEST(ErrorText, HasAMessageForCodes1To33Only) {
  EXPECT_EQ(ErrorText(0), "");
  // 33 is the last code with a text. For 34 ErrorText returns an empty string, and ErrorLine shows
  // "Invalid error code" in its place.
  for (int code = 1; code <= 33; ++code) EXPECT_FALSE(ErrorText(code).empty()) << code;
  EXPECT_EQ(ErrorText(34), "");
  EXPECT_EQ(ErrorText(2), "#");
  EXPECT_EQ(ErrorText(23), "Different number of elements in columns");
  EXPECT_EQ(ErrorText(30), "Procedures are not included during compilation");
  EXPECT_EQ(ErrorText(32), "Sintax error in string \"#\"");
}

// The line as the text screen shows it when standard output is not a terminal.
std::string TextScreenLine(const std::string& line) { return PadRight(line, 79) + "\n"; }

TEST(NewErrorTextScreen, FatalWritesLine25PaddedTo79AndEndsWithStatus0) {
  const auto result = RunInChild([] {
    UseKeyScript("Enter");
    NewError(true, "DefAttr", "x", 32);
  });
  EXPECT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_FALSE(result.ReturnedNormally);
  EXPECT_EQ(result.Stdout,
            TextScreenLine("* Fatal error * 32 * DefAttr * Sintax error in string \"x\""));
}

TEST(NewErrorTextScreen, NonFatalReturnsAfterAKey) {
  const auto result = RunInChild([] {
    UseKeyScript("+a Space");  // the typed-ahead key does not end the wait
    NewError(false, "LoadScreen", "Plot.scr", 8);
    // Reached when NewError returns; the output then has this word right after the padded line.
    std::printf("after");
  });
  EXPECT_TRUE(result.ReturnedNormally);
  EXPECT_EQ(result.Stdout,
            TextScreenLine("* Error * 8 * LoadScreen * File Plot.scr not found") + "after");
}

TEST(NewErrorTextScreen, WaitsForTheKeyBeforeEnding) {
  // No key to be had: the wait ends the run as a used-up key script does.
  const auto result = RunInChild([] {
    // The leading plus makes Enter a key typed ahead, which the wait discards. Status 3 instead of
    // 0 therefore proves that the wait comes before the ending.
    UseKeyScript("+Enter");
    NewError(true, "Plot", "", 13);
  });
  EXPECT_EQ(result.ExitStatus, 3);
}

class NewErrorGraphics : public ::testing::Test {
 protected:
  void SetUp() override { InitGraphMode(); }
  void TearDown() override { CloseGraphMode(); }
};

TEST_F(NewErrorGraphics, NonFatalShowsTheLineInErrorColoursAndReturns) {
  UseKeyScript("Enter");
  NewError(false, "LoadScreen", "Plot.scr", 8);
  EXPECT_TRUE(GraphicsActive);
  const int top = GetMaxY() - (StatusHeight - 1);
  const std::string line = "* Error * 8 * LoadScreen * File Plot.scr not found";
  std::set<int> textPart, rest;
  for (int y = top; y <= GetMaxY(); ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) {
      const int c = Screen().Pixels[static_cast<std::size_t>(y * Screen().Width + x)];
      (x < static_cast<int>(line.size()) * CharWidth ? textPart : rest).insert(c);
    }
  }
  // Both sets must match exactly: letters in colour 0 on colour 12, and nothing but 12 beyond the
  // 50 characters of text, so the background reaches the right edge.
  EXPECT_EQ(textPart, (std::set<int>{12, 0}));
  EXPECT_EQ(rest, (std::set<int>{12}));
}

TEST(NewErrorGraphicsFatal, LeavesGraphicsModeThenEndsWithStatus0) {
  const auto result = RunInChild([] {
    InitGraphMode();
    // Runs inside exit and prints the state NewError left. Handlers run in reverse order of
    // registration, so this one, registered after InitGraphMode, runs before one registered there
    // could close graphics. The expected output has no error line, since with graphics active it
    // does not go to standard output.
    std::atexit([] {
      std::printf("active %d, open %d, buffer %d\n", GraphicsActive, GraphOpen(),
                  TextBuffer != nullptr);
    });
    UseKeyScript("Enter");
    NewError(true, "Axis", "", 4);
  });
  EXPECT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_FALSE(result.ReturnedNormally);
  EXPECT_EQ(result.Stdout, "active 0, open 0, buffer 0\n");
}

TEST(GetMemory, ExactlyTheLargestFreeBlockIsEnough) {
  // Limits the heap to 1000 bytes, so the request below takes it to the last byte.
  SetHeapLimit(1000);
  void* p = nullptr;
  GetMemory(p, 1000);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(LargestFreeBlock(), 0u);
  EXPECT_EQ(static_cast<unsigned char*>(p)[999], 0);  // handed out cleared
  // Besides giving back the 1000 bytes, FreeMemory sets p to null.
  FreeMemory(p, 1000);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(LargestFreeBlock(), 1000u);
}

TEST(GetMemory, OneByteMoreIsFatalError31) {
  const auto result = RunInChild([] {
    SetHeapLimit(1000);
    UseKeyScript("Enter");
    void* p = nullptr;
    GetMemory(p, 1001);
  });
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_FALSE(result.ReturnedNormally);
  EXPECT_EQ(result.Stdout, TextScreenLine("* Fatal error * 31 * GetMemory * Not enough memory"));
}

TEST(CloseGraphics, FreesTheTextBufferAndLeavesGraphicsMode) {
  const auto before = LargestFreeBlock();
  InitGraphMode();
  ASSERT_NE(TextBuffer, nullptr);
  // The text buffer, 81 bytes for each of its TextLines lines, accounts for the whole difference,
  // and CloseGraphics has to return exactly that much.
  EXPECT_EQ(before - LargestFreeBlock(), static_cast<std::uint32_t>(TextLines) * 81);
  CloseGraphics();
  EXPECT_FALSE(GraphicsActive);
  EXPECT_FALSE(GraphOpen());
  EXPECT_EQ(TextBuffer, nullptr);
  EXPECT_EQ(LargestFreeBlock(), before);
  CloseGraphics();  // a second close has nothing left to do
  EXPECT_EQ(LargestFreeBlock(), before);
}

}  // namespace
}  // namespace lumaplot
