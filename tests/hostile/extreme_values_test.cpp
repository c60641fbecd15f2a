// NaN, infinities and reals near the largest in the data, the axis limits and
// the window functions of every drawing routine, through a real host program:
// each run ends in its error line or draws a picture, and ends like every run
// of the library (status 0, no signal, no sanitizer report, no hang).
#include <sstream>

#include "hostile/hostile_support.h"
#include "support/case_names.h"

namespace lumaplot::hostile {
namespace {

enum class Outcome {
  Drawn,          // the picture and its menu, no error
  GraphicsError,  // the fatal error line in the status line
  TextError,      // the fatal error line on the text screen, before graphics
};

struct SpecialCase {
  std::string Routine, Value, Place;
  Outcome Expected;
  std::string Line;  // the error line, for the two error outcomes
};

void PrintTo(const SpecialCase& c, std::ostream* os) {
  *os << c.Routine << " " << c.Value << " " << c.Place;
}

const std::string Scaling = "* Fatal error * 33 * Range * Illegal scaling parameters";
const std::string MaxEqualsMin = "* Fatal error * 6 * FindLimits * Max = Min";
const std::string MinAboveMax = "* Fatal error * 7 * FindLimits * Min > Max";
const std::string SumZero = "* Fatal error * 16 * PieChart * Sum = 0";
const std::string SumTooLarge = "* Fatal error * PieChart * Sum too large";
const std::string NotEnoughDots = "* Fatal error * 21 * PlotSpline * Not enough dots";
const std::string NotAFunction = "* Fatal error * 22 * PlotSpline * Curve is not a function";
const std::string InvalidBorders = "* Fatal error * 4 * Axis * Invalid borders";

// The table: for each routine and place, the outcome of each of the five values.
std::vector<SpecialCase> SpecialCases() {
  const std::vector<std::string> values = {"nan", "inf", "-inf", "1e308", "-1e308"};
  struct Row {
    const char* Routine;
    const char* Place;
    std::vector<std::pair<Outcome, std::string>> PerValue;  // in the order of values
  };
  // Drawn, an error line in graphics mode, an error line on the text screen.
  const auto D = std::make_pair(Outcome::Drawn, std::string());
  const auto G = [](const std::string& line) {
    return std::make_pair(Outcome::GraphicsError, line);
  };
  const auto T = [](const std::string& line) { return std::make_pair(Outcome::TextError, line); };
  // No number (NaN) and the infinities are no data: left out like missing
  // points. A finite value too far from the rest leaves no axis that the real
  // type can step through (33). No data at all, or all one value, is "Max =
  // Min"; a manual limit beyond the data is "Min > Max".
  // clang-format off
  const std::vector<Row> rows = {
      //                   nan                inf                -inf               1e308              -1e308
      {"plot", "one",     {D,                 D,                 D,                 G(Scaling),        G(Scaling)}},
      {"plot", "x",       {D,                 D,                 D,                 G(Scaling),        G(Scaling)}},
      {"plot", "all",     {T(MaxEqualsMin),   T(MaxEqualsMin),   T(MaxEqualsMin),   T(MaxEqualsMin),   T(MaxEqualsMin)}},
      {"plot", "limit",   {G(Scaling),        T(MinAboveMax),    G(Scaling),        T(MinAboveMax),    G(Scaling)}},
      // A value that is no finite number is missing; values that add up past
      // the largest real are too large a total.
      {"pie", "one",      {D,                 D,                 D,                 D,                 D}},
      {"pie", "all",      {G(SumZero),        G(SumZero),        G(SumZero),        G(SumTooLarge),    G(SumTooLarge)}},
      {"bar", "one",      {D,                 D,                 D,                 G(Scaling),        G(Scaling)}},
      {"bar", "all",      {T(MaxEqualsMin),   T(MaxEqualsMin),   T(MaxEqualsMin),   T(MaxEqualsMin),   T(MaxEqualsMin)}},
      {"bar", "limit",    {G(Scaling),        T(MinAboveMax),    G(Scaling),        T(MinAboveMax),    G(Scaling)}},
      {"hist", "one",     {D,                 D,                 D,                 G(Scaling),        G(Scaling)}},
      {"hist", "all",     {T(MaxEqualsMin),   T(MaxEqualsMin),   T(MaxEqualsMin),   T(MaxEqualsMin),   T(MaxEqualsMin)}},
      {"spline", "one",   {D,                 D,                 D,                 G(Scaling),        G(Scaling)}},
      // A knot too far out still counts: the abscissas are then not monotonic.
      {"spline", "x",     {D,                 D,                 D,                 G(NotAFunction),   G(NotAFunction)}},
      {"spline", "all",   {G(NotEnoughDots),  G(NotEnoughDots),  G(NotEnoughDots),  G(MaxEqualsMin),   G(MaxEqualsMin)}},
      {"spline", "limit", {G(Scaling),        G(MinAboveMax),    G(Scaling),        G(MinAboveMax),    G(Scaling)}},
      // Window functions: a step without a number is left out, an infinite one
      // leaves the window and is clipped at its edge.
      {"dplot", "one",    {D,                 D,                 D,                 D,                 D}},
      {"dplot", "x",      {D,                 D,                 D,                 D,                 D}},
      {"dplot", "all",    {D,                 D,                 D,                 D,                 D}},
      {"dplot", "limit",  {G(Scaling),        G(InvalidBorders), G(Scaling),        G(InvalidBorders), G(Scaling)}},
  };
  // clang-format on
  std::vector<SpecialCase> cases;
  for (const Row& row : rows) {
    for (std::size_t v = 0; v < values.size(); ++v) {
      cases.push_back(
          {row.Routine, values[v], row.Place, row.PerValue[v].first, row.PerValue[v].second});
    }
  }
  return cases;
}

std::string CaseName(const SpecialCase& c) {
  std::string value = c.Value;
  if (value[0] == '-') value = "minus" + value.substr(1);
  return c.Routine + "_" + value + "_" + c.Place;
}

// The error line's background fills the status line's first column.
bool ShowsAnError(const RgbImage& snapshot) {
  const std::vector<std::uint8_t> error = ExpectedErrorLine("*");
  return StatusRows(snapshot)[0] == error[0] && StatusRows(snapshot)[1] == error[1] &&
         StatusRows(snapshot)[2] == error[2];
}

class SpecialValue : public HostileTest, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialValue, EndsInItsErrorOrIsDrawn) {
  const SpecialCase& c = GetParam();
  // Continue at the menu, or a key for the error line.
  const ProgramRun run = RunHost({"special", c.Routine, c.Value, c.Place}, "Enter");
  ExpectCleanEnd(run);
  switch (c.Expected) {
    case Outcome::Drawn:
      ASSERT_EQ(run.Snapshots.size(), 1u) << "one wait, at the menu";
      EXPECT_FALSE(ShowsAnError(run.Snapshots[0]));
      break;
    case Outcome::GraphicsError:
      ASSERT_EQ(run.Snapshots.size(), 1u) << "one wait, at the error";
      EXPECT_EQ(StatusRows(run.Snapshots[0]), ExpectedErrorLine(c.Line))
          << "the error is not " << c.Line;
      break;
    case Outcome::TextError:
      EXPECT_TRUE(run.Snapshots.empty());
      EXPECT_NE(run.Result.Stdout.find(c.Line), std::string::npos) << run.Result.Stdout;
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Hostile, SpecialValue, ::testing::ValuesIn(SpecialCases()),
                         [](const auto& test) { return CaseName(test.param); });

// Pictures with a value that is no number equal those where it is missing:
// a missing point (32767) in plots, splines and histograms, and in function
// windows a step that stays where the step before it was.
struct SameAs {
  std::vector<std::string> Args, Reference;
};

void PrintTo(const SameAs& s, std::ostream* os) {
  for (const auto& a : s.Args) *os << a << " ";
}

class NoNumber : public HostileTest, public ::testing::WithParamInterface<SameAs> {};

TEST_P(NoNumber, IsDrawnAsNoPoint) {
  const ProgramRun run = RunHost(GetParam().Args, "Enter");
  const ProgramRun reference = RunHost(GetParam().Reference, "Enter");
  ExpectCleanEnd(run);
  ASSERT_EQ(run.Snapshots.size(), 1u);
  ASSERT_EQ(reference.Snapshots.size(), 1u);
  EXPECT_EQ(PictureRows(run.Snapshots[0]), PictureRows(reference.Snapshots[0]));
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, NoNumber,
    ::testing::Values(
        SameAs{{"special", "plot", "nan", "one"}, {"special", "plot", "32767", "one"}},
        SameAs{{"special", "plot", "-inf", "x"}, {"special", "plot", "32767", "x"}},
        SameAs{{"special", "spline", "nan", "one"}, {"special", "spline", "32767", "one"}},
        SameAs{{"special", "spline", "inf", "x"}, {"special", "spline", "32767", "x"}},
        SameAs{{"special", "hist", "nan", "one"}, {"special", "hist", "32767", "one"}},
        SameAs{{"special", "dplot", "nan", "one"}, {"special", "dplot", "0", "repeat"}},
        SameAs{{"special", "dplot", "nan", "x"}, {"special", "dplot", "0", "repeat"}}),
    [](const auto& test) {
      std::string name = test.param.Args[1] + "_" + test.param.Args[2] + "_" + test.param.Args[3];
      for (char& ch : name) {
        if (ch == '-') ch = 'm';
      }
      return name;
    });

}  // namespace
}  // namespace lumaplot::hostile
