// The command line of lumaplot: every option, its meaning and its default, and
// the parsed result. Each library setting has one option with the setting's
// own meaning and default; the library's settings are assigned from the result
// only when the picture is drawn (ApplySettings in picture.h).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "lumaplot/platform/types.h"

namespace lumaplot::cli {

// A mistake of the user's: one line naming the file, line and column or the
// option; exit status 1.
struct UserError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A command line that cannot be understood: the message, then the usage;
// exit status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Kind { Line, Spline, GlobalSpline, Pie, Bar, Hist };

// One end of an axis range: a number, or automatic ("*").
using RangeEnd = std::optional<Real>;

struct AxisRange {
  RangeEnd Min;
  RangeEnd Max;
};

// "[CURVES:]VALUES" of an attribute option, both range strings.
struct AttributeChoice {
  std::string Curves = "1..100";
  std::string Values;
};

// A column chosen on the command line: 0 = none (row numbers for X).
struct ColumnChoice {
  bool Given = false;
  int Column = 0;
};

struct Options {
  // [SECTION] Input, output, kind of picture
  std::vector<std::string> Files;  // "-" is standard input
  std::string Output;              // -o; empty: a window
  Kind PictureKind = Kind::Line;
  ColumnChoice X;          // default: column 1 when there are two or more, else row numbers
  std::vector<int> Y;      // default: every column after X (a pie or histogram: the first)
  int SubplotRows = 0;     // --subplot; 0: no grid
  int SubplotColumns = 0;  //
  std::string Adapter;     // empty: LUMAPLOT_ADAPTER, else ega

  // [SECTION] Stream
  bool Stream = false;
  std::int64_t Last = 0;   // 0: keep every point
  std::int64_t Every = 0;  // 0: no time-lapse pictures

  // [SECTION] Plot settings, with the library's defaults
  std::string Title, XLabel, YLabel;
  AxisRange XRange, YRange;
  int XIntervals = 8, YIntervals = 8;
  int XDigits = 3, YDigits = 3;
  bool XMinOnTick = true, XMaxOnTick = true, YMinOnTick = true, YMaxOnTick = true;
  bool GridOn = true;
  bool FrameOn = true;
  bool VerticalYLabel = true;
  // Left, right (character widths), top, bottom (character heights); 32767
  // automatic.
  int LeftMargin = AutomaticSetting, RightMargin = AutomaticSetting;
  int TopMargin = AutomaticSetting, BottomMargin = AutomaticSetting;
  bool Square = false;
  int SquareAdjustX = 0, SquareKeepMin = 0;  // SquareOn's arguments, as the engine starts
  Real AspectRatio = MissingValue;
  bool PairedExtremes = false;
  int TickLength = 4;
  int MarkerSize = 4;
  bool ContinuousPattern = false;
  std::vector<std::pair<int, std::uint16_t>> LinePatterns;  // style number, bits
  std::optional<std::vector<int>> Palette;                  // 16 EGA colour values
  int AxisColor = 255;                                      // 255: the brightest colour
  int EditTextColor = 255;                                  // 255: 14
  std::optional<std::vector<int>> StatusColors;             // Hilite, Menu, Message, Title, Error
  bool StatusLineOn = true;

  // Attribute tables, applied in the order given.
  std::vector<AttributeChoice> CurveColors, MarkerColors, CurveStyles, CurveWidths, MarkerTypes,
      FillPatterns;

  // [SECTION] Charts and splines
  std::vector<int> Exploded;  // sector numbers pulled out of the pie
  Real ExplodeFactor = 0.25;
  Real BarGap = 0.0;
  bool ThickBars = true;
  int HistClasses = 16;
  int SplineSteps = 50;
  Real StartMomentRatio = 0.5;
  Real EndMomentRatio = 0.5;

  bool Help = false;
};

// Parses argv[1..argc-1]. Throws UsageError for an unknown option, a missing
// value or a missing file, UserError for a value out of range.
Options ParseOptions(int argc, char** argv);

// The usage line and every option with its default (--help).
std::string HelpText();
std::string UsageLine();

// "2,4-6" as column numbers; "none" nowhere. Throws UserError naming option.
std::vector<int> ParseColumnList(const std::string& option, const std::string& text);

}  // namespace lumaplot::cli
