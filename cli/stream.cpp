// Contents:
//   [SECTION] Limits
//   [SECTION] Standard input, line by line, without blocking the keyboard
//   [SECTION] The stream's state: parsing, kept points, limits
//   [SECTION] Headless: pictures at the end and every N lines
//   [SECTION] Live: the library's dynamic drawing
#include "cli/stream.h"

#include <lumaplot.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "cli/columns.h"
#include "cli/picture.h"
#include "cli/table_reader.h"
#include "lumaplot/platform/environment.h"

namespace lumaplot::cli {

// [SECTION] Limits

namespace {

constexpr Real XGrowth = 0.25;  // room made on the side X grows to, a fraction of the span
constexpr Real YRoom = 0.1;     // room above and below the Y data
constexpr int MaxStreamCurves = 16;
constexpr int ReportedBadLines = 20;  // more are counted but not shown
// A longer line is dropped and counted as a bad line, so that a producer that
// writes no line ends does not take memory without bound.
constexpr std::size_t MaxLineBytes = std::size_t{1} << 20;

}  // namespace

std::string NumberedName(const std::string& path, std::int64_t k) {
  const auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  char number[32];
  std::snprintf(number, sizeof number, "-%04lld", static_cast<long long>(k));
  return path.substr(0, dot) + number + path.substr(dot);
}

namespace {

struct StreamLimits {
  Real XMin = 0, XMax = 1, YMin = 0, YMax = 1;
  bool Contains(Real x, Real y) const { return x >= XMin && x <= XMax && y >= YMin && y <= YMax; }
};

// The limits for the kept data: X from its first value (a margin below only
// when it went below the axis) to its last plus room to grow; Y with room
// above and below. Fixed ends stay; a span of nothing is widened.
StreamLimits NewLimits(const Extremes& x, const Extremes& y, const StreamLimits* old,
                       const Options& o, bool lineNumbers) {
  StreamLimits l;
  Real xs = x.Max - x.Min;
  if (lineNumbers) xs = std::max(xs, 10.0);
  if (xs == 0) xs = x.Min == 0 ? 1 : std::fabs(x.Min) / 10;
  l.XMin = old != nullptr && x.Min < old->XMin ? x.Min - xs * XGrowth : x.Min;
  l.XMax = std::max(x.Max, x.Min + xs) + xs * XGrowth;
  Real ys = y.Max - y.Min;
  if (ys == 0) ys = y.Min == 0 ? 1 : std::fabs(y.Min) / 10;
  l.YMin = y.Min - ys * YRoom;
  l.YMax = y.Max + ys * YRoom;
  if (o.XRange.Min) l.XMin = *o.XRange.Min;
  if (o.XRange.Max) l.XMax = *o.XRange.Max;
  if (o.YRange.Min) l.YMin = *o.YRange.Min;
  if (o.YRange.Max) l.YMax = *o.YRange.Max;
  // A fixed end the data lies beyond: the free end keeps a span.
  if (!(l.XMin < l.XMax)) {
    if (o.XRange.Min)
      l.XMax = l.XMin + xs;
    else
      l.XMin = l.XMax - xs;
  }
  if (!(l.YMin < l.YMax)) {
    if (o.YRange.Min)
      l.YMax = l.YMin + ys;
    else
      l.YMin = l.YMax - ys;
  }
  return l;
}

// [SECTION] Standard input, line by line, without blocking the keyboard

class StreamInput {
 public:
  StreamInput() : buffer_(Capacity) {}

  enum class Got { Line, TooLong, Nothing, End };

  // The next complete line, or TooLong for a line of more than MaxLineBytes
  // (its text is dropped), or Nothing when none has come within timeoutMs
  // (0: do not wait), or End.
  Got Next(std::string_view& line, int timeoutMs) {
    for (;;) {
      if (TakeLine(line)) return Taken();
      if (eof_) {
        if (begin_ == end_ && !tooLong_) return Got::End;
        line = std::string_view(buffer_.data() + begin_, end_ - begin_);
        begin_ = end_;
        return Taken();
      }
      if (!Fill(timeoutMs)) return Got::Nothing;
    }
  }

 private:
  static constexpr std::size_t Capacity = std::size_t{1} << 16;

