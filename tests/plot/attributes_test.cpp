// Curve attributes: the start-up tables, the default hooks' lookup and the
// six setters.
#include "lumaplot/plot/attributes.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "lumaplot/platform/keyboard.h"
#include "lumaplot/screen/range_strings.h"
#include "lumaplot/screen/utils.h"
#include "plot/plot_test_support.h"
#include "support/case_names.h"

namespace lumaplot {
namespace {

// Table points at the live global instead of copying it, so the comparison sees the table as it is
// when the test body runs, not when the case list was built.
struct StartCase {
  const char* Name;
  const AttributeTable* Table;
  const char* Values;  // the start-up value string for curves "1..100"
  int MaxValue;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StartCase. Without it a failing case would be printed as raw bytes.
inline void PrintTo(const StartCase& c, std::ostream* os) { *os << c.Name; }

class StartUpTableTest : public ::testing::TestWithParam<StartCase> {};

// The tables hold, before main, what the start-up setters would have made.
TEST_P(StartUpTableTest, IsWhatTheStartUpStringMakes) {
  RangeTable expected;
  // The list "1..100" names the whole cycle, so the expected table depends on the value string and
  // the ceiling alone. A shorter value list repeats: "2..15,1" has 15 values, so curve 15 gets 1
  // and curve 16 starts over with 2.
  SetAttrTable("1..100", GetParam().Values, static_cast<Byte>(GetParam().MaxValue), expected);
  EXPECT_EQ(*GetParam().Table, expected);
}

INSTANTIATE_TEST_SUITE_P(Tables, StartUpTableTest,
                         ::testing::Values(StartCase{"CurveStyles", &CurveStyles, "1..16", 16},
                                           StartCase{"CurveColors", &CurveColors, "1..15", 15},
                                           StartCase{"MarkerColors", &MarkerColors, "2..15,1", 15},
                                           StartCase{"MarkerTypes", &MarkerTypes, "1..16", 16},
                                           StartCase{"CurveWidths", &CurveWidths, "1", 3},
                                           StartCase{"FillPatterns", &FillPatterns, "2..11,1", 11}),
                         testing::NamedBy([](const auto& c) { return c.Name; }));

TEST(CurveAttributes, StartUpValuesThroughTheHooks) {
  // The curves sit around the point where each list starts over. For curve 17, "1..16" gives 1,
  // "1..15" gives 2 and "2..15,1" gives 3. The eleven values of "2..11,1" put 1 at curve 11 and 2
  // at curve 12.
  const struct {
    const char* Hook;
    AttributeHook Read;
    std::int32_t Curve;
    int Value;
  } cases[] = {
      {"CurveStyle", CurveStyle, 16, 16},  {"CurveColor", CurveColor, 16, 1},
      {"MarkerColor", MarkerColor, 16, 2}, {"MarkerType", MarkerType, 16, 16},
      {"CurveWidth", CurveWidth, 16, 1},   {"CurveStyle", CurveStyle, 17, 1},
      {"CurveColor", CurveColor, 17, 2},   {"MarkerColor", MarkerColor, 17, 3},
      {"MarkerType", MarkerType, 17, 1},   {"CurveColor", CurveColor, 15, 15},
      {"FillPattern", FillPattern, 11, 1}, {"FillPattern", FillPattern, 12, 2},
      {"CurveWidth", CurveWidth, 100, 1},  {"MarkerColor", MarkerColor, 15, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.Read(c.Curve), c.Value) << c.Hook << "(" << c.Curve << ")";
}

// The hooks are function pointer variables, so these checks compare addresses and call nothing.
TEST(CurveAttributes, HooksStartAsTheTableReaders) {
  EXPECT_EQ(CurveColor, &DefaultCurveColor);
  EXPECT_EQ(MarkerColor, &DefaultMarkerColor);
  EXPECT_EQ(CurveStyle, &DefaultCurveStyle);
  EXPECT_EQ(CurveWidth, &DefaultCurveWidth);
  EXPECT_EQ(MarkerType, &DefaultMarkerType);
  EXPECT_EQ(FillPattern, &DefaultFillPattern);
}

TEST(CurveAttributes, DefaultHooksWrapEvery100Curves) {
  // Storing each index as its own value makes the result of a lookup show which entry was read.
  for (int k = 1; k <= 100; ++k) CurveColors[k] = static_cast<Byte>(k);
  // INT32_MAX is 2147483647, whose last two digits give entry 47. Going down from 0 at entry 100,
  // INT32_MIN is 48 steps further within the cycle and lands on 52.
  struct {
    std::int32_t Curve;
    int Entry;
  } cases[] = {{1, 1},
               {100, 100},
               {101, 1},
               {205, 5},
               {INT32_MAX, 47},
               // Below 1 the lookup stays inside the table, continuing the cycle backwards.
               {0, 100},
               {-1, 99},
               {-99, 1},
               {-100, 100},
               {INT32_MIN, 52}};
  for (const auto& c : cases) EXPECT_EQ(DefaultCurveColor(c.Curve), c.Entry) << c.Curve;
}

TEST(CurveAttributes, SettersChangeOnlyTheCurvesNamed) {
  // One value serves all sixteen curves named. Curve 17 lies just past the range and keeps its
  // start-up type 1.
  SetMarkerTypes("1..16", "0");
  EXPECT_EQ(MarkerType(1), 0);
  EXPECT_EQ(MarkerType(16), 0);
  EXPECT_EQ(MarkerType(17), 1);
  SetCurveWidths("1..16", "3");
  EXPECT_EQ(CurveWidth(16), 3);
  EXPECT_EQ(CurveWidth(17), 1);
}

struct SetterCase {
  const char* Name;
  void (*Setter)(const std::string&, const std::string&);
  // The cases store the default readers themselves, not the hook variables, so the limits are
  // checked against the tables whatever the hooks point to.
  AttributeHook Hook;
  int MaxValue;
};
inline void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.Name; }

class SetterLimitTest : public ::testing::TestWithParam<SetterCase> {};

// Each setter lowers ranges and repetitions to its own largest value.
TEST_P(SetterLimitTest, LowersToItsLargestValue) {
  // Both ends of 250..255 lie above the largest limit, 16, so each setter has to lower them.
  GetParam().Setter("1..2", "250..255");
  EXPECT_EQ(GetParam().Hook(1), GetParam().MaxValue);
  GetParam().Setter("3", "2*200");
  EXPECT_EQ(GetParam().Hook(3), GetParam().MaxValue);
  GetParam().Setter("4", "200");  // a single value is kept as written
  EXPECT_EQ(GetParam().Hook(4), 200);
}

INSTANTIATE_TEST_SUITE_P(
    Setters, SetterLimitTest,
    ::testing::Values(SetterCase{"CurveColors", SetCurveColors, DefaultCurveColor, 15},
                      SetterCase{"MarkerColors", SetMarkerColors, DefaultMarkerColor, 15},
                      SetterCase{"CurveStyles", SetCurveStyles, DefaultCurveStyle, 16},
                      SetterCase{"CurveWidths", SetCurveWidths, DefaultCurveWidth, 3},
                      SetterCase{"MarkerTypes", SetMarkerTypes, DefaultMarkerType, 16},
                      SetterCase{"FillPatterns", SetFillPatterns, DefaultFillPattern, 11}),
    testing::NamedBy([](const auto& c) { return c.Name; }));

TEST(CurveAttributes, ABadValueStringBeforeGraphicsModeEndsOnTheTextScreen) {
  const auto result = testing::RunEnding([] {
    // The key script must be in place before the failing call, because that call does not return.
    UseKeyScript("Enter");
    SetCurveColors("1..16", "1..x");
  });
  EXPECT_TRUE(result.Exited);
  // The program ends with status 0 even after a fatal error, so the printed text is what tells the
  // two apart.
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_FALSE(result.ReturnedNormally);
  const std::string line = "* Fatal error * 32 * DefAttr * Sintax error in string \"x\"";
  // The message is padded with blanks to 79 columns: 57 characters take 22 blanks. The subtraction
  // is unsigned, so an expected line longer than 79 characters would ask for an enormous padding.
  EXPECT_EQ(result.Stdout, line + std::string(79 - line.size(), ' ') + "\n");
}

}  // namespace
}  // namespace lumaplot
