#include "lumaplot/screen/utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lumaplot/platform/disk.h"
#include "lumaplot/platform/keyboard.h"

namespace lumaplot {
namespace {

constexpr std::size_t LongString = 255;  // the longest counted string, characters
constexpr std::size_t LabelBuffer = 20;  // RealToText's fixed-notation buffer, characters

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string Cut(const std::string& s, std::size_t limit) {
  return s.size() > limit ? s.substr(0, limit) : s;
}

std::uint16_t GetKey(bool flush) {
  if (flush) {
    // An extended key waits as two bytes; both go.
    while (KeyPressed()) ReadKey();
  }
  const std::uint8_t c = ReadKey();
  if (c != 0) return c;
  return static_cast<std::uint16_t>(ReadKey() * 256);
}

void WaitKey() { GetKey(true); }

std::string PadOrCut(const std::string& s, char fill, int len) {
  const auto want =
      static_cast<std::size_t>(std::clamp(len, 0, static_cast<int>(ShortStringLength)));
  std::string r = Cut(s);
  r.resize(want, fill);
  return r;
}

std::string PadRight(const std::string& s, int len) { return PadOrCut(s, ' ', len); }

std::string UpperStr(const std::string& s) {
  std::string r = Cut(s);
  // Only a..z: code page 437 letters above 127 stay as they are.
  for (char& c : r) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return r;
}

std::string StripBlanks(const std::string& s) {
  std::string r = Cut(s, LongString);
  r.erase(std::remove_if(r.begin(), r.end(), IsBlank), r.end());
  return r;
}

Byte FieldCount(const std::string& s) {
  const std::string t = Cut(s, LongString);
  if (std::all_of(t.begin(), t.end(), IsBlank)) return 0;
  // 255 commas would make 256 fields, which a byte cannot hold.
  const auto fields = 1 + std::count(t.begin(), t.end(), ',');
  return static_cast<Byte>(std::min<std::ptrdiff_t>(fields, 255));
}

std::string GetField(int n, const std::string& s) {
  // The closing comma is appended after the cut, so that a field reaching
  // the 255th character still ends.
  const std::string t = StripBlanks(s) + ',';
  int field = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != ',') continue;
    if (++field == n) return t.substr(start, i - start);
    start = i + 1;
  }
  return "";
}

std::int16_t DecExponent(Real x) {
  // NaN and the infinities have no exponent; 0 keeps axis scaling finite.
  if (!std::isfinite(x)) return 0;
  // Rounding to 10 decimals may carry into the exponent (9.999999999999 -> 1.0E+01).
  char text[32];
  std::snprintf(text, sizeof text, "%17.10E", x);
  const char* e = std::strchr(text, 'E');
  return e == nullptr ? 0 : static_cast<std::int16_t>(std::atoi(e + 1));
}

std::string RealToText(Real x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";

  // 1. Fixed notation, 6 decimals, cut to the 20-character buffer.
  char fixed[400];  // the largest double has 309 integer digits
  std::snprintf(fixed, sizeof fixed, "%.6f", x);
  std::string s = Cut(fixed, LabelBuffer);

  // The buffer cut away the point: the integer part itself does not fit.
  // Cutting digits would give a wrong value, so such magnitudes are written
  // in scientific notation instead.
  if (s.find('.') == std::string::npos) {
    char sci[32];
    std::snprintf(sci, sizeof sci, "%.5E", x);
    return sci;
  }

  // 2. Drop the sign for the cuts.
  if (!s.empty() && s[0] == '-') s.erase(0, 1);

  // 3. Six or more digits before the point: the integer digits only.
  const std::size_t point = s.find('.');
  if (point >= 6) {
    s.resize(point);
  } else {
    // 4. Seven characters, then trailing zeros and a trailing point.
    s = Cut(s, 7);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }

  // 5. The sign again, unless the value rounded to zero.
  if (x < 0 && s != "0") s = "-" + s;
  return s;
}

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  // A name with a zero byte inside would be cut there by the operating
  // system and test another file.
  if (name.find('\0') != std::string::npos) return false;
  return PathHasAttributes(name);
}

Real Power(Real x, Real y) {
  if (std::fabs(x) < PowerZero && std::fabs(y) < PowerZero) return 1.0;
  if (std::fabs(x) < PowerZero) return 0.0;
  // x^y = exp(y * ln x), computed by pow so that whole powers of ten come out
  // exact (tick steps compare against them). A negative x gives NaN, as the
  // logarithm would.
  if (x < 0) return std::nan("");
  return std::pow(x, y);
}

}  // namespace lumaplot
