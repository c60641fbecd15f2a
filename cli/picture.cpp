// Contents:
//   [SECTION] Text for the screen
//   [SECTION] Limits
//   [SECTION] Checks of each kind
//   [SECTION] Cells
//   [SECTION] Settings
//   [SECTION] Output
#include "cli/picture.h"

#include <lumaplot.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "lumaplot/charts/bar_layout.h"
#include "lumaplot/platform/environment.h"
#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/pc_keys.h"
#include "lumaplot/platform/recording.h"
#include "lumaplot/spline/global_spline.h"
#include "lumaplot/spline/linear_solver.h"

namespace lumaplot::cli {
namespace {

// Ten significant digits keep messages short: 0.1 prints as "0.1", and a whole number prints
// without a decimal point.
std::string Number(Real v) {
  std::ostringstream s;
  s.precision(10);
  s << v;
  return s.str();
}

// NaN and the infinities count as missing along with MissingValue, so one such value can neither
// stretch an axis nor enter a spline.
bool Present(Real v) { return v != MissingValue && std::isfinite(v); }

// [SECTION] Text for the screen

// The labels of the current chart: GetLabel is a plain function of n.
const std::vector<std::string>* CurrentLabels = nullptr;

// n counts from 1. A cell whose Labels are empty, as for lines, splines and histograms, falls
// through to DefaultLabel for every n, and so does an n past the last label.
std::string TableLabel(std::int32_t n) {
  if (CurrentLabels == nullptr || n < 1 || static_cast<std::size_t>(n) > CurrentLabels->size()) {
    return DefaultLabel(n);
  }
  return (*CurrentLabels)[static_cast<std::size_t>(n - 1)];
}

}  // namespace

// Gives one byte for each decoded character, so the result can be shorter than the UTF-8 text. A
// character without a code page 437 equivalent becomes '?'.
std::string ToCodePage437(const std::string& utf8) {
  std::string out;
  std::string_view rest(utf8);
  while (!rest.empty()) {
    char32_t c = 0;
    std::size_t used = DecodeUtf8(rest, c);
    // A step of zero bytes would leave rest unchanged and the loop would not end, so the remaining
    // text is taken as one character.
    if (used == 0) used = rest.size();
    rest.remove_prefix(used);
    const int code = c == 0xFFFD ? -1 : UnicodeToCp437(c);
    // The test is for above 0, not 0 or more, so no NUL byte gets into a title or label.
    out += code > 0 ? static_cast<char>(code) : '?';
  }
  return out;
}

// [SECTION] Limits

Extremes ExtremesOf(const ColumnSet& s) {
  Extremes e;
  for (std::size_t c = 0; c < s.Cols.size(); ++c) {
    const Column& col = *s.Cols[c];
    // Row numbers run 1, 2, 3 and so on, so the extremes follow from the row count alone: 5 rows
    // give 1 and 5. A column of no rows adds nothing and leaves Any as it was.
    if (col.IsRowNumbers()) {
      if (s.Rows[c] == 0) continue;
      const Real hi = static_cast<Real>(s.Rows[c]);
      e.Min = e.Any ? std::min(e.Min, 1.0) : 1.0;
      e.Max = e.Any ? std::max(e.Max, hi) : hi;
      e.Any = true;
      continue;
    }
    // The shortcut holds only when the set covers the whole column. With a ring, or with fewer
    // rows than the column holds, the column's own extremes could include values outside the set,
    // so those cases go to the scan below. A minimum above the maximum marks a column without
    // values.
    if (s.Ring == 0 && s.Rows[c] == col.Size()) {
      // Every value of the column: its extremes are known from reading it.
      if (col.PushedMin() > col.PushedMax()) continue;
      e.Min = e.Any ? std::min(e.Min, col.PushedMin()) : col.PushedMin();
      e.Max = e.Any ? std::max(e.Max, col.PushedMax()) : col.PushedMax();
      e.Any = true;
      continue;
    }
    for (std::size_t r = 0; r < s.Rows[c]; ++r) {
      const Real v = col[r];
      if (!Present(v)) continue;
      // The first present value sets both ends. From then on Min <= Max, so one value can move at
      // most one of them and the else-if chain is enough.
      if (!e.Any) {
        e.Min = e.Max = v;
        e.Any = true;
      } else if (v < e.Min) {
        e.Min = v;
      } else if (v > e.Max) {
        e.Max = v;
      }
    }
  }
  return e;
}

namespace {

// The extremes of a's values whose partner in b is present, as the library's
// paired extremes: the same (row, column) when a and b have as many columns,
// else any column of b in that row.
Extremes PairedExtremesOf(const ColumnSet& a, const ColumnSet& b) {
  Extremes e;
  // With one X column and three Y columns the shapes differ, so the X of row 4 counts as soon as
  // any of the three Y values in row 4 is present. With three of each, column 2 of X looks at
  // column 2 of Y alone.
  const bool sameShape = a.Cols.size() == b.Cols.size();
  for (std::size_t c = 0; c < a.Cols.size(); ++c) {
    for (std::size_t r = 0; r < a.Rows[c]; ++r) {
      // At counts rows and columns from 1, the loops here from 0.
      const auto row = static_cast<std::int32_t>(r + 1);
      const Real v = a.At(row, static_cast<std::int32_t>(c + 1));
      if (!Present(v)) continue;
      bool partner = false;
      if (sameShape) {
        partner = Present(b.At(row, static_cast<std::int32_t>(c + 1)));
      } else {
        for (std::size_t k = 0; k < b.Cols.size() && !partner; ++k) {
          partner = Present(b.At(row, static_cast<std::int32_t>(k + 1)));
        }
      }
      if (!partner) continue;
      if (!e.Any) {
        e.Min = e.Max = v;
        e.Any = true;
      }
      e.Min = std::min(e.Min, v);
      e.Max = std::max(e.Max, v);
    }
  }
  return e;
}

// Whether some present value of s lies within lo..hi.
bool AnyWithin(const ColumnSet& s, Real lo, Real hi) {
  for (std::size_t c = 0; c < s.Cols.size(); ++c) {
    for (std::size_t r = 0; r < s.Rows[c]; ++r) {
      const Real v = s.At(static_cast<std::int32_t>(r + 1), static_cast<std::int32_t>(c + 1));
      if (Present(v) && v >= lo && v <= hi) return true;
    }
  }
  return false;
}

}  // namespace

// Each end the user gives replaces that end of the data: data from 2 to 9 with a fixed minimum of
// 0 gives 0 to 9. With both ends fixed no data is needed, so an empty column passes here.
AxisLimits ChooseLimits(const Extremes& data, const AxisRange& user, const std::string& what,
                        const std::string& option, int digits, int intervals, bool minOnTick,
                        bool maxOnTick) {
  if (!data.Any && !(user.Min && user.Max)) {
    throw UserError(what + ": no numbers to plot (every value is missing)");
  }
  AxisLimits l;
  l.Min = user.Min ? *user.Min : data.Min;
  l.Max = user.Max ? *user.Max : data.Max;
  // The data's own ends are never reversed, so a reversed pair comes from the user's range. Data
  // from 2 to 7 with only the minimum fixed at 10 gives 10 to 7, reported as all lying below 10.
  if (l.Min > l.Max) {
    throw UserError(
        option + ": " + what +
        (user.Min ? " all lie below " + Number(*user.Min) : " all lie above " + Number(*user.Max)));
  }
  if (l.Min == l.Max) {
    // One value: an axis around it (the library has no range for it).
    const Real d = l.Min == 0 ? 1.0 : std::fabs(l.Min) / 10;
    // An end fixed by the user stays put and only the automatic one moves. Data all at 50 gives 45
    // to 55, or 50 to 55 when the minimum is fixed at 50; data all at 0 gives -1 to 1.
    if (!user.Min) l.Min -= d;
    if (!user.Max) l.Max += d;
  }
  // The digits, intervals and tick flags come from the same options that ApplySettings hands to
  // the library, so the answer is about the axis that will be drawn. A new setting that affects
  // the axis layout has to be passed here too.
  if (!RangeFits(l.Min, l.Max, digits, static_cast<Byte>(intervals), minOnTick, maxOnTick)) {
    throw UserError(what + ": no axis can be laid out from " + Number(l.Min) + " to " +
                    Number(l.Max) +
                    " (the span is too small for the size of the numbers, or too large); "
                    "give " +
                    option);
  }
  return l;
}

namespace {

// [SECTION] Checks of each kind

std::string LineOf(const Table& t, std::size_t row) {
  return t.Name + ":" + std::to_string(row < t.Lines.size() ? t.Lines[row] : 0);
}

// The checks the spline drawing would make fatally, made here first: at most
// 16 curves, at least two valid points each, X strictly rising or falling,
// point arrays within one 64 KiB block, and for the global spline at most 30
// knots and moment equations that can be solved.
void CheckSplines(const Options& o, const Cell& cell, const std::vector<const Table*>& tables) {
  // The count covers the curves of all files in the cell, not of each file.
  if (cell.Y.Cols.size() > static_cast<std::size_t>(MaxSplineCurves)) {
    throw UserError("--kind spline draws at most 16 curves; " + std::to_string(cell.Y.Cols.size()) +
                    " are asked for");
  }
  std::size_t curve = 0;
  for (const Table* t : tables) {
    for (std::size_t j = 0; j < t->Y.size(); ++j, ++curve) {
      const std::string where = t->Name + " column " + std::to_string(t->YColumns[j]);
      const std::size_t rows = t->Rows;
      // All rows count here, those with missing values included, and the spline steps share the
      // block with them. More steps therefore leave room for fewer rows, which is why the message
      // names both.
      if ((rows + static_cast<std::size_t>(o.SplineSteps)) * sizeof(Real) > MaxBlockBytes) {
        throw UserError(where + ": a spline takes at most " +
                        std::to_string(MaxBlockBytes / sizeof(Real) - o.SplineSteps) +
                        " rows with --spline-steps " + std::to_string(o.SplineSteps) + "; it has " +
                        std::to_string(rows));
      }
      std::vector<Real> xs, ys;
      // Dropping incomplete rows shifts the indices, so at remembers the table row of each kept
      // point. Without it the message about X would name the wrong line after a gap.
      std::vector<std::size_t> at;
      for (std::size_t r = 0; r < rows; ++r) {
        const Real x = t->X[r];
        const Real y = t->Y[j][r];
        if (!Present(x) || !Present(y)) continue;
        xs.push_back(x);
        ys.push_back(y);
        at.push_back(r);
      }
      if (xs.size() < 2) throw UserError(where + ": a spline needs two points or more");
      // The first and last points decide the direction. For X = 1, 5, 3, 9 it is rising, so the 3
      // after the 5 is refused. Equal neighbours fail both comparisons, which keeps every step
      // between knots different from zero for the divisions further down.
      const bool rising = xs.back() > xs.front();
      for (std::size_t k = 1; k < xs.size(); ++k) {
        if (rising ? xs[k] > xs[k - 1] : xs[k] < xs[k - 1]) continue;
        throw UserError(LineOf(*t, at[k]) + ": X " + Number(xs[k]) + " after " + Number(xs[k - 1]) +
                        ": a spline needs X rising (or falling) all along");
      }
      if (o.PictureKind != Kind::GlobalSpline) continue;
      const auto n = static_cast<int>(xs.size());
      // This has to come before the matrix is filled, because n is the highest index used in
      // arrays of fixed size.
      if (n > MaxGlobalKnots) {
        throw UserError(where + ": a global spline takes at most " +
                        std::to_string(MaxGlobalKnots) + " points; it has " + std::to_string(n));
      }
      // The moment equations of the global spline (spline/global_spline.h).
      LinearMatrix a{};
      // Matrix and vectors are used from index 1 while xs and ys start at 0, so knot i is xs[i -
      // 1]. n is at least 2 here, since shorter curves were refused above.
      LinearVector b{}, m{};
      // The first equation ties the end moment to its neighbour: m1 - StartMomentRatio * m2 = 0,
      // the right side staying at its initial zero. With the default 0.5 the first moment is half
      // the second.
      a[1][1] = 1;
      if (n > 1) a[1][2] = -o.StartMomentRatio;
      for (int i = 2; i <= n - 1; ++i) {
        // One equation for each inner knot, from the widths and slopes on its two sides. For the
        // points (0,0), (1,1), (3,5) the widths are 1 and 2, the coefficients 1/6, 1 and 1/3, and
        // the right side is 4/2 - 1/1 = 1.
        const Real h1 = xs[i - 1] - xs[i - 2];
        const Real h2 = xs[i] - xs[i - 1];
        a[i][i - 1] = h1 / 6;
        a[i][i] = (h1 + h2) / 3;
        a[i][i + 1] = h2 / 6;
        b[i] = (ys[i] - ys[i - 1]) / h2 - (ys[i - 1] - ys[i - 2]) / h1;
      }
      // The last equation mirrors the first. With two points these two are the whole system, with
      // determinant 1 - StartMomentRatio * EndMomentRatio, so two ratios of 1 leave it without a
      // unique solution.
      a[n][n] = 1;
      a[n][n - 1] = -o.EndMomentRatio;
      Byte err = 0;
      // Only err matters; the moments in m are dropped.
      SolveLinear(static_cast<std::int16_t>(n), a, b, m, err);
      if (err != Solved) {
        throw UserError(where +
                        ": no global spline goes through these points (the moment "
                        "equations have no solution); try --kind spline");
      }
    }
  }
}

// [SECTION] Cells

std::string DefaultName(const std::string& given, const std::string& fromHeader) {
  return ToCodePage437(given.empty() ? fromHeader : given);
}

// Pies and bars read X as text because it supplies their labels, and a histogram has no use for X.
// Pies and histograms draw a single column, so without a choice they take the first one instead of
// every column after X.
ColumnRequest RequestFor(const Options& o) {
  ColumnRequest r;
  r.X = o.X;
  r.Y = o.Y;
  r.YDefaultsToFirst = o.PictureKind == Kind::Pie || o.PictureKind == Kind::Hist;
  r.XAsText = o.PictureKind == Kind::Pie || o.PictureKind == Kind::Bar;
  r.XUnused = o.PictureKind == Kind::Hist;
  return r;
}

void LayOutCell(const Options& o, Cell& cell, const std::vector<const Table*>& tables) {
  const Table& first = *tables.front();
  const std::size_t curves = cell.Y.Cols.size();
  const std::string what = tables.size() == 1 ? first.Name : "the files";
  cell.Title = ToCodePage437(o.Title);
  const bool oneTable = tables.size() == 1;
  const std::string yName = oneTable && curves == 1 ? first.NameOf(first.YColumns[0]) : "";
  const std::string xName = oneTable ? first.NameOf(first.XColumn) : "";
  if ((o.PictureKind == Kind::Pie || o.PictureKind == Kind::Hist) && curves > 1) {
    throw UserError(std::string(o.PictureKind == Kind::Pie ? "a pie chart" : "a histogram") +
                    " draws one column; " + std::to_string(curves) + " are asked for (--y)");
  }

  switch (o.PictureKind) {
    case Kind::Line:
    case Kind::Spline:
    case Kind::GlobalSpline: {
      cell.XLabel = DefaultName(o.XLabel, xName);
      cell.YLabel = DefaultName(o.YLabel, yName);
      const Extremes ex = o.PairedExtremes ? PairedExtremesOf(cell.X, cell.Y) : ExtremesOf(cell.X);
      const Extremes ey = o.PairedExtremes ? PairedExtremesOf(cell.Y, cell.X) : ExtremesOf(cell.Y);
      const AxisLimits x = ChooseLimits(ex, o.XRange, what + " (X)", "--xrange", o.XDigits,
                                        o.XIntervals, o.XMinOnTick, o.XMaxOnTick);
      cell.XMin = x.Min;
      cell.XMax = x.Max;
      if (o.PictureKind == Kind::Line) {
        const AxisLimits y = ChooseLimits(ey, o.YRange, what + " (Y)", "--yrange", o.YDigits,
                                          o.YIntervals, o.YMinOnTick, o.YMaxOnTick);
        cell.YMin = y.Min;
        cell.YMax = y.Max;
        return;
      }
      CheckSplines(o, cell, tables);
      // The library ranges Y over the spline's points, which reach beyond the
      // data where a curve swings out: a fixed end must lie inside the data.
      if (o.YRange.Min && o.YRange.Max) {
        cell.YMin = *o.YRange.Min;
        cell.YMax = *o.YRange.Max;
        return;
      }
      const AxisLimits y = ChooseLimits(ey, o.YRange, what + " (Y)", "--yrange", o.YDigits,
                                        o.YIntervals, o.YMinOnTick, o.YMaxOnTick);
      if (ey.Min == ey.Max) {
        cell.YMin = y.Min;  // a flat spline: the library would find no range
        cell.YMax = y.Max;
        return;
      }
      if (o.YRange.Min && !(*o.YRange.Min < ey.Max)) {
        throw UserError("--yrange: " + what + " (Y) all lie below " + Number(*o.YRange.Min));
      }
      if (o.YRange.Max && !(*o.YRange.Max > ey.Min)) {
        throw UserError("--yrange: " + what + " (Y) all lie above " + Number(*o.YRange.Max));
      }
      cell.YMin = o.YRange.Min.value_or(MissingValue);
      cell.YMax = o.YRange.Max.value_or(MissingValue);
      return;
    }
    case Kind::Pie: {
      if (o.XRange.Min || o.XRange.Max || o.YRange.Min || o.YRange.Max) {
        throw UserError("--xrange, --yrange: a pie chart has no axes");
      }
      cell.XLabel = ToCodePage437(o.XLabel);
      cell.YLabel = ToCodePage437(o.YLabel);
      // Rows without a value are no sectors.
      auto values = std::make_unique<Column>();
      Real sum = 0;
      for (std::size_t r = 0; r < first.Rows; ++r) {
        const Real v = first.Y[0][r];
        if (!Present(v)) continue;
        values->Push(v);
        sum += std::fabs(v);
        // Whole: the library cuts a label at its string limit, by character.
        cell.Labels.push_back(
            ToCodePage437(first.XText.empty() ? std::to_string(r + 1) : first.XText[r]));
      }
      if (values->Size() > 255) {
        throw UserError(first.Name + ": a pie chart has at most 255 sectors; " +
                        std::to_string(values->Size()) + " rows have a value");
      }
      if (!(sum > 0) || !std::isfinite(sum)) {
        throw UserError(first.Name + ": the values of a pie chart must not all be 0" +
                        std::string(std::isfinite(sum) ? "" : " (nor add up beyond any number)"));
      }
      cell.Y = ColumnSet();
      cell.Y.Add(*values);
      cell.Owned.push_back(std::move(values));
      return;
    }
    case Kind::Bar: {
      if (o.XRange.Min || o.XRange.Max) throw UserError("--xrange: a bar chart has no X axis");
      cell.XLabel = DefaultName(o.XLabel, xName);
      cell.YLabel = DefaultName(o.YLabel, yName);
      // A missing value draws no bar: 0, where the library would draw a bar
      // up to the top of the box.
      ColumnSet bars;
      for (std::size_t j = 0; j < first.Y.size(); ++j) {
        auto values = std::make_unique<Column>();
        for (std::size_t r = 0; r < first.Rows; ++r) {
          const Real v = first.Y[j][r];
          values->Push(Present(v) ? v : 0.0);
        }
        bars.Add(*values);
        cell.Owned.push_back(std::move(values));
      }
      cell.Y = bars;
      for (std::size_t r = 0; r < first.Rows; ++r) {
        cell.Labels.push_back(
            ToCodePage437(first.XText.empty() ? std::to_string(r + 1) : first.XText[r]));
      }
      Extremes ey = ExtremesOf(cell.Y);
      // The bars rise from zero: the axis holds it.
      if (ey.Any) {
        ey.Min = std::min(ey.Min, 0.0);
        ey.Max = std::max(ey.Max, 0.0);
        if (ey.Min == ey.Max) ey.Max = 1;
      }
      const AxisLimits y = ChooseLimits(ey, o.YRange, what, "--yrange", o.YDigits, o.YIntervals,
                                        o.YMinOnTick, o.YMaxOnTick);
      cell.YMin = y.Min;
      cell.YMax = y.Max;
      return;
    }
    case Kind::Hist: {
      if (o.YRange.Min || o.YRange.Max) {
        throw UserError("--yrange: a histogram's Y axis is its counts");
      }
      cell.XLabel = DefaultName(o.XLabel, oneTable ? first.NameOf(first.YColumns[0]) : "");
      cell.YLabel = ToCodePage437(o.YLabel);
      const AxisLimits x = ChooseLimits(ExtremesOf(cell.Y), o.XRange, what, "--xrange", o.XDigits,
                                        o.XIntervals, o.XMinOnTick, o.XMaxOnTick);
      // Only the values on the X axis are counted: with none there the
      // library would have no count to lay out the Y axis by.
      if (o.XRange.Min && o.XRange.Max && !AnyWithin(cell.Y, x.Min, x.Max)) {
        throw UserError("--xrange: " + what + ": no value lies from " + Number(x.Min) + " to " +
                        Number(x.Max));
      }
      cell.XMin = x.Min;
      cell.XMax = x.Max;
      return;
    }
  }
}

// The cells being drawn, for the drawing routine of a grid.
const Picture* CurrentPicture = nullptr;
// DrawGrid takes no arguments, so the cells and options reach it through these two pointers.
// ShowPicture sets them before it starts the plot menu, and both objects have to outlive the
// drawing.
const Options* CurrentOptions = nullptr;

// The window is chosen first, then labels and limits are set, and the plot call comes last because
// it draws with what was set before. Without a grid the current window is left alone.
void DrawCell(const Options& o, const Cell& cell) {
  if (o.SubplotRows != 0) {
    SubPlot(static_cast<Byte>(o.SubplotRows), static_cast<Byte>(o.SubplotColumns),
            static_cast<Byte>(cell.Index));
  }
  SetLabels(cell.Title, cell.XLabel, cell.YLabel);
  // The arguments go corner by corner: both minima, then both maxima.
  Axis(cell.XMin, cell.YMin, cell.XMax, cell.YMax);
  // TableLabel reads the labels through this pointer during the plot call, so it must point at
  // this cell before the drawing starts.
  CurrentLabels = &cell.Labels;
  GetLabel = TableLabel;
  // The calls below take untyped pointers, so the compiler cannot catch a wrong one: both must be
  // the addresses of ColumnSets.
  const void* x = &cell.X;
  const void* y = &cell.Y;
  switch (o.PictureKind) {
    case Kind::Line:
      Plot(x, y);
      break;
    case Kind::Spline:
    case Kind::GlobalSpline:
      // Both spline kinds share this call; the GlobalSpline setting made in ApplySettings tells
      // them apart.
      PlotSpline(x, y);
      break;
    case Kind::Pie:
      PieChart(y, 1);
      break;
    case Kind::Bar:
      BarChart(y);
      break;
    case Kind::Hist:
      Hist(y, 1);
      break;
  }
}

// The drawing routine of a grid's plot menu: every cell, then the menu once.
void DrawGrid() {
  // With the status line off, no cell brings up a menu of its own. The old value is put back so
  // that the one menu for the whole grid can appear.
  const bool statusLine = StatusLineOn;
  StatusLineOn = false;
  for (const auto& cell : CurrentPicture->Cells) DrawCell(*CurrentOptions, *cell);
  StatusLineOn = statusLine;
  Redrawable = true;
}

// Checks that need the screen's size: cells big enough for an axes box, and
// bars at least 3 pixels wide.
void CheckOnScreen(const Options& o, const Picture& p) {
  // Needs the graphics mode to be on, since the window edges and character sizes are read from it.
  // All cells are checked before the first is drawn, so an error leaves no half-finished grid.
  for (const auto& cell : p.Cells) {
    if (o.SubplotRows != 0) {
      SubPlot(static_cast<Byte>(o.SubplotRows), static_cast<Byte>(o.SubplotColumns),
              static_cast<Byte>(cell->Index));
      // Both edges belong to the window, hence the + 1: columns 0 to 319 are 320 pixels.
      const int w = WinRight - WinLeft + 1;
      const int h = WinBottom - WinTop + 1;
      // The minimum is 12 characters by 8 lines: with characters of 8 by 14 pixels, 96 by 112
      // pixels.
      if (w < 12 * CharWidth || h < 8 * CharHeight) {
        throw UserError("--subplot " + std::to_string(o.SubplotRows) + "," +
                        std::to_string(o.SubplotColumns) + ": cells of " + std::to_string(w) +
                        " x " + std::to_string(h) + " pixels are too small for a plot (" +
                        std::to_string(12 * CharWidth) + " x " + std::to_string(8 * CharHeight) +
                        " at least)");
      }
    }
    if (o.PictureKind != Kind::Bar) continue;
    // Labels and Y limits are set as DrawCell will set them, because the axis and margins worked
    // out next depend on them. Otherwise the box measured here would differ from the one drawn.
    SetLabels(cell->Title, cell->XLabel, cell->YLabel);
    YMin = cell->YMin;
    YMax = cell->YMax;
    const charts::BarAxis axis = charts::RangeBarAxis();
    bool anyLabel = false;
    for (const std::string& l : cell->Labels) anyLabel = anyLabel || !l.empty();
    const charts::BoxMargins m = charts::BarChartMargins(axis, anyLabel);
    // The width left between the margins: a window from 0 to 639 with margins of 60 and 20 leaves
    // 559 pixels for the bars.
    const int boxWidth = (WinRight - m.Right) - (WinLeft + m.Left);
    const auto series = static_cast<std::int32_t>(cell->Y.Cols.size());
    // The first column's row count serves for all, since LayOutCell gives each bar column one
    // value per row.
    const auto categories = static_cast<std::int32_t>(cell->Y.Rows.empty() ? 0 : cell->Y.Rows[0]);
    if (!charts::BarUnitUsable(charts::BarUnit(boxWidth, series, categories, o.BarGap))) {
      throw UserError("--kind bar: " + std::to_string(series * categories) +
                      " bars do not fit in " + std::to_string(boxWidth) +
                      " pixels (each needs 3 at least)");
    }
  }
  // Back to the whole screen, so that a picture without a grid does not start in a leftover cell.
  SubPlot(1, 1, 1);
}

}  // namespace

// Reads and checks everything without touching the screen, so mistakes in the data are reported
// before a graphics mode is opened.
Picture PreparePicture(const Options& o) {
  Picture p;
  const ColumnRequest request = RequestFor(o);
  const bool keepLines = o.PictureKind != Kind::Line && o.PictureKind != Kind::Hist;
  for (const std::string& f : o.Files) {
    // Each table sits behind its own pointer, so the addresses kept in groups and cells stay valid
    // while the vector grows and when the picture is returned.
    p.Tables.push_back(std::make_unique<Table>(ReadTable(f, request, keepLines)));
  }
  // One file per cell of a grid; else every file's curves in one plot.
  std::vector<std::vector<const Table*>> groups;
  if (o.SubplotRows != 0) {
    for (const auto& t : p.Tables) groups.push_back({t.get()});
  } else {
    groups.emplace_back();
    for (const auto& t : p.Tables) groups.back().push_back(t.get());
  }
  for (std::size_t g = 0; g < groups.size(); ++g) {
    auto cell = std::make_unique<Cell>();
    // Cells are numbered from 1 in the order of the files, which is the number DrawCell passes to
    // SubPlot.
    cell->Index = static_cast<int>(g) + 1;
    for (const Table* t : groups[g]) {
      for (const Column& y : t->Y) {
        // One file with three curves gives one X and three Y columns; two files with two curves
        // each give four of both, so each curve keeps its own file's X.
        cell->Y.Add(y, t->Rows);
        // One X column for all curves of one file; one per curve when
        // several files are drawn together.
        if (groups[g].size() > 1 || cell->X.Cols.empty()) cell->X.Add(t->X, t->Rows);
      }
    }
    LayOutCell(o, *cell, groups[g]);
    p.Cells.push_back(std::move(cell));
  }
  return p;
}

// [SECTION] Settings

void ApplySettings(const Options& o) {
  // ShowPicture does not call this function, so the caller has to run it first; the drawing then
  // reads the library's settings, not the options.
  if (!o.Adapter.empty()) OverrideSetting("LUMAPLOT_ADAPTER", o.Adapter);
  // A picture written to a file has no status line, whatever the option says.
  StatusLineOn = o.StatusLineOn && o.Output.empty();
  // The casts here and below would silently cut off larger numbers, so they rely on ParseOptions
  // having refused values out of range.
  MarkerSize = static_cast<Byte>(o.MarkerSize);
  GridOn = o.GridOn;
  FrameOn = o.FrameOn;
  PairedExtremes = o.PairedExtremes;
  ContinuousPattern = o.ContinuousPattern;
  XMinOnTick = o.XMinOnTick;
  XMaxOnTick = o.XMaxOnTick;
  YMinOnTick = o.YMinOnTick;
  YMaxOnTick = o.YMaxOnTick;
  LeftMargin = o.LeftMargin;
  RightMargin = o.RightMargin;
  TopMargin = o.TopMargin;
  BottomMargin = o.BottomMargin;
  AspectRatio = o.AspectRatio;
  VerticalYLabel = o.VerticalYLabel;
  XIntervals = static_cast<Byte>(o.XIntervals);
  YIntervals = static_cast<Byte>(o.YIntervals);
  TickLength = static_cast<std::int8_t>(o.TickLength);
  XDigits = static_cast<Byte>(o.XDigits);
  YDigits = static_cast<Byte>(o.YDigits);
  for (const auto& [style, bits] : o.LinePatterns)
    LineStyles[static_cast<std::size_t>(style)] = bits;
  if (o.Palette) {
    // Reads exactly 16 entries without testing the size, so a palette that is given must hold that
    // many.
    for (std::size_t i = 0; i < 16; ++i) EgaPalette[i] = static_cast<Byte>((*o.Palette)[i]);
  }
  AxisColor = o.AxisColor;
  EditTextColor = static_cast<std::int16_t>(o.EditTextColor);
  if (o.Square) SquareOn(static_cast<Byte>(o.SquareAdjustX), static_cast<Byte>(o.SquareKeepMin));
  for (const AttributeChoice& a : o.CurveColors) SetCurveColors(a.Curves, a.Values);
  for (const AttributeChoice& a : o.MarkerColors) SetMarkerColors(a.Curves, a.Values);
  for (const AttributeChoice& a : o.CurveStyles) SetCurveStyles(a.Curves, a.Values);
  for (const AttributeChoice& a : o.CurveWidths) SetCurveWidths(a.Curves, a.Values);
  for (const AttributeChoice& a : o.MarkerTypes) SetMarkerTypes(a.Curves, a.Values);
  for (const AttributeChoice& a : o.FillPatterns) SetFillPatterns(a.Curves, a.Values);
  // Starts from an empty set, so only the sectors named in the options are pulled out.
  ExplodedSectors = ByteSet();
  for (int s : o.Exploded) ExplodedSectors.Include(s);
  ExplodeFactor = o.ExplodeFactor;
  BarGap = o.BarGap;
  ThickBars = o.ThickBars;
  HistClasses = static_cast<Byte>(o.HistClasses);
  SplineSteps = static_cast<Byte>(o.SplineSteps);
  GlobalSpline = o.PictureKind == Kind::GlobalSpline;
  StartMomentRatio = o.StartMomentRatio;
  EndMomentRatio = o.EndMomentRatio;
  InstallColumnHooks();
}

// Kept apart from ApplySettings because StartGraphics calls it after InitGraphMode, once the mode
// is on. Without status colours nothing is changed.
void ApplyGraphicsSettings(const Options& o) {
  if (!o.StatusColors) return;
  const std::vector<int>& c = *o.StatusColors;
  // Five entries are read by position and the size is not tested, so the list must be complete and
  // in this order.
  HiliteAttr = static_cast<Byte>(c[0]);
  MenuAttr = static_cast<Byte>(c[1]);
  MessageAttr = static_cast<Byte>(c[2]);
  TitleAttr = static_cast<Byte>(c[3]);
  ErrorAttr = static_cast<Byte>(c[4]);
}

// [SECTION] Output

namespace {

// Extension includes the dot and is in lower case, the form ExtensionOf returns; an entry written
// otherwise would never match.
struct WriterEntry {
  const char* Extension;
  PictureWriter Write;
};

// These wrappers have exactly the signature of PictureWriter, so their addresses fit in the table
// below.
bool WritePng(const std::string& path, std::string* error) { return SaveScreenPng(path, error); }
bool WriteSvg(const std::string& path, std::string* error) { return SaveScreenSvg(path, error); }
bool WritePdf(const std::string& path, std::string* error) { return SaveScreenPdf(path, error); }

// One entry a picture format.
constexpr WriterEntry Writers[] = {
    {".png", WritePng},
    {".svg", WriteSvg},
    {".pdf", WritePdf},
};

// "out/A.PNG" gives ".png". "plots.v2/out" gives an empty string, because its last dot comes
// before the last slash and belongs to a directory.
std::string ExtensionOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string e = path.substr(dot);
  for (char& c : e) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return e;
}

}  // namespace

