// The RealMatrix adapters in the data-access hooks.
#include <gtest/gtest.h>

#include <string>

#include "lumaplot/matrix/real_matrix.h"
#include "lumaplot/plot/data_hooks.h"
#include "support/child_process.h"

namespace lumaplot {
namespace {

// The X and Y hooks share the same three adapters, so one matrix type serves as either data set.
// No setup call comes first, because the pointers must already be in place when main starts.
TEST(MatrixHooks, InstalledBeforeMain) {
  // Each test runs in its own process: nothing has made a matrix yet.
  EXPECT_EQ(GetMX, &MatrixElement);
  EXPECT_EQ(GetMY, &MatrixElement);
  EXPECT_EQ(NColX, &MatrixColumnCount);
  EXPECT_EQ(NColY, &MatrixColumnCount);
  EXPECT_EQ(NRowX, &MatrixRowCount);
  EXPECT_EQ(NRowY, &MatrixRowCount);
}

// Elements hold 10 * i + j, so swapped indices would show: row 2, column 1 must read 21, not 12.
TEST(MatrixHooks, ReadTheMatrixThroughTheHooks) {
  RealMatrix m;
  MakeArray(m, 3, 2);
  for (std::uint16_t j = 1; j <= 2; ++j)
    for (std::uint16_t i = 1; i <= 3; ++i) LetA(m, i, j, 10.0 * i + j);
  const void* data = DataAddress(m);
  EXPECT_EQ(NColY(data), 2);
  EXPECT_EQ(GetMY(data, 2, 1), 21.0);
  EXPECT_EQ(GetMX(data, 3, 2), 32.0);
  // Every column has Rows points, whatever column is asked for.
  for (std::int32_t col : {1, 2, 0, 99, -5}) {
    SCOPED_TRACE(col);
    EXPECT_EQ(NRowX(data, col), 3);
    EXPECT_EQ(NRowY(data, col), 3);
  }
  FreeA(m);
}

TEST(MatrixHooks, CountsAreZeroExtended) {
  RealMatrix m;
  MakeArray(m, 10750, 1);
  EXPECT_EQ(MatrixRowCount(&m, 1), 10750);
  FreeA(m);
}

TEST(MatrixHooks, ReinstalledAfterAHostsOwn) {
  // The hooks are globals of the whole process. Calling InstallMatrixHooks again overwrites the
  // host's function, which also leaves the adapters in place for code that runs later.
  NColY = [](const void*) -> std::int32_t { return 7; };
  InstallMatrixHooks();
  EXPECT_EQ(NColY, &MatrixColumnCount);
}

TEST(MatrixHooks, ErrorsEndWithTheMatrixMessages) {
  // Static storage lets the captureless lambdas below, held as plain function pointers, name these
  // two. It also zeroes the fields, so never counts as not initialised.
  static RealMatrix never;
  static RealMatrix m;
  const struct {
    const char* name;
    void (*body)();
    const char* message;
  } cases[] = {
      {"column count", [] { NColY(&never); }, "ACol Error : Array not initialised"},
      {"row count", [] { NRowX(&never, 1); }, "ARow Error : Array not initialised"},
      {"element", [] { GetMY(&never, 0, 0); }, "GetA Error : Array not initialised"},
      {"null data", [] { NColX(nullptr); }, "ACol Error : Array not initialised"},
      {"row 0",
       [] {
         MakeArray(m, 2, 2);
         GetMX(&m, 0, 1);
       },
       "GetA Error : Invalid index"},
      // 65537 would wrap to row 1 in 16 bits.
      {"row beyond 16 bits",
       [] {
         MakeArray(m, 2, 2);
         GetMY(&m, 65537, 1);
       },
       "GetA Error : Invalid index"},
      {"negative column",
       [] {
         MakeArray(m, 2, 2);
         // In 16 bits -65535 would wrap to column 1 (-65535 + 65536), a valid index, so the range
         // must be checked before narrowing.
         GetMY(&m, 1, -65535);
       },
       "GetA Error : Invalid index"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = testing::RunInChild(c.body);
    EXPECT_TRUE(result.Exited);
    EXPECT_EQ(result.ExitStatus, 0);
    EXPECT_EQ(result.Stdout, std::string(c.message) + "\n");
  }
}

}  // namespace
}  // namespace lumaplot
