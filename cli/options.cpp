#include "cli/options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

namespace lumaplot::cli {
namespace {

// [SECTION] Reading option values

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Does not return, which lets callers use the parsed value right after the check without an else
// branch.
[[noreturn]] void Bad(const std::string& option, const std::string& value, const std::string& why) {
  throw UserError(option + " " + Quoted(value) + ": " + why);
}

// Yields nothing unless the entire text is one number that fits a long long. An overflowing number
// is therefore reported by Integer as not a whole number, not as out of range.
std::optional<long long> ToInteger(const std::string& text) {
  long long v = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars accepts a minus sign but no plus sign, so a leading plus is skipped here.
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, v);
  // The end test refuses trailing characters, as in "12a"; the last test covers an empty text and
  // a lone "+".
  if (ec != std::errc() || end != last || first == last) return std::nullopt;
  return v;
}

std::optional<Real> ToReal(const std::string& text) {
  Real v = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, v);
  // from_chars also reads "inf" and "nan" as numbers, so the finite test is needed to keep them
  // out of limits and factors.
  if (ec != std::errc() || end != last || first == last || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Both bounds are inclusive. The comparison is made in long long, so callers may cast the result
// to int as long as their bounds fit one.
long long Integer(const std::string& option, const std::string& text, long long lo, long long hi) {
  const auto v = ToInteger(text);
  if (!v) Bad(option, text, "not a whole number");
  if (*v < lo || *v > hi) {
    Bad(option, text, "out of range (" + std::to_string(lo) + ".." + std::to_string(hi) + ")");
  }
  return *v;
}

bool IsAutomatic(const std::string& text) { return text == "*" || text == "auto"; }

// The automatic value is returned without a range check and may lie outside lo..hi: the axis
// colour accepts 0..15 but uses 255 for automatic.
int IntegerOrAuto(const std::string& option, const std::string& text, long long lo, long long hi,
                  int automatic) {
  if (IsAutomatic(text)) return automatic;
  return static_cast<int>(Integer(option, text, lo, hi));
}

Real RealIn(const std::string& option, const std::string& text, Real lo, Real hi) {
  const auto v = ToReal(text);
  if (!v) Bad(option, text, "not a number");
  if (*v < lo || *v > hi) {
    // A stream writes the bounds in short form, 0.01 and 100, where to_string would give 0.010000
    // and 100.000000.
    std::ostringstream range;
    range << "out of range (" << lo << ".." << hi << ")";
    Bad(option, text, range.str());
  }
  return *v;
}

// Keeps empty pieces, so callers can count fields and reject blank ones: "a,,b" gives three parts,
// "4," gives two, and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    const auto at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

// "A:B", either end a number or "*".
AxisRange Range(const std::string& option, const std::string& text) {
  // Only the first colon separates. In "1:2:3" the upper end becomes "2:3", which ToReal then
  // refuses.
  const auto colon = text.find(':');
  if (colon == std::string::npos) Bad(option, text, "not of the form MIN:MAX (* for automatic)");
  AxisRange r;
  const std::string lo = text.substr(0, colon);
  const std::string hi = text.substr(colon + 1);
  // An automatic end is left unset; a given one must parse.
  if (!IsAutomatic(lo)) {
    r.Min = ToReal(lo);
    if (!r.Min) Bad(option, text, Quoted(lo) + " is not a number or *");
  }
  if (!IsAutomatic(hi)) {
    r.Max = ToReal(hi);
    if (!r.Max) Bad(option, text, Quoted(hi) + " is not a number or *");
  }
  // Compared only when both ends are given. Equal ends such as "5:5" are refused too, since they
  // would leave an axis without length.
  if (r.Min && r.Max && !(*r.Min < *r.Max))
    Bad(option, text, "the minimum must be below the maximum");
  if ((r.Min && *r.Min == MissingValue) || (r.Max && *r.Max == MissingValue)) {
    Bad(option, text, "32767 means automatic to the library: give * instead");
  }
  return r;
}

// The small language of attribute strings, checked here so that a mistake is
// the user's one-line error rather than the library's fatal one: blanks are
// ignored, items separated by commas, each cut to 10 characters, "a..b",
// "n*v" or "v", numbers an optional sign and digits within -32768..32767.
bool RangeNumber(const std::string& text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Ends an empty text or a lone sign here, so the look at text[0] in the final return has a
  // character to read.
  if (i == text.size()) return false;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    // Testing after every digit keeps the sum small however long the text is: it never passes
    // 32768 * 10 + 9 before the function returns.
    if (value > 32768) return false;
  }
  // The negative side reaches one further, so "-32768" passes while "32768" does not.
  return text[0] == '-' ? value <= 32768 : value <= 32767;
}

void CheckRangeString(const std::string& option, const std::string& whole,
                      const std::string& text) {
  std::string s;
  // The limit of 255 counts blanks as well, because the text is cut before they are dropped.
  // Anything after that is not checked.
  for (char c : text.substr(0, 255)) {
    if (c != ' ' && c != '\t') s += c;
  }
  if (s.empty()) Bad(option, whole, "an empty range string");
  for (std::string item : Split(s, ',')) {
    // Cut before the separators are looked for, so "1000..12000" is checked as "1000..1200".
    item = item.substr(0, 10);
    std::vector<std::string> numbers;
    // The dots are looked for before the star, so the two forms cannot be combined: "2*3..4"
    // splits into "2*3" and "4", and the first is refused.
    if (const auto dots = item.find(".."); dots != std::string::npos) {
      numbers = {item.substr(0, dots), item.substr(dots + 2)};
    } else if (const auto star = item.find('*'); star != std::string::npos) {
      numbers = {item.substr(0, star), item.substr(star + 1)};
    } else {
      // An empty item, as between the commas of "1,,2", also arrives here and fails in
      // RangeNumber.
      numbers = {item};
    }
    for (const std::string& n : numbers) {
      if (!RangeNumber(n)) Bad(option, whole, Quoted(n) + " is not a number of a range string");
    }
  }
}

// Splits at the first colon: "1..3:4" applies value 4 to curves 1..3. Without a colon, Curves
// keeps the text a new AttributeChoice starts with, and that text goes through the same check.
AttributeChoice Attribute(const std::string& option, const std::string& text) {
  AttributeChoice a;
  if (const auto colon = text.find(':'); colon != std::string::npos) {
    a.Curves = text.substr(0, colon);
    a.Values = text.substr(colon + 1);
  } else {
    a.Values = text;
  }
  CheckRangeString(option, text, a.Curves);
  CheckRangeString(option, text, a.Values);
  return a;
}

// Reads exactly `count` numbers from 0 to max in the given base. No prefix is accepted: in base 16
// "3F" is 63, but "0x3F" stops at the x and is refused.
std::vector<int> ByteList(const std::string& option, const std::string& text, std::size_t count,
                          int max, int base) {
  const std::vector<std::string> parts = Split(text, ',');
  if (parts.size() != count) Bad(option, text, "give " + std::to_string(count) + " values");
  std::vector<int> values;
  for (const std::string& p : parts) {
    int v = 0;
    const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), v, base);
    // The value is parsed as a signed int, so "-1" reads without error and has to be caught by the
    // test for v < 0.
    if (ec != std::errc() || end != p.data() + p.size() || p.empty() || v < 0 || v > max) {
      Bad(option, text,
          Quoted(p) + " is not a value from 0 to " + (base == 16 ? "hex " : "") +
              std::to_string(max));
    }
    values.push_back(v);
  }
  return values;
}

