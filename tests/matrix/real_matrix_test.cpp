// RealMatrix: the size and memory rules, the column-by-column layout, and
// every halting message (in a child process, since the program ends).
#include "lumaplot/matrix/real_matrix.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/heap.h"
#include "support/child_process.h"

namespace lumaplot {
namespace {

// Runs body in a child and expects the matrix halt: the message and a line
// end on standard output, exit status 0.
void ExpectHalt(const std::function<void()>& body, const std::string& message) {
  const auto result = testing::RunInChild(body);
  // A halt exits with status 0, like a successful run, so the status alone does not prove that the
  // program stopped inside body.
  EXPECT_FALSE(result.ReturnedNormally) << "the program went on after: " << message;
  EXPECT_TRUE(result.Exited) << "signal " << result.Signal;
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_EQ(result.Stdout, message + "\n");
}

// Hands back the descriptor while its elements stay on the library's heap. The caller must release
// them with FreeA, or the tests that compare LargestFreeBlock would find less memory free.
RealMatrix Made(std::uint16_t rows, std::uint16_t cols) {
  RealMatrix m;
  MakeArray(m, rows, cols);
  return m;
}

// [SECTION] Making and releasing

TEST(MakeArray, FillsTheDescriptor) {
  RealMatrix m = Made(3, 2);
  EXPECT_EQ(m.Rows, 3);
  EXPECT_EQ(m.Cols, 2);
  EXPECT_NE(m.Data, nullptr);
  EXPECT_EQ(m.Check, MatrixMagic);
  EXPECT_EQ(ARow(m), 3);
  EXPECT_EQ(ACol(m), 2);
  FreeA(m);
  // FreeA clears the check word, so the descriptor counts as not initialised again and a second
  // FreeA or an element access halts.
  EXPECT_EQ(m.Check, 0);
}

// Each shape has 10750 elements (25 * 430 = 10750), which makes 64500 bytes. One element more is
// refused as too big in HaltingMessages.
TEST(MakeArray, LargestAcceptedSizes) {
  const struct { std::uint16_t rows, cols; } cases[] = {{1, 10750}, {10750, 1}, {25, 430}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
    const std::uint32_t before = LargestFreeBlock();
    RealMatrix m = Made(c.rows, c.cols);
    EXPECT_EQ(before - LargestFreeBlock(), 64500u);  // 6 bytes an element
    LetA(m, c.rows, c.cols, 7.5);                    // the last element is usable
    EXPECT_EQ(GetA(m, c.rows, c.cols), 7.5);
    FreeA(m);
    EXPECT_EQ(LargestFreeBlock(), before);
  }
}

TEST(MakeArray, MemoryReserveBoundary) {
  // 10 elements = 60 bytes, and 200 bytes stay free.
  SetHeapLimit(260);
  // 260 - 60 leaves exactly the 200 bytes that must stay free. With a limit of 259 the same call
  // halts, as a case in HaltingMessages shows.
  RealMatrix m = Made(1, 10);
  EXPECT_EQ(LargestFreeBlock(), 200u);
  FreeA(m);
  EXPECT_EQ(LargestFreeBlock(), 260u);
}

// An empty matrix is a valid one: it reports both sizes and must be released like others. It has
// no valid index, so reading or writing an element halts.
TEST(MakeArray, ZeroRowsOrColumnsAccepted) {
  RealMatrix m = Made(0, 5);
  EXPECT_EQ(ARow(m), 0);
  EXPECT_EQ(ACol(m), 5);
  FreeA(m);
  RealMatrix n = Made(4, 0);
  EXPECT_EQ(ACol(n), 0);
  FreeA(n);
}

TEST(MakeArray, IgnoresThePreviousContents) {
  // A descriptor that looks valid but holds garbage is not released.
  RealMatrix m{5, 5, reinterpret_cast<Real*>(0x10), MatrixMagic};
  // MakeArray overwrites the descriptor without looking at it, so the bad pointer is never
  // followed. For the same reason a matrix still in use must go through FreeA before it is made
  // again, or its block is lost.
  MakeArray(m, 2, 2);
  LetA(m, 2, 2, 1.0);
  EXPECT_EQ(GetA(m, 2, 2), 1.0);
  FreeA(m);
}

// [SECTION] Elements

TEST(RealMatrix, StoredColumnByColumn) {
  RealMatrix m = Made(3, 2);
  for (std::uint16_t j = 1; j <= 2; ++j)
    for (std::uint16_t i = 1; i <= 3; ++i) LetA(m, i, j, 10.0 * i + j);
  // The offset from 0 is (j - 1) * Rows + (i - 1). With 3 rows, element (2, 1) is at 0 * 3 + 1 = 1
  // and element (1, 2) at 1 * 3 + 0 = 3.
  EXPECT_EQ(m.Data[1], 21.0);  // element (2, 1) is the second stored value
  EXPECT_EQ(m.Data[3], 12.0);  // element (1, 2) is the fourth
  for (std::uint16_t j = 1; j <= 2; ++j)
    for (std::uint16_t i = 1; i <= 3; ++i) EXPECT_EQ(GetA(m, i, j), 10.0 * i + j);
  FreeA(m);
}

TEST(RealMatrix, MissingValueIsAnOrdinaryElement) {
  RealMatrix m = Made(1, 1);
  LetA(m, 1, 1, 32767.0);
  EXPECT_EQ(GetA(m, 1, 1), 32767.0);
  FreeA(m);
}

// [SECTION] Halting messages

struct HaltCase {
  const char* name;
  // A std::function rather than a plain pointer, because some cases capture the made and freed
  // helpers.
  std::function<void()> body;
  // Without the line end, which ExpectHalt adds before comparing.
  const char* message;
};

TEST(RealMatrix, HaltingMessages) {
  static RealMatrix never;  // all fields zero
  // Static, so that lambdas without a capture can use it. Each body runs in a child process, so
  // what it does to m does not reach the next case.
  static RealMatrix m;
  const auto made = [] { MakeArray(m, 3, 2); };
  // Leaves m made and then released, so the call that follows in a case must be the one that
  // halts.
  const auto freed = [&made] {
    made();
    FreeA(m);
  };
  // The size cases include products that 16 bits cannot hold: 65535 * 65535 cut to 16 bits is 1,
  // which would pass for a matrix of one element.
  const HaltCase cases[] = {
      {"1 x 10751", [] { MakeArray(m, 1, 10751); }, "MakeArray Error : Array too big"},
      {"10751 x 1", [] { MakeArray(m, 10751, 1); }, "MakeArray Error : Array too big"},
      {"100 x 108", [] { MakeArray(m, 100, 108); }, "MakeArray Error : Array too big"},
      {"65535 x 65535", [] { MakeArray(m, 65535, 65535); }, "MakeArray Error : Array too big"},
      {"reserve short by one",
       [] {
         // 259 - 60 = 199, one byte less than the 200 that must stay free.
         SetHeapLimit(259);
         MakeArray(m, 1, 10);
       },
       "MakeArray Error : Not enough memory"},
      {"too big before memory",
       [] {
         // With no heap at all the memory check would fail too, so the message shows that the size
         // is checked first.
         SetHeapLimit(0);
         MakeArray(m, 1, 10751);
       },
       "MakeArray Error : Array too big"},
      {"FreeA never made", [] { FreeA(never); }, "FreeA Error : Array not initialised"},
      {"LetA never made", [] { LetA(never, 1, 1, 0); }, "LetA Error : Array not initialised"},
      {"GetA never made", [] { GetA(never, 1, 1); }, "GetA Error : Array not initialised"},
      {"ARow never made", [] { ARow(never); }, "ARow Error : Array not initialised"},
      {"ACol never made", [] { ACol(never); }, "ACol Error : Array not initialised"},
      {"FreeA twice",
       [&] {
         freed();
         FreeA(m);
       },
       "FreeA Error : Array not initialised"},
      {"LetA after FreeA",
       [&] {
         freed();
         LetA(m, 1, 1, 0);
       },
       "LetA Error : Array not initialised"},
      {"GetA after FreeA",
       [&] {
         freed();
         GetA(m, 1, 1);
       },
       "GetA Error : Array not initialised"},
      {"ARow after FreeA",
       [&] {
         freed();
         ARow(m);
       },
       "ARow Error : Array not initialised"},
      {"ACol after FreeA",
       [&] {
         freed();
         ACol(m);
       },
       "ACol Error : Array not initialised"},
      // The descriptor is checked before the indices.
      {"LetA never made, index 0", [] { LetA(never, 0, 0, 0); },
       "LetA Error : Array not initialised"},
      {"GetA never made, index 9", [] { GetA(never, 9, 9); }, "GetA Error : Array not initialised"},
      {"LetA row 0",
       [&] {
         made();
         LetA(m, 0, 1, 0);
       },
       "LetA Error : Invalid index"},
      {"LetA column 0",
       [&] {
         made();
         LetA(m, 1, 0, 0);
       },
       "LetA Error : Invalid index"},
      {"LetA row past end",
       [&] {
         made();
         // Row 4 of column 1 has offset 3, which is inside the block and belongs to element (1,
         // 2). A check of the offset alone would let this write through, so row and column need
         // their own checks.
         LetA(m, 4, 1, 0);
       },
       "LetA Error : Invalid index"},
      {"LetA column past end",
       [&] {
         made();
         LetA(m, 1, 3, 0);
       },
       "LetA Error : Invalid index"},
      {"GetA row 0",
       [&] {
         made();
         // The same holds below the range: row 0 of column 2 has offset 3 - 1 = 2, the place of
         // element (3, 1).
         GetA(m, 0, 2);
       },
       "GetA Error : Invalid index"},
      {"GetA column 0",
       [&] {
         made();
         GetA(m, 3, 0);
       },
       "GetA Error : Invalid index"},
      {"GetA row past end",
       [&] {
         made();
         GetA(m, 4, 2);
       },
       "GetA Error : Invalid index"},
      {"GetA column past end",
       [&] {
         made();
         GetA(m, 3, 3);
       },
       "GetA Error : Invalid index"},
      {"GetA of zero rows",
       [] {
         // With zero rows even index 1 is past the end, although column 1 exists.
         MakeArray(m, 0, 5);
         GetA(m, 1, 1);
       },
       "GetA Error : Invalid index"},
      {"LetA of zero columns",
       [] {
         MakeArray(m, 5, 0);
         LetA(m, 1, 1, 0);
       },
       "LetA Error : Invalid index"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectHalt(c.body, c.message);
  }
}

TEST(RealMatrix, HaltLeavesGraphicsModeFirst) {
  ExpectHalt(
      [] {
        int driver = 0, mode = 0;
        InitGraph(driver, mode, "");
        // If graphics mode did not start, the test would prove nothing. Status 98 differs from the
        // halt's 0, so ExpectHalt reports the failure, and _Exit leaves at once without running
        // exit handlers.
        if (GraphResult() != 0 || !GraphOpen()) std::_Exit(98);
        // The temporary has all fields zero, so the descriptor check halts before the indices
        // matter.
        GetA(RealMatrix{}, 1, 1);
      },
      "GetA Error : Array not initialised");
}

}  // namespace
}  // namespace lumaplot