// Returns nullptr for an unknown extension or none at all; CheckOutputName turns that into a
// message.
PictureWriter WriterFor(const std::string& path) {
  const std::string e = ExtensionOf(path);
  for (const WriterEntry& w : Writers) {
    if (e == w.Extension) return w.Write;
  }
  return nullptr;
}

// The list of formats is built from Writers, so a new entry there shows up in the message by
// itself. For "a.gif" it says that pictures in .gif cannot be written and names .png, .svg and
// .pdf.
void CheckOutputName(const std::string& path) {
  if (WriterFor(path) != nullptr) return;
  std::string known;
  for (const WriterEntry& w : Writers)
    known += std::string(known.empty() ? "" : ", ") + w.Extension;
  const std::string e = ExtensionOf(path);
  throw UserError("-o " + path + ": " +
                  (e.empty() ? std::string("no picture format (")
                             : "pictures in " + e + " cannot be written (") +
                  "lumaplot writes " + known + ")");
}

void StartGraphics(const Options& o) {
  if (!o.Output.empty()) OverrideSetting("LUMAPLOT_DISPLAY", "headless");
  // A PNG picture is the framebuffer's pixels: the record of the drawing
  // that the vector pictures are written from would only cost time.
  SetRecording(o.Output.empty() || WriterFor(o.Output) != WritePng);
  InitGraphMode();
  ApplyGraphicsSettings(o);
  if (o.Output.empty() && !GraphInAWindow() && !KeysSetting() && !KeysFileSetting()) {
    CloseGraphMode();
    throw UserError(
        "no window can be opened here (no display, or LUMAPLOT_DISPLAY=headless), and nobody "
        "could answer the plot menu: write the picture to a file with -o FILE.png");
  }
}