// [SECTION] The option table

struct OptionRule {
  // Written without the leading dashes, which the parser removes before the lookup.
  const char* Long;
  // 0 when the option has only a long form.
  char Short;
  const char* Value;  // nullptr: a flag
  const char* Help;
  // Text for the help only; no code here applies it, so it has to be kept in step with the initial
  // values in Options. An empty string prints no brackets.
  const char* Default;
  // Receives the option as the user spelled it, "-x" or "--x", so that messages repeat the same
  // form. Flags are called with an empty value.
  std::function<void(Options&, const std::string& option, const std::string& value)> Apply;
};

const std::vector<OptionRule>& OptionRules() {
  using O = Options;
  using S = const std::string&;
  static const std::vector<OptionRule> rules = {
      {"output", 'o', "FILE",
       "write the picture to FILE (.png, .svg, .pdf): no window, no menu, no status line",
       "a window", [](O& o, S, S v) { o.Output = v; }},
      {"kind", 'k', "KIND", "line, spline, global-spline, pie, bar or hist", "line",
       [](O& o, S opt, S v) {
         if (v == "line")
           o.PictureKind = Kind::Line;
         else if (v == "spline")
           o.PictureKind = Kind::Spline;
         else if (v == "global-spline")
           o.PictureKind = Kind::GlobalSpline;
         else if (v == "pie")
           o.PictureKind = Kind::Pie;
         else if (v == "bar")
           o.PictureKind = Kind::Bar;
         else if (v == "hist")
           o.PictureKind = Kind::Hist;
         else
           throw UsageError(opt + " " + Quoted(v) + ": not a kind of picture");
       }},
      {"x", 'x', "N|none", "the X column; none: row numbers (pie, bar: the column of the labels)",
       "1 (none for a file of one column)",
       [](O& o, S opt, S v) {
         o.X.Given = true;
         o.X.Column = v == "none" ? 0 : static_cast<int>(Integer(opt, v, 1, 100000));
       }},
      {"y", 'y', "LIST", "the Y columns, one curve each: 2,4-6", "every other column",
       [](O& o, S opt, S v) { o.Y = ParseColumnList(opt, v); }},
      {"column", 'c', "N", "the column of a pie chart or histogram (same as -y N)",
       "the first column after X",
       [](O& o, S opt, S v) { o.Y = {static_cast<int>(Integer(opt, v, 1, 100000))}; }},
      {"subplot", 0, "R,C", "a grid of R x C cells, one file per cell, numbered row by row",
       "one plot",
       [](O& o, S opt, S v) {
         const std::vector<std::string> p = Split(v, ',');
         if (p.size() != 2) Bad(opt, v, "give ROWS,COLUMNS");
         o.SubplotRows = static_cast<int>(Integer(opt, p[0], 1, 255));
         o.SubplotColumns = static_cast<int>(Integer(opt, p[1], 1, 255));
         if (o.SubplotRows * o.SubplotColumns > 255) Bad(opt, v, "at most 255 cells");
       }},
      {"adapter", 0, "NAME", "the emulated display: ega, vga, cga or hercules",
       "LUMAPLOT_ADAPTER, else ega",
       [](O& o, S opt, S v) {
         if (v != "ega" && v != "vga" && v != "cga" && v != "hercules") {
           Bad(opt, v, "not an adapter (ega, vga, cga or hercules)");
         }
         o.Adapter = v;
       }},
      {"stream", 0, nullptr, "draw standard input as it arrives (column 1 against the line number)",
       "off", [](O& o, S, S) { o.Stream = true; }},
      {"last", 0, "N", "stream: keep only the last N points (the X axis follows)", "every point",
       [](O& o, S opt, S v) { o.Last = Integer(opt, v, 2, 100000000); }},
      {"every", 0, "N", "stream with -o FILE.png: also write FILE-0001.png, ... every N lines",
       "off", [](O& o, S opt, S v) { o.Every = Integer(opt, v, 1, 1000000000); }},
      {"no-status-line", 0, nullptr,
       "no progress messages and no plot menu (a window closes at the next key)", "status line on",
       [](O& o, S, S) { o.StatusLineOn = false; }},

      {"title", 't', "TEXT", "the title, at the top of the frame", "none",
       [](O& o, S, S v) { o.Title = v; }},
      {"xlabel", 0, "TEXT", "the X axis label", "the X column's name in the header",
       [](O& o, S, S v) { o.XLabel = v; }},
      {"ylabel", 0, "TEXT", "the Y axis label", "the Y column's name when there is one",
       [](O& o, S, S v) { o.YLabel = v; }},
      {"horizontal-ylabel", 0, nullptr, "the Y label above the Y axis, not along the left edge",
       "vertical", [](O& o, S, S) { o.VerticalYLabel = false; }},
      {"xrange", 0, "MIN:MAX", "X axis limits, * for automatic (*:10)", "*:*",
       [](O& o, S opt, S v) { o.XRange = Range(opt, v); }},
      {"yrange", 0, "MIN:MAX", "Y axis limits, * for automatic (0:*)", "*:*",
       [](O& o, S opt, S v) { o.YRange = Range(opt, v); }},
      {"xintervals", 0, "N", "largest number of X tick intervals (grid density)", "8",
       [](O& o, S opt, S v) { o.XIntervals = static_cast<int>(Integer(opt, v, 1, 255)); }},
      {"yintervals", 0, "N", "largest number of Y tick intervals", "8",
       [](O& o, S opt, S v) { o.YIntervals = static_cast<int>(Integer(opt, v, 1, 255)); }},
      {"xdigits", 0, "N", "X steps 10^(1-N) .. 10^N-1 get plain labels, others a x10 factor", "3",
       [](O& o, S opt, S v) { o.XDigits = static_cast<int>(Integer(opt, v, 0, 15)); }},
      {"ydigits", 0, "N", "the same for the Y axis", "3",
       [](O& o, S opt, S v) { o.YDigits = static_cast<int>(Integer(opt, v, 0, 15)); }},
      {"no-xmin-on-tick", 0, nullptr, "the X axis starts at the data, not at a tick", "on a tick",
       [](O& o, S, S) { o.XMinOnTick = false; }},
      {"no-xmax-on-tick", 0, nullptr, "the X axis ends at the data, not at a tick", "on a tick",
       [](O& o, S, S) { o.XMaxOnTick = false; }},
      {"no-ymin-on-tick", 0, nullptr, "the Y axis starts at the data, not at a tick", "on a tick",
       [](O& o, S, S) { o.YMinOnTick = false; }},
      {"no-ymax-on-tick", 0, nullptr, "the Y axis ends at the data, not at a tick", "on a tick",
       [](O& o, S, S) { o.YMaxOnTick = false; }},
      {"tick-length", 0, "N", "tick length in pixels, drawn into the box (negative: outward)", "4",
       [](O& o, S opt, S v) { o.TickLength = static_cast<int>(Integer(opt, v, -128, 127)); }},
      {"no-grid", 0, nullptr, "no dotted grid lines", "grid on",
       [](O& o, S, S) { o.GridOn = false; }},
      {"no-frame", 0, nullptr, "no rectangle around the plot window", "frame on",
       [](O& o, S, S) { o.FrameOn = false; }},
      {"margins", 0, "L,R,T,B",
       "axes box margins: left, right in character widths, top, bottom in heights; * automatic",
       "*,*,*,*",
       [](O& o, S opt, S v) {
         const std::vector<std::string> p = Split(v, ',');
         if (p.size() != 4) Bad(opt, v, "give four margins, * for automatic");
         o.LeftMargin = IntegerOrAuto(opt, p[0], 0, 90, AutomaticSetting);
         o.RightMargin = IntegerOrAuto(opt, p[1], 0, 90, AutomaticSetting);
         o.TopMargin = IntegerOrAuto(opt, p[2], 0, 60, AutomaticSetting);
         o.BottomMargin = IntegerOrAuto(opt, p[3], 0, 60, AutomaticSetting);
       }},
      {"square", 0, "[=AXIS,END]",
       "equal scaling of both axes; AXIS (x or y) is rescaled, its END (min or max) kept",
       "off; y,max when given alone",
       [](O& o, S opt, S v) {
         o.Square = true;
         if (v.empty()) return;
         const std::vector<std::string> p = Split(v, ',');
         if (p.size() != 2 || (p[0] != "x" && p[0] != "y") || (p[1] != "min" && p[1] != "max")) {
           Bad(opt, v, "give x or y, then min or max (--square=y,min)");
         }
         o.SquareAdjustX = p[0] == "x" ? 1 : 0;
         o.SquareKeepMin = p[1] == "min" ? 1 : 0;
       }},
      {"aspect-ratio", 0, "R", "pixel aspect for square plots, * for the display's own", "*",
       [](O& o, S opt, S v) {
         o.AspectRatio = IsAutomatic(v) ? MissingValue : RealIn(opt, v, 0.01, 100);
       }},
      {"paired-extremes", 0, nullptr, "limits over the points where X and Y are both present",
       "off", [](O& o, S, S) { o.PairedExtremes = true; }},

      {"colors", 0, "[CURVES:]VALUES", "line colours of the curves (range strings, 0..15)",
       "1..100:1..15", [](O& o, S opt, S v) { o.CurveColors.push_back(Attribute(opt, v)); }},
      {"marker-colors", 0, "[CURVES:]VALUES", "marker colours (0..15)", "1..100:2..15,1",
       [](O& o, S opt, S v) { o.MarkerColors.push_back(Attribute(opt, v)); }},
      {"styles", 0, "[CURVES:]VALUES", "line styles (0 no line, 1 solid .. 16)", "1..100:1..16",
       [](O& o, S opt, S v) { o.CurveStyles.push_back(Attribute(opt, v)); }},
      {"widths", 0, "[CURVES:]VALUES", "line widths (1 normal, 3 thick)", "1..100:1",
       [](O& o, S opt, S v) { o.CurveWidths.push_back(Attribute(opt, v)); }},
      {"markers", 0, "[CURVES:]VALUES", "marker types (0 none, 1..16)", "1..100:1..16",
       [](O& o, S opt, S v) { o.MarkerTypes.push_back(Attribute(opt, v)); }},
      {"fill-patterns", 0, "[CURVES:]VALUES", "fill patterns of bars and sectors (0..11)",
       "1..100:2..11,1", [](O& o, S opt, S v) { o.FillPatterns.push_back(Attribute(opt, v)); }},
      {"marker-size", 0, "N", "half-size of the markers in pixels", "4",
       [](O& o, S opt, S v) { o.MarkerSize = static_cast<int>(Integer(opt, v, 0, 64)); }},
      {"continuous-pattern", 0, nullptr, "dash patterns run on across the corners of a curve",
       "off", [](O& o, S, S) { o.ContinuousPattern = true; }},
      {"line-pattern", 0, "N:BITS", "the 16-bit pattern of line style N, in hex (2:3333)",
       "the library's 16 patterns",
       [](O& o, S opt, S v) {
         const std::vector<std::string> p = Split(v, ':');
         if (p.size() != 2) Bad(opt, v, "give STYLE:HEXBITS");
         const int style = static_cast<int>(Integer(opt, p[0], 1, 16));
         std::string hex = p[1];
         if (hex.rfind("0x", 0) == 0 || hex.rfind("0X", 0) == 0) hex = hex.substr(2);
         unsigned bits = 0;
         const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
         if (ec != std::errc() || end != hex.data() + hex.size() || hex.empty() || bits > 0xFFFF) {
           Bad(opt, v, Quoted(p[1]) + " is not a 16-bit hex pattern");
         }
         o.LinePatterns.emplace_back(style, static_cast<std::uint16_t>(bits));
       }},
      {"palette", 0, "V0,..,V15", "EGA colour values (hex 00..3F) of colours 0 to 15",
       "00,25,33,2B,24,1D,26,27,37,39,3A,3B,3C,3D,3E,3F",
       [](O& o, S opt, S v) { o.Palette = ByteList(opt, v, 16, 0x3F, 16); }},
      {"axis-color", 0, "N", "colour of frame, axes, labels and title, * for the brightest", "*",
       [](O& o, S opt, S v) { o.AxisColor = IntegerOrAuto(opt, v, 0, 15, 255); }},
      {"edit-text-color", 0, "N", "colour of text typed over the picture (plot menu Edit)", "14",
       [](O& o, S opt, S v) { o.EditTextColor = IntegerOrAuto(opt, v, 0, 15, 255); }},
      {"status-colors", 0, "H,M,S,T,E",
       "status line attributes (hex background*16+foreground): highlight, menu, message, "
       "title, error",
       "60,9E,0C,91,C0", [](O& o, S opt, S v) { o.StatusColors = ByteList(opt, v, 5, 0xFF, 16); }},

      {"explode", 0, "LIST", "pie sectors pulled out of the pie: 2,5-7", "none",
       [](O& o, S opt, S v) {
         o.Exploded = ParseColumnList(opt, v);
         for (int s : o.Exploded) {
           if (s > 255) Bad(opt, v, "sector numbers run from 1 to 255");
         }
       }},
      {"explode-factor", 0, "R", "how far pulled-out sectors move, a fraction of the radius",
       "0.25", [](O& o, S opt, S v) { o.ExplodeFactor = RealIn(opt, v, 0, 10); }},
      {"bar-gap", 0, "R", "space between bar groups, in bar widths", "0",
       [](O& o, S opt, S v) { o.BarGap = RealIn(opt, v, 0, 100); }},
      {"thin-bars", 0, nullptr, "bars as 3-pixel lines instead of filled boxes", "filled boxes",
       [](O& o, S, S) { o.ThickBars = false; }},
      {"classes", 0, "N", "histogram classes", "16",
       [](O& o, S opt, S v) { o.HistClasses = static_cast<int>(Integer(opt, v, 1, 100)); }},
      {"spline-steps", 0, "N", "spline abscissa steps over a curve's X range", "50",
       [](O& o, S opt, S v) { o.SplineSteps = static_cast<int>(Integer(opt, v, 1, 255)); }},
      {"start-moment", 0, "R", "global spline: first moment = R * second (0 natural)", "0.5",
       [](O& o, S opt, S v) { o.StartMomentRatio = RealIn(opt, v, -100, 100); }},
      {"end-moment", 0, "R", "global spline: last moment = R * the one before", "0.5",
       [](O& o, S opt, S v) { o.EndMomentRatio = RealIn(opt, v, -100, 100); }},

      {"help", 'h', nullptr, "this text", "", [](O& o, S, S) { o.Help = true; }},
  };
  return rules;
}