  Got Taken() {
    if (!tooLong_) return Got::Line;
    tooLong_ = false;
    return Got::TooLong;
  }

  bool TakeLine(std::string_view& line) {
    const char* start = buffer_.data() + begin_;
    const auto* nl = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
    if (nl == nullptr) return false;
    line = std::string_view(start, static_cast<std::size_t>(nl - start));
    begin_ = static_cast<std::size_t>(nl - buffer_.data()) + 1;
    return true;
  }

  // Reads what has come; false when nothing came within timeoutMs.
  bool Fill(int timeoutMs) {
    if (begin_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    if (end_ == buffer_.size()) {  // the buffer holds part of one line
      if (buffer_.size() >= MaxLineBytes) {
        end_ = 0;
        tooLong_ = true;
      } else {
        buffer_.resize(buffer_.size() * 2);
      }
    }
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    int ready;
    do {
      ready = ::poll(&fd, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) return false;
    ssize_t got;
    do {
      got = ::read(STDIN_FILENO, buffer_.data() + end_, buffer_.size() - end_);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      eof_ = true;  // an error reading is the end of the stream too
      return true;
    }
    end_ += static_cast<std::size_t>(got);
    return true;
  }

  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  bool eof_ = false;
  bool tooLong_ = false;  // the line being read has been dropped
};

// [SECTION] The stream's state: parsing, kept points, limits

class Stream {
 public:
  explicit Stream(const Options& o) : o_(o) {
    xColumn_ = o.X.Given ? o.X.Column : 0;
    yColumns_ = o.Y.empty() ? std::vector<int>{1} : o.Y;
    if (yColumns_.size() > static_cast<std::size_t>(MaxStreamCurves)) {
      throw UserError("--stream draws at most 16 curves; " + std::to_string(yColumns_.size()) +
                      " are asked for (--y)");
    }
    const std::size_t columns = yColumns_.size() + 1;
    kept_.resize(columns);
    if (o.Last > 0) {
      for (Column& c : kept_) c.Reserve(static_cast<std::size_t>(o.Last));
    }
    values_.resize(yColumns_.size());
    BuildSets();
  }

  int Curves() const { return static_cast<int>(yColumns_.size()); }
  std::int64_t Lines() const { return lineNumber_; }
  std::int64_t Points() const { return points_; }
  std::int64_t BadLines() const { return badLines_; }
  bool Ended() const { return ended_; }
  const StreamLimits& Limits() const { return limits_; }
  bool HasLimits() const { return hasLimits_; }
  const ColumnSet& KeptX() const { return setX_; }
  const ColumnSet& KeptY() const { return setY_; }
  Real CurrentX() const { return x_; }
  Real CurrentY(int curve) const { return values_[static_cast<std::size_t>(curve - 1)]; }

  enum class Step { Point, Nothing, End };

  // Reads the next data line (waiting up to timeoutMs) and keeps its point.
  // *left is set when the point lies outside the limits (new limits are
  // chosen then; the caller redraws).
  Step Next(int timeoutMs, bool* left) {
    *left = false;
    for (;;) {
      std::string_view line;
      const StreamInput::Got got = input_.Next(line, timeoutMs);
      if (got == StreamInput::Got::Nothing) return Step::Nothing;
      if (got == StreamInput::Got::End) {
        ended_ = true;
        return Step::End;
      }
      ++lineNumber_;
      if (got == StreamInput::Got::TooLong) {
        Bad(1, "a line longer than " + std::to_string(MaxLineBytes >> 20) + " MiB");
        continue;
      }
      const std::string_view content = ContentOf(line);
      if (content.empty()) continue;
      if (!reader_) {
        sep_ = FindSeparator(content);
        reader_ = std::make_unique<RowReader>(sep_, xColumn_, yColumns_, false);
        if (IsHeader(content, sep_)) {
          const std::vector<std::string_view> names = SplitFields(content, sep_);
          for (std::string_view n : names) header_.emplace_back(n);
          continue;
        }
      }
      Real x = 0;
      int badColumn = 0;
      std::string why;
      if (!reader_->Read(content, x, nullptr, values_.data(), badColumn, why)) {
        Bad(badColumn, why);
        continue;
      }
      ++points_;
      x_ = xColumn_ == 0 ? static_cast<Real>(points_) : x;
      Keep();
      if (!Present(x_)) return Step::Point;
      bool anyY = false;
      bool inside = hasLimits_;
      for (Real v : values_) {
        if (!Present(v)) continue;
        anyY = true;
        inside = inside && limits_.Contains(x_, v);
      }
      if (anyY && !inside) {
        Rerange();
        *left = true;
      }
      return Step::Point;
    }
  }

  // The header's name of a column, or "".
  std::string NameOf(int c) const {
    return c >= 1 && static_cast<std::size_t>(c) <= header_.size() ? header_[c - 1] : "";
  }
  int XColumn() const { return xColumn_; }
  const std::vector<int>& YColumns() const { return yColumns_; }

  // Limits before the first point: fixed ends, else a small first axis.
  StreamLimits StartLimits() const {
    StreamLimits l{1, 10, 0, 1};
    if (xColumn_ != 0) l = {0, 1, 0, 1};
    if (o_.XRange.Min) l.XMin = *o_.XRange.Min;
    if (o_.XRange.Max) l.XMax = *o_.XRange.Max;
    if (o_.YRange.Min) l.YMin = *o_.YRange.Min;
    if (o_.YRange.Max) l.YMax = *o_.YRange.Max;
    if (!(l.XMin < l.XMax)) l.XMax = l.XMin + 1;
    if (!(l.YMin < l.YMax)) l.YMax = l.YMin + 1;
    return l;
  }

 private:
  static bool Present(Real v) { return v != MissingValue && std::isfinite(v); }

  void Bad(int column, const std::string& why) {
    ++badLines_;
    if (badLines_ <= ReportedBadLines) {
      std::fprintf(stderr, "lumaplot: standard input:%lld:%d: %s (skipped)\n",
                   static_cast<long long>(lineNumber_), column, why.c_str());
    }
    if (badLines_ == ReportedBadLines) {
      std::fprintf(stderr, "lumaplot: further bad lines are skipped and only counted\n");
    }
  }

  void Keep() {
    const auto cap = static_cast<std::size_t>(o_.Last);
    if (cap == 0) {
      kept_[0].Push(x_);
      for (std::size_t j = 0; j < values_.size(); ++j) kept_[j + 1].Push(values_[j]);
      ++count_;
    } else {
      std::size_t at = first_ + count_;
      if (count_ == cap) {
        at = first_;
        first_ = first_ + 1 == cap ? 0 : first_ + 1;
      } else {
        ++count_;
      }
      if (at >= cap) at -= cap;
      kept_[0].Slot(at) = x_;
      for (std::size_t j = 0; j < values_.size(); ++j) kept_[j + 1].Slot(at) = values_[j];
    }
    UpdateSets();
  }

  void BuildSets() {
    setX_ = ColumnSet();
    setY_ = ColumnSet();
    setX_.Add(kept_[0], 0);
    for (std::size_t j = 1; j < kept_.size(); ++j) setY_.Add(kept_[j], 0);
    if (o_.Last > 0) setX_.Ring = setY_.Ring = static_cast<std::size_t>(o_.Last);
  }

  void UpdateSets() {
    setX_.First = setY_.First = first_;
    for (std::size_t& r : setX_.Rows) r = count_;
    for (std::size_t& r : setY_.Rows) r = count_;
  }

  void Rerange() {
    const Extremes x = ExtremesOf(setX_);
    const Extremes y = ExtremesOf(setY_);
    if (!x.Any || !y.Any) return;
    limits_ = NewLimits(x, y, hasLimits_ ? &limits_ : nullptr, o_, xColumn_ == 0);
    hasLimits_ = true;
  }

  const Options& o_;
  StreamInput input_;
  Separator sep_ = Separator::Blanks;
  std::unique_ptr<RowReader> reader_;
  std::vector<std::string> header_;
  int xColumn_ = 0;
  std::vector<int> yColumns_;
  std::vector<Real> values_;
  Real x_ = 0;
  std::vector<Column> kept_;  // X, then the curves
  std::size_t first_ = 0, count_ = 0;
  ColumnSet setX_, setY_;
  StreamLimits limits_;
  bool hasLimits_ = false;
  std::int64_t lineNumber_ = 0, points_ = 0, badLines_ = 0;
  bool ended_ = false;
};

// [SECTION] Headless: pictures at the end and every N lines

struct Texts {
  std::string Title, XLabel, YLabel;
};

Texts TextsOf(const Options& o, const Stream& s) {
  Texts t;
  t.Title = ToCodePage437(o.Title);
  t.XLabel = ToCodePage437(o.XLabel.empty() ? s.NameOf(s.XColumn()) : o.XLabel);
  t.YLabel =
      ToCodePage437(o.YLabel.empty() && s.Curves() == 1 ? s.NameOf(s.YColumns()[0]) : o.YLabel);
  return t;
}

// The picture of the kept points with the stream's limits, as Plot draws it
// (and as lumaplot draws the same points from a file with these limits).
void DrawKept(const Options& o, const Stream& s, bool menu) {
  const StreamLimits l = s.HasLimits() ? s.Limits() : s.StartLimits();
  for (const auto& [lo, hi, digits, intervals, minOn, maxOn] :
       {std::tuple{l.XMin, l.XMax, o.XDigits, o.XIntervals, o.XMinOnTick, o.XMaxOnTick},
        std::tuple{l.YMin, l.YMax, o.YDigits, o.YIntervals, o.YMinOnTick, o.YMaxOnTick}}) {
    if (!RangeFits(lo, hi, digits, static_cast<Byte>(intervals), minOn, maxOn)) {
      CloseGraphMode();
      throw UserError("standard input:" + std::to_string(s.Lines()) +
                      ": no axis can be laid out from " + std::to_string(lo) + " to " +
                      std::to_string(hi) + " (the span is too small for the size of the numbers)");
    }
  }
  const Texts t = TextsOf(o, s);
  SetLabels(t.Title, t.XLabel, t.YLabel);
  Axis(l.XMin, l.YMin, l.XMax, l.YMax);
  const bool statusLine = StatusLineOn;
  if (!menu) StatusLineOn = false;
  const void* x = &s.KeptX();
  const void* y = &s.KeptY();
  Plot(x, y);
  StatusLineOn = statusLine;
}

int RunHeadless(const Options& o, Stream& s) {
  std::int64_t frame = 0;
  bool left = false;
  for (;;) {
    const Stream::Step step = s.Next(-1, &left);
    if (step == Stream::Step::End) break;
    if (step != Stream::Step::Point) continue;
    if (o.Every > 0 && s.Points() % o.Every == 0) {
      DrawKept(o, s, false);
      WritePicture(NumberedName(o.Output, ++frame));
    }
  }
  DrawKept(o, s, false);
  WritePicture(o.Output);
  if (s.BadLines() > 0) {
    std::fprintf(stderr, "lumaplot: standard input: %lld bad %s skipped of %lld\n",
                 static_cast<long long>(s.BadLines()), s.BadLines() == 1 ? "line" : "lines",
                 static_cast<long long>(s.Lines()));
  }
  CloseGraphMode();
  return 0;
}

// [SECTION] Live: the library's dynamic drawing

// The steps of one DPlot run; a run that uses them all is followed by the
// next, from the same points.
constexpr std::int32_t EpochSteps = 1 << 24;
// How long a step waits for a line before the keyboard is looked at again.
constexpr int WaitMs = 5;
constexpr auto MessageInterval = std::chrono::milliseconds(200);

struct Live {
  Stream* S = nullptr;
  const Options* O = nullptr;
  bool Stop = false;     // the run ends: no step left for any curve
  bool Rerange = false;  // ... because a point left the axes
  bool LastStep = false;
  bool HaveLine = false;
  std::chrono::steady_clock::time_point NextMessage{};
};
Live G;

Real NaN() { return std::numeric_limits<Real>::quiet_NaN(); }
Real Drawn(Real v) { return v == MissingValue ? NaN() : v; }

void ShowProgress(bool force) {
  if (!G.O->StatusLineOn) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && now < G.NextMessage) return;
  G.NextMessage = now + MessageInterval;
  std::string text = "Streaming... " + std::to_string(G.S->Points()) + " points";
  if (G.S->BadLines() > 0) text += ", " + std::to_string(G.S->BadLines()) + " bad lines";
  text.resize(std::max<std::size_t>(text.size() + 2, 41), ' ');
  StatusMessage(2, text + "ESC - terminate", MessageAttr);
  SetTextJustify(LeftText, TopText);
}

// The last point of curve f among the kept ones, where its line goes on from.
void LastKept(std::int32_t f, Real& x, Real& y) {
  const ColumnSet& xs = G.S->KeptX();
  const ColumnSet& ys = G.S->KeptY();
  x = y = NaN();
  for (auto r = static_cast<std::int32_t>(xs.Rows[0]); r >= 1; --r) {
    const Real px = xs.At(r, 1);
    const Real py = ys.At(r, f);
    if (px == MissingValue || py == MissingValue) continue;
    x = px;
    y = py;
    return;
  }
}

Real StreamX(std::int32_t t, std::int32_t f) {
  if (t == 1) {
    Real x = 0, y = 0;
    LastKept(f, x, y);
    return x;
  }
  if (f == 1) {
    G.LastStep = t == EpochSteps;
    bool left = false;
    const Stream::Step step = G.S->Next(WaitMs, &left);
    G.HaveLine = step == Stream::Step::Point && !left;
    if (step == Stream::Step::End || left) {
      G.Stop = true;
      G.Rerange = left;
    }
    ShowProgress(false);
  }
  return G.HaveLine ? Drawn(G.S->CurrentX()) : NaN();
}

Real StreamY(std::int32_t t, std::int32_t f) {
  if (t == 1) {
    Real x = 0, y = 0;
    LastKept(f, x, y);
    return y;
  }
  return G.HaveLine ? Drawn(G.S->CurrentY(f)) : NaN();
}

// DPlot asks NRowY for each function's steps with no data; Plot asks it for
// the kept points' rows.
RowCountHook ColumnRows = nullptr;
std::int32_t StreamRows(const void* data, std::int32_t col) {
  if (data != nullptr) return ColumnRows(data, col);
  return G.Stop ? 0 : EpochSteps;
}

int RunLive(const Options& o, Stream& s) {
  G.S = &s;
  G.O = &o;
  ColumnRows = NRowY;
  NRowY = StreamRows;
  ByteSet functions;
  for (int f = 1; f <= s.Curves(); ++f) functions.Include(f);
  StatusLineOn = false;  // each run returns to us: the menu comes once, at the end
  bool redraw = true;
  for (;;) {
    if (redraw) DrawKept(o, s, false);
    const StreamLimits l = s.HasLimits() ? s.Limits() : s.StartLimits();
    HoldOn();
    InitWindow(l.XMin, l.YMin, l.XMax, l.YMax, functions);  // the mapping of the picture
    HoldOff();
    ShowProgress(true);
    G.Stop = G.Rerange = G.LastStep = G.HaveLine = false;
    DPlot(StreamX, StreamY);
    redraw = G.Rerange;
    if (G.Rerange || (!G.Stop && G.LastStep)) continue;
    break;  // the end of the input, or Y to the library's question
  }
  StatusLineOn = o.StatusLineOn;
  DrawKept(o, s, false);
  if (StatusLineOn && s.BadLines() > 0) {
    StatusMessage(2,
                  std::string(s.Ended() ? "End of input: " : "Stopped: ") +
                      std::to_string(s.Points()) + " points, " + std::to_string(s.BadLines()) +
                      (s.BadLines() == 1 ? " bad line" : " bad lines") +
                      " skipped.  Any key - plot menu",
                  MessageAttr);
    WaitAnyKey();
  }
  if (StatusLineOn) {
    DrawKept(o, s, true);  // the plot menu, with Restore from the kept points
  } else {
    WaitAnyKey();
  }
  CloseGraphMode();
  return 0;
}

}  // namespace

int RunStream(const Options& o) {
  Stream s(o);
  ApplySettings(o);
  // A stream comes at its own pace: the window's polls are not slowed for it.
  if (!SettingText("LUMAPLOT_PACE")) OverrideSetting("LUMAPLOT_PACE", "0");
  StartGraphics(o);
  return o.Output.empty() ? RunLive(o, s) : RunHeadless(o, s);
}

}  // namespace lumaplot::cli
