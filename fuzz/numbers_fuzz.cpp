// The number utilities over any doubles: RealToText gives a short text that
// reads back as the value within what its cut drops, DecExponent the power of
// ten of the leading digit, and Range either refuses (fatal error 33) or lays
// out an axis that covers the data with 1..maxIntervals whole steps.
#include <cmath>
#include <cstdlib>

#include "fuzz_support.h"
#include "lumaplot/plot/limits.h"
#include "lumaplot/screen/utils.h"

using namespace lumaplot;

namespace {

void CheckRealToText(Real x) {
  const std::string text = RealToText(x);
  if (text.empty() || text.size() > 80)
    fuzz::Finding("RealToText gave an empty or overlong text: " + text);
  if (!std::isfinite(x) || std::fabs(x) >= 1e13) return;
  // Seven characters are kept: with k integer digits, 6 - k decimals (none from 6 on).
  const Real magnitude = std::fabs(x);
  const int k = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  const Real dropped = k >= 6 ? 1.0 : std::pow(10.0, k - 6);
  char* end = nullptr;
  const Real back = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0')
    fuzz::Finding("RealToText gave a text that is no number: " + text);
  if (std::fabs(back - x) > dropped * (1 + 1e-9) + 1e-6)
    fuzz::Finding("RealToText is too far from its value: " + text);
}

void CheckDecExponent(Real x) {
  const int e = DecExponent(x);
  if (!std::isfinite(x) || x == 0) {
    if (e != 0) fuzz::Finding("DecExponent of 0 or a non-finite value is not 0");
    return;
  }
  // 10 decimals of the mantissa are kept, so a value just below a power of ten
  // rounds up to it.
  const long double m = std::fabs(static_cast<long double>(x)) / std::pow(10.0L, e);
  if (!(m >= 1.0L - 1e-10L && m < 10.0L - 5e-11L + 1e-12L))
    fuzz::Finding("DecExponent is not the exponent of the value");
}

void CheckRange(Real lo, Real hi, Real digits, Byte maxIntervals, bool minOnTick, bool maxOnTick) {
  Real span = 0, step = 0, first = 0, last = 0, factor = 0, tail = 0;
  int intervals = 0;
  try {
    Range(lo, hi, digits, maxIntervals, minOnTick, maxOnTick, span, step, first, last, factor, tail,
          intervals);
  } catch (const fuzz::ProgramEnded&) {
    return;  // error 33, the answer for an axis that cannot be laid out
  }
  if (!(lo < hi)) fuzz::Finding("Range laid out an axis for lo >= hi");
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(first) || !std::isfinite(last)) {
    fuzz::Finding("Range gave a step or ticks that are not finite");
  }
  if (intervals < 1 || intervals > maxIntervals)
    fuzz::Finding("Range gave a number of intervals outside 1..max");
  if (std::fabs((last - first) / step - intervals) > 1e-6 * intervals) {
    fuzz::Finding("Range's intervals are not (last - first) / step");
  }
  if (!(span > 0) || !std::isfinite(span)) fuzz::Finding("Range gave a span that is not positive");
  // Ticks on the ends reach beyond the data; ends off ticks keep the ticks
  // inside it. Within the rounding tolerance of a thousandth of a step.
  const Real t = step * 0.0011 + (std::fabs(lo) + std::fabs(hi)) * 1e-12;
  if (minOnTick ? first > lo + t : first < lo - t)
    fuzz::Finding("Range's first tick is on the wrong side of lo");
  if (maxOnTick ? last < hi - t : last > hi + t)
    fuzz::Finding("Range's last tick is on the wrong side of hi");
  const Real power = std::log10(factor);
  if (!(factor > 0) || std::fabs(power - std::round(power)) > 1e-9) {
    fuzz::Finding("Range's factor is no power of ten");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadless();
  return 0;
}

// Input: three doubles (lo, hi, digits), the largest number of intervals, the
// two on-tick flags.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader in(data, size);
  const Real lo = in.Take<Real>();
  const Real hi = in.Take<Real>();
  const Real digits = in.Take<Real>();
  const Byte maxIntervals = in.Take<Byte>();
  const Byte flags = in.Take<Byte>();
  for (Real x : {lo, hi, digits, hi - lo}) {
    CheckRealToText(x);
    CheckDecExponent(x);
  }
  CheckRange(lo, hi, digits, maxIntervals, (flags & 1) != 0, (flags & 2) != 0);
  return 0;
}