const OptionRule* FindLong(const std::string& name) {
  for (const OptionRule& s : OptionRules()) {
    if (name == s.Long) return &s;
  }
  return nullptr;
}

const OptionRule* FindShort(char c) {
  for (const OptionRule& s : OptionRules()) {
    if (s.Short != 0 && s.Short == c) return &s;
  }
  return nullptr;
}

// --square takes its value only after "=": "--square data.txt" is a flag.
bool OptionalValue(const OptionRule& s) {
  return s.Value != nullptr && s.Value[0] == '[' && s.Value[1] == '=';
}

}  // namespace

// Keeps the order and any duplicates as typed: "2,4-6" gives 2, 4, 5, 6, and "3,3" gives column 3
// twice.
std::vector<int> ParseColumnList(const std::string& option, const std::string& text) {
  std::vector<int> columns;
  for (const std::string& part : Split(text, ',')) {
    // The search starts at the second character, so the minus sign of "-3" is not taken for a
    // range and Integer refuses the number as out of range.
    const auto dash = part.find('-', 1);
    if (dash == std::string::npos) {
      columns.push_back(static_cast<int>(Integer(option, part, 1, 100000)));
      continue;
    }
    const auto a = static_cast<int>(Integer(option, part.substr(0, dash), 1, 100000));
    const auto b = static_cast<int>(Integer(option, part.substr(dash + 1), 1, 100000));
    // Equal ends are allowed: "4-4" is just column 4.
    if (b < a) Bad(option, text, Quoted(part) + " runs backwards");
    // Tested before the loop adds anything, so a long list of wide ranges is refused before it
    // uses memory. "1-100000" passes once; a second one brings the sum to 199999.
    if (columns.size() + static_cast<std::size_t>(b - a) > 100000) Bad(option, text, "too long");
    for (int c = a; c <= b; ++c) columns.push_back(c);
  }
  return columns;
}

