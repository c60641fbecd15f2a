// Range strings of 255 characters (and more) given to the attribute setters of
// a real host program before its line plot: each is refused with its syntax
// error on the text screen, or sets the curves as the same values written
// short would.
#include <string>

#include "hostile/hostile_support.h"
#include "support/case_names.h"

namespace lumaplot::hostile {
namespace {

// Whole items joined by commas, as many as fit in length characters.
std::string Repeat(const std::string& item, std::size_t length) {
  std::string s = item;
  while (s.size() + 1 + item.size() <= length) s += "," + item;
  return s;
}

struct RangeCase {
  const char* Name;
  std::string Setter, Indices, Values;
  std::string Error;                     // the fatal line, or empty
  std::vector<std::string> SameAs = {};  // setter, indices, values drawn the same
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.Name; }

std::string SyntaxError(const std::string& text) {
  return "* Fatal error * 32 * DefAttr * Sintax error in string \"" + text + "\"";
}

const std::vector<RangeCase> RangeCases = {
    // Far more values than a list holds: the first hundred are the same cycle.
    {"ManyValueRanges",
     "colors",
     "1..100",
     Repeat("1..15", 255),
     "",
     {"colors", "1..100", "1..15"}},
    {"ManyIndexRanges", "colors", Repeat("1..100", 255), "2..15", ""},
    {"BlanksAroundARange",
     "colors",
     std::string(120, '\t') + "1..16" + std::string(130, ' '),
     "4",
     "",
     {"colors", "1..16", "4"}},
    {"LongerThan255", "colors", "1..16", Repeat("1", 400), "", {"colors", "1..16", "1"}},
    // 9999 is stored as its low byte, 15: fifteen times marker 15.
    {"HugeRepetition", "markers", "1..16", "9999*9999", "", {"markers", "1..16", "15"}},
    // The line is cut to the text screen's width, the closing quote with it.
    {"OnlyBlanks", "styles", std::string(255, ' '), "1",
     SyntaxError(std::string(255, ' ')).substr(0, 79)},
    {"ANumberOf255Digits", "markers", "1..16", std::string(255, '9'),
     SyntaxError(std::string(10, '9'))},
    {"EmptyItems", "widths", "1..16", "3" + std::string(254, ','), SyntaxError("")},
    {"OnlyDots", "colors", "1..16", std::string(255, '.'), SyntaxError("")},
};

class LongRangeString : public HostileTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(LongRangeString, IsRefusedOrSetsTheCurves) {
  const RangeCase& c = GetParam();
  const ProgramRun run = RunHost({"ranges", c.Setter, c.Indices, c.Values}, "Enter");
  ExpectCleanEnd(run);
  if (!c.Error.empty()) {
    // Refused before graphics mode: the line is on the text screen.
    EXPECT_TRUE(run.Snapshots.empty());
    EXPECT_NE(run.Result.Stdout.find(c.Error), std::string::npos) << run.Result.Stdout;
    return;
  }
  ASSERT_EQ(run.Snapshots.size(), 1u) << "one wait, at the menu";
  if (c.SameAs.empty()) return;
  const ProgramRun reference = RunHost({"ranges", c.SameAs[0], c.SameAs[1], c.SameAs[2]}, "Enter");
  ASSERT_EQ(reference.Snapshots.size(), 1u);
  EXPECT_EQ(PictureRows(run.Snapshots[0]), PictureRows(reference.Snapshots[0]));
}

INSTANTIATE_TEST_SUITE_P(Hostile, LongRangeString, ::testing::ValuesIn(RangeCases),
                         testing::NamedBy([](const auto& c) { return c.Name; }));

}  // namespace
}  // namespace lumaplot::hostile
