// Misuse and bad data of PlotSpline: each is a fatal report that ends the
// program with status 0.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lumaplot/platform/heap.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/spline/spline_plot.h"
#include "spline/spline_test_support.h"

namespace lumaplot {
namespace {

using testing::BuildSplines;
using testing::Columns;
using testing::ExpectSameEnding;
using testing::HostColumns;
using testing::InstallHostHooks;
using testing::RunEnding;

// Drives the spline code with input it must refuse and checks how the program ends. The cases for
// making the points run BuildSplines through RunEnding and search the captured standard output for
// the error line. The PlotSpline cases use ExpectSameEnding, which compares the last screen of the
// failing call with the screen left by a direct NewError. Since a fatal report ends the process,
// these bodies run in a child and set GlobalSpline, SplineSteps or the heap limit inside it.
constexpr Real M = MissingValue;

// [SECTION] Errors met while the points are made (text screen: the line is
// written to standard output)

struct DataErrorCase {
  const char* Name;
  // Outer vectors are columns, inner ones rows; a single X column serves every Y curve.
  std::vector<std::vector<Real>> X, Y;
  bool Global;
  Real StartRatio, EndRatio;
  // Points into a string local to the test, which must outlive the case table.
  const char* Line;
};

// Gives 1..n with every missingEvery-th value missing: Count(34, 9) loses 9, 18 and 27, leaving 31
// valid rows. Zero is tested first, as it would otherwise be a zero divisor.
std::vector<Real> Count(int n, Real missingEvery = 0) {
  std::vector<Real> v;
  for (int k = 1; k <= n; ++k) v.push_back(missingEvery != 0 && k % int(missingEvery) == 0 ? M : k);
  return v;
}

TEST(MakeSplines, DataErrors) {
  const std::string notEnough = "* Fatal error * 21 * PlotSpline * Not enough dots";
  const std::string notAFunction = "* Fatal error * 22 * PlotSpline * Curve is not a function";
  const std::string tooMany = "* Fatal error * 19 * PlotSpline * Too many dots for global spline";
  const std::string impossible =
      "* Fatal error * 20 * PlotSpline * Impossible to make global spline";
  // Missing rows are dropped before the checks: in the first case only row 1 has both values, and
  // in the equal X case 1 comes to follow 1. With two knots and both ratios 1, the end conditions
  // M_1 = M_2 and M_2 = M_1 are the same equation, so no single solution exists.
  const DataErrorCase cases[] = {
      {"one valid row", {{0, M, 2}}, {{1, 1, M}}, false, 0.5, 0.5, notEnough.c_str()},
      {"no rows", {{}}, {{}}, false, 0.5, 0.5, notEnough.c_str()},
      {"second curve short of dots",
       {{0, 1, 2}},
       {{1, 2, 3}, {M, M, 3}},
       false,
       0.5,
       0.5,
       notEnough.c_str()},
      {"equal X in consecutive valid rows",
       {{0, 1, M, 1, 2}},
       {{0, 1, 1, 1, 0}},
       false,
       0.5,
       0.5,
       notAFunction.c_str()},
      {"one step back",
       {{0, 1, 3, 2, 4}},
       {{0, 1, 1, 1, 0}},
       false,
       0.5,
       0.5,
       notAFunction.c_str()},
      {"falling then rising", {{5, 4, 6}}, {{0, 1, 0}}, false, 0.5, 0.5, notAFunction.c_str()},
      {"31 valid knots", {Count(31)}, {Count(31)}, true, 0.5, 0.5, tooMany.c_str()},
      {"31 valid knots among missing rows",
       {Count(34, 9)},
       {Count(34)},
       true,
       0.5,
       0.5,
       tooMany.c_str()},
      {"two knots, both ratios 1", {{0, 1}}, {{0, 1}}, true, 1, 1, impossible.c_str()},
      {"knots closer than the pivot threshold",
       {{0, 0.0000001, 0.0000002}},
       {{0, 1, 0}},
       true,
       0.5,
       0.5,
       impossible.c_str()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto result = RunEnding([&] {
      // Answers the report's wait for a key.
      UseKeyScript("Enter");
      GlobalSpline = c.Global;
      StartMomentRatio = c.StartRatio;
      EndMomentRatio = c.EndRatio;
      const HostColumns x = Columns(c.X);
      const HostColumns y = Columns(c.Y);
      BuildSplines(x, y);
    });
    EXPECT_TRUE(result.Exited);
    EXPECT_EQ(result.ExitStatus, 0);
    EXPECT_NE(result.Stdout.find(c.Line), std::string::npos) << result.Stdout << result.Stderr;
  }
}

// GlobalSpline must be off here, because 200 knots are far beyond the 30 a global spline takes.
TEST(MakeSplines, LocalSplinesHaveNoKnotLimit) {
  const HostColumns x = Columns({Count(200)});
  const HostColumns y = Columns({Count(200)});
  BuildSplines(x, y);
  EXPECT_EQ(ValidCount, 200);
  ReleaseSplines();
}

// [SECTION] Errors of PlotSpline's own checks (graphics mode: the line is in
// the status line, compared with the same report made directly)

void PlotSplineOn(const std::vector<std::vector<Real>>& xCols,
                  const std::vector<std::vector<Real>>& yCols) {
  InstallHostHooks();
  // With the status line on, a plot that succeeds would wait in the plot menu.
  StatusLineOn = false;
  const HostColumns x = Columns(xCols);
  const HostColumns y = Columns(yCols);
  PlotSpline(x, y);
}

std::function<void()> Reported(std::uint16_t code, const std::string& param = "",
                               const std::string& routine = "PlotSpline") {
  // Captures by value, because the default arguments are temporaries that are gone when the
  // function runs.
  return [=] {
    InitGraphMode();
    NewError(true, routine, param, code);
  };
}

TEST(PlotSpline, ColumnCountErrors) {
  const std::vector<Real> col = {0, 1, 2};
  ExpectSameEnding([&] { PlotSplineOn({col, col}, {col, col, col}); }, Reported(13));
  // A Y without columns has no curve and no Y range.
  ExpectSameEnding([&] { PlotSplineOn({col}, {}); }, Reported(13));
  // The store holds 16 curves.
  ExpectSameEnding([&] { PlotSplineOn({col}, std::vector<std::vector<Real>>(17, col)); },
                   Reported(13));
}

TEST(PlotSpline, RowCountError) {
  ExpectSameEnding([] { PlotSplineOn({{0, 1, 2}}, {{0, 1, 2}, {0, 1}}); }, Reported(14));
}

TEST(PlotSpline, SplineStepsZeroIsRefused) {
  ExpectSameEnding(
      [] {
        // The step is a curve's X range divided by SplineSteps, so zero would leave none.
        SplineSteps = 0;
        PlotSplineOn({{0, 1, 2}}, {{0, 1, 0}});
      },
      Reported(2, "SplineSteps must be 1 or more"));
}

// A point array of rows + SplineSteps Reals must fit a 16-bit block: 8141 + 50
// values are 65528 bytes, 8142 + 50 would be 65536.
TEST(PlotSpline, ColumnsPastTheBlockLimitAreRefused) {
  ExpectSameEnding([] { PlotSplineOn({Count(8142)}, {Count(8142)}); }, Reported(17));
  ExpectSameEnding(
      [] {
        // 7937 + 255 is again 8192 Reals, or 65536 bytes: the limit depends on the sum, not on the
        // rows alone.
        SplineSteps = 255;
        PlotSplineOn({Count(7937)}, {Count(7937)});
      },
      Reported(17));
  // Runs in a child so that an unexpected fatal report fails this test instead of ending the whole
  // run.
  const auto fits = testing::RunInChild([] { PlotSplineOn({Count(8141)}, {Count(8141)}); });
  EXPECT_TRUE(fits.ReturnedNormally) << fits.Stdout << fits.Stderr;
}

TEST(PlotSpline, AHeapTooSmallForThePointsEndsInGetMemory) {
  ExpectSameEnding(
      [] {
        InitGraphMode();
        SetHeapLimit(0);  // no block left once graphics mode holds its text buffer
        PlotSplineOn({{0, 1, 2}}, {{0, 1, 0}});
      },
      [] {
        InitGraphMode();
        // Naming GetMemory as the routine shows that the failure comes from the allocation, not
        // from PlotSpline's own checks.
        NewError(true, "GetMemory", "", 31);
      });
}

}  // namespace
}  // namespace lumaplot