std::string UsageLine() {
  return "usage: lumaplot [OPTION]... FILE...   (FILE - is standard input)";
}

std::string HelpText() {
  std::ostringstream out;
  out << UsageLine() << "\n"
      << "Plots columns of numbers: in a window with the plot menu, or to a picture file.\n"
      << "Columns are separated by blanks, tabs, commas or semicolons; # starts a comment;\n"
      << "a first line of names is a header; empty fields, NaN, ?, - and NA are missing.\n\n"
      << "Options (default in brackets):\n";
  for (const OptionRule& s : OptionRules()) {
    std::string name = "  ";
    name += s.Short != 0 ? std::string("-") + s.Short + ", " : "    ";
    name += std::string("--") + s.Long;
    if (s.Value != nullptr) name += std::string(OptionalValue(s) ? "" : " ") + s.Value;
    out << name;
    if (name.size() < 30) {
      out << std::string(30 - name.size(), ' ');
    } else {
      out << "\n" << std::string(30, ' ');
    }
    out << s.Help;
    if (s.Default[0] != '\0') out << " [" << s.Default << "]";
    out << "\n";
  }
  out << "\nExit status: 0 done, 1 a file or value that cannot be used, 2 a wrong command line.\n"
      << "See lumaplot(1) for the settings of the environment (LUMAPLOT_DISPLAY, ...).\n";
  return out.str();
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  bool onlyFiles = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (onlyFiles || arg == "-" || arg.empty() || arg[0] != '-') {
      o.Files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      onlyFiles = true;
      continue;
    }
    const OptionRule* rule = nullptr;
    std::string shown;
    std::optional<std::string> value;
    if (arg.rfind("--", 0) == 0) {
      const auto eq = arg.find('=');
      const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      rule = FindLong(name);
      shown = "--" + name;
      if (rule == nullptr) throw UsageError("unknown option " + shown);
      if (eq != std::string::npos) value = arg.substr(eq + 1);
    } else {
      rule = FindShort(arg[1]);
      shown = arg.substr(0, 2);
      if (rule == nullptr) throw UsageError("unknown option " + shown);
      if (arg.size() > 2) value = arg.substr(2);
    }
    if (rule->Value == nullptr) {
      if (value) throw UsageError(shown + " takes no value");
      rule->Apply(o, shown, "");
      continue;
    }
    if (!value && !OptionalValue(*rule)) {
      if (i + 1 >= argc) throw UsageError(shown + " needs a value (" + rule->Value + ")");
      value = argv[++i];
    }
    rule->Apply(o, shown, value.value_or(""));
  }
  if (o.Help) return o;
  if (o.Stream) {
    if (!o.Files.empty() && !(o.Files.size() == 1 && o.Files[0] == "-")) {
      throw UsageError("--stream reads standard input: give no file (or -)");
    }
    o.Files = {"-"};
    if (o.PictureKind != Kind::Line) throw UsageError("--stream draws lines: no --kind");
    if (o.SubplotRows != 0) throw UsageError("--stream draws one plot: no --subplot");
  } else {
    if (o.Last != 0) throw UsageError("--last belongs to --stream");
    if (o.Every != 0) throw UsageError("--every belongs to --stream");
  }
  if (o.Every != 0 && o.Output.empty()) throw UsageError("--every needs -o FILE.png");
  if (o.Files.empty()) throw UsageError("no data file (give - for standard input)");
  int stdinFiles = 0;
  for (const std::string& f : o.Files) stdinFiles += f == "-";
  if (stdinFiles > 1) throw UsageError("standard input (-) can be read only once");
  if (o.SubplotRows != 0 &&
      o.Files.size() > static_cast<std::size_t>(o.SubplotRows * o.SubplotColumns)) {
    throw UsageError("--subplot " + std::to_string(o.SubplotRows) + "," +
                     std::to_string(o.SubplotColumns) + " has " +
                     std::to_string(o.SubplotRows * o.SubplotColumns) + " cells for " +
                     std::to_string(o.Files.size()) + " files");
  }
  const bool oneColumnKind = o.PictureKind == Kind::Pie || o.PictureKind == Kind::Hist;
  if (o.SubplotRows == 0 && o.Files.size() > 1 && (oneColumnKind || o.PictureKind == Kind::Bar)) {
    throw UsageError("this kind of picture takes one file (--subplot R,C for one per cell)");
  }
  return o;
}

}  // namespace lumaplot::cli