// The writer is called without a test for nullptr, so the path must have passed CheckOutputName.
// The writer saves the current screen, so the drawing must be complete and the graphics mode still
// on.
void WritePicture(const std::string& path) {
  std::string error;
  if (!WriterFor(path)(path, &error)) throw UserError(error);
}

// Needs a picture from PreparePicture and the settings from ApplySettings. Failures leave as
// exceptions, so the return value is 0 whenever it returns.
int ShowPicture(const Options& o, Picture& picture) {
  StartGraphics(o);
  CheckOnScreen(o, picture);
  CurrentPicture = &picture;
  CurrentOptions = &o;
  const bool grid = o.SubplotRows != 0;
  // A file gets every cell drawn once and is then written. A grid with a status line goes through
  // PlotMenu, which is given DrawGrid to draw all the cells. Everything else is drawn directly.
  if (!o.Output.empty()) {
    for (const auto& cell : picture.Cells) DrawCell(o, *cell);
    WritePicture(o.Output);
  } else if (grid && StatusLineOn) {
    PlotMenu(DrawGrid);
  } else {
    for (const auto& cell : picture.Cells) DrawCell(o, *cell);
    if (!StatusLineOn) WaitAnyKey();  // nothing else would show the picture
  }
  CloseGraphMode();
  return 0;
}

}  // namespace lumaplot::cli
