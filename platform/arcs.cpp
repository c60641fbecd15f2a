// Circles and pie slices: ellipses whose y radius follows the aspect ratio.
//
// An ellipse is drawn row by row. Its curve x(t) = rx * sqrt(1 - (t / ry)^2)
// crosses row d (pixels from the centre row, rows being 1 high) between
// t = |d| - 1/2 and t = |d| + 1/2, so the outline in that row runs from
//   Start(d) = round(x(|d| + 1/2)) + 1   (0 in the pole rows)
// out to
//   Reach(d) = round(x(|d| - 1/2))       (rx in the centre row),
// at least one pixel: connected and symmetric in all four quadrants. Only rows
// inside the clip rectangle are visited, whatever the radius.
//
// Angles are whole degrees anticlockwise from 3 o'clock, measured before the
// aspect scaling: angle a is the point (rx cos a, -ry sin a) from the centre.
#include <algorithm>
#include <cmath>
#include <limits>

#include "lumaplot/platform/device_state.h"

namespace lumaplot {

using device::ClipRect;
using device::Coord;
using device::Graph;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr Coord Far = Coord{1} << 40;  // beyond any pixel a ring or sector can reach

struct Ellipse {
  Coord Rx = 0, Ry = 0;

  // x(t) rounded; 0 beyond the poles.
  Coord Across(double t) const {
    if (t >= static_cast<double>(Ry)) return 0;
    const double f = t / static_cast<double>(Ry);
    return static_cast<Coord>(std::floor(static_cast<double>(Rx) * std::sqrt(1.0 - f * f) + 0.5));
  }
  // Reach(d) above; -1 beyond the poles.
  Coord Reach(Coord d) const {
    if (d < 0) d = -d;
    if (d > Ry) return -1;
    if (d == 0) return Rx;
    return Across(static_cast<double>(d) - 0.5);
  }
  // Start(d) above.
  Coord OutlineStart(Coord d) const {
    if (d < 0) d = -d;
    const double outer = static_cast<double>(d) + 0.5;
    if (outer >= static_cast<double>(Ry)) return 0;
    return std::min(Across(outer) + 1, Reach(d));
  }
};

Coord AspectRadius(Coord radius) {
  int xasp = 0, yasp = 0;
  GetAspectRatio(xasp, yasp);
  return (radius * xasp + yasp / 2) / yasp;
}

// The ring between an outer and an inner ellipse, both outlines included, as
// spans of row y: |x - cx| in [*lo, *hi]. False when the row has none.
bool RingRow(const Ellipse& outer, const Ellipse& inner, Coord d, Coord* lo, Coord* hi) {
  *hi = outer.Reach(d);
  if (*hi < 0) return false;
  const Coord ad = d < 0 ? -d : d;
  *lo = ad <= inner.Ry ? std::min(inner.OutlineStart(ad), *hi) : 0;
  return true;
}

// Visits the ring's pixels inside clip as spans (y, x0, x1).
template <typename SpanFn>
void ForEachRingSpan(Coord cx, Coord cy, const Ellipse& outer, const Ellipse& inner,
                     const ClipRect& clip, SpanFn span) {
  if (clip.Empty()) return;
  const Coord y0 = std::max(cy - outer.Ry, clip.Y0), y1 = std::min(cy + outer.Ry, clip.Y1);
  for (Coord y = y0; y <= y1; ++y) {
    Coord lo = 0, hi = 0;
    if (!RingRow(outer, inner, y - cy, &lo, &hi)) continue;
    const Coord rightA = std::max(cx + lo, clip.X0), rightB = std::min(cx + hi, clip.X1);
    if (rightA <= rightB) span(y, rightA, rightB);
    if (lo == 0) {
      // The two halves meet at the centre column: the right span started there.
      const Coord leftA = std::max(cx - hi, clip.X0), leftB = std::min(cx - 1, clip.X1);
      if (leftA <= leftB) span(y, leftA, leftB);
    } else {
      const Coord leftA = std::max(cx - hi, clip.X0), leftB = std::min(cx - lo, clip.X1);
      if (leftA <= leftB) span(y, leftA, leftB);
    }
  }
}

// The outline ellipses for a line thickness: width 3 reaches one pixel out and in.
void OutlineEllipses(Coord rx, Coord ry, int thickness, Ellipse* outer, Ellipse* inner) {
  const Coord grow = thickness == ThickWidth ? 1 : 0;
  *outer = {rx + grow, ry + grow};
  *inner = {std::max<Coord>(rx - grow, 0), std::max<Coord>(ry - grow, 0)};
  if (grow != 0 && (rx == 0 || ry == 0)) *inner = {0, -1};  // nothing inside: fill it all
}

// A sector between two angles, anticlockwise from Start, as half-planes in the
// ellipse's own (circle) coordinates: u = x * ry, v = -y * rx.
struct Sector {
  double CosS = 1, SinS = 0, CosE = 1, SinE = 0;
  int Sweep = 0;  // degrees, 0..360

  static Sector Of(int startAngle, int endAngle) {
    Sector s;
    const int a = ((startAngle % 360) + 360) % 360;
    int b = ((endAngle % 360) + 360) % 360;
    if (b <= a && startAngle != endAngle) b += 360;
    s.Sweep = b - a;
    s.CosS = std::cos(a * Pi / 180);
    s.SinS = std::sin(a * Pi / 180);
    s.CosE = std::cos(b * Pi / 180);
    s.SinE = std::sin(b * Pi / 180);
    return s;
  }
  // Left of the start ray (anticlockwise side) and right of the end ray.
  double AfterStart(double u, double v) const { return CosS * v - SinS * u; }
  double BeforeEnd(double u, double v) const { return SinE * u - CosE * v; }

  bool Contains(double u, double v) const {
    if (Sweep >= 360) return true;
    const double tolerance = 1e-9 * (std::fabs(u) + std::fabs(v) + 1);
    const bool s = AfterStart(u, v) >= -tolerance, e = BeforeEnd(u, v) >= -tolerance;
    return Sweep <= 180 ? (s && e) : (s || e);
  }
};

// The x (relative to the centre) where sin * ry * x <= cos * v holds, as an
// interval; sign -1 flips the inequality.
void HalfPlaneRow(double sinA, double cosA, double v, double ry, int sign, Coord* lo, Coord* hi) {
  constexpr double Tiny = 1e-12;
  const double k = sinA * ry * sign, c = cosA * v * sign;  // k * x <= c
  *lo = -Far;
  *hi = Far;
  if (std::fabs(k) < Tiny) {
    if (c < -1e-9) *hi = -Far - 1;  // empty
    return;
  }
  const double bound = c / k;
  const double clamped = std::clamp(bound, -static_cast<double>(Far), static_cast<double>(Far));
  if (k > 0) {
    *hi = static_cast<Coord>(std::floor(clamped + 1e-9));
  } else {
    *lo = static_cast<Coord>(std::ceil(clamped - 1e-9));
  }
}

// Where a radius of the sector ends: the point at the angle on the ellipse,
// rounded to the nearest pixel.
ScreenPoint RadiusEnd(Coord cx, Coord cy, Coord rx, Coord ry, double sinA, double cosA) {
  const double angle = std::atan2(sinA, cosA);
  return {cx + static_cast<Coord>(std::llround(static_cast<double>(rx) * std::cos(angle))),
          cy - static_cast<Coord>(std::llround(static_cast<double>(ry) * std::sin(angle)))};
}

void FillSectorRow(const device::State& st, Coord y, Coord a, Coord b, const ClipRect& clip) {
  if (a > b) return;
  device::FillPatternRect(a, y, b, y, st.FillPattern, static_cast<std::uint8_t>(st.FillColor),
                          static_cast<std::uint8_t>(st.BkColor), clip);
}

}  // namespace

void Circle(int x, int y, int radius) {
  if (radius < 0) return;
  const Coord cx = device::ScreenX(x), cy = device::ScreenY(y);
  Ellipse outer, inner;
  const Coord ry = AspectRadius(radius);
  OutlineEllipses(radius, ry, Graph.St.LineThickness, &outer, &inner);
  const std::uint8_t color = static_cast<std::uint8_t>(Graph.St.Color);
  const ClipRect clip = device::CurrentClip();
  ForEachRingSpan(cx, cy, outer, inner, clip, [&](Coord row, Coord x0, Coord x1) {
    device::FillSpan(row, x0, x1, color, clip);
  });
  device::RecordCircle(cx, cy, radius, ry, clip);
}

void PieSlice(int x, int y, int startAngle, int endAngle, int radius) {
  if (radius < 0) return;
  const device::State& st = Graph.St;
  const Coord cx = device::ScreenX(x), cy = device::ScreenY(y);
  const Coord rx = radius, ry = AspectRadius(radius);
  const Ellipse shape{rx, ry};
  const Sector sector = Sector::Of(startAngle, endAngle);
  const ClipRect clip = device::CurrentClip();
  if (clip.Empty()) return;
  const double fry = static_cast<double>(std::max<Coord>(ry, 1));
  const double frx = static_cast<double>(std::max<Coord>(rx, 1));

  // The sector's interior, row by row: the ellipse's row cut by the half-planes.
  if (sector.Sweep > 0) {
    const Coord y0 = std::max(cy - ry, clip.Y0), y1 = std::min(cy + ry, clip.Y1);
    for (Coord row = y0; row <= y1; ++row) {
      const Coord reach = shape.Reach(row - cy);
      if (reach < 0) continue;
      const double v = -static_cast<double>(row - cy) * frx;
      if (sector.Sweep >= 360) {
        FillSectorRow(st, row, cx - reach, cx + reach, clip);
        continue;
      }
      Coord sLo, sHi, eLo, eHi;
      HalfPlaneRow(sector.SinS, sector.CosS, v, fry, 1, &sLo, &sHi);   // AfterStart >= 0
      HalfPlaneRow(sector.SinE, sector.CosE, v, fry, -1, &eLo, &eHi);  // BeforeEnd >= 0
      if (sector.Sweep <= 180) {
        FillSectorRow(st, row, cx + std::max({sLo, eLo, -reach}), cx + std::min({sHi, eHi, reach}),
                      clip);
      } else {
        // Union of the two half-planes; where they overlap the same pixels are painted twice.
        FillSectorRow(st, row, cx + std::max(sLo, -reach), cx + std::min(sHi, reach), clip);
        FillSectorRow(st, row, cx + std::max(eLo, -reach), cx + std::min(eHi, reach), clip);
      }
    }
  }

  // The outline: the arc's pixels inside the sector, then the two radii.
  const std::uint8_t color = static_cast<std::uint8_t>(st.Color);
  Ellipse outer, inner;
  OutlineEllipses(rx, ry, st.LineThickness, &outer, &inner);
  if (sector.Sweep > 0) {
    ForEachRingSpan(cx, cy, outer, inner, clip, [&](Coord row, Coord x0, Coord x1) {
      const double v = -static_cast<double>(row - cy) * frx;
      for (Coord px = x0; px <= x1; ++px) {
        if (sector.Contains(static_cast<double>(px - cx) * fry, v))
          *device::PixelAddress(px, row) = color;
      }
    });
  }
  if (sector.Sweep < 360) {
    for (const ScreenPoint end : {RadiusEnd(cx, cy, rx, ry, sector.SinS, sector.CosS),
                                  RadiusEnd(cx, cy, rx, ry, sector.SinE, sector.CosE)}) {
      device::StyledLine(cx, cy, end.X, end.Y, color, 0xFFFF, st.LineThickness, clip);
    }
  }
  device::RecordPie(cx, cy, rx, ry, startAngle, endAngle, clip);
}

int PieSweep(const RecordedOp& pie) { return Sector::Of(pie.StartAngle, pie.EndAngle).Sweep; }

void PieRadiusEnds(const RecordedOp& pie, ScreenPoint* start, ScreenPoint* end) {
  const Sector sector = Sector::Of(pie.StartAngle, pie.EndAngle);
  *start = RadiusEnd(pie.Cx, pie.Cy, pie.Rx, pie.Ry, sector.SinS, sector.CosS);
  *end = RadiusEnd(pie.Cx, pie.Cy, pie.Rx, pie.Ry, sector.SinE, sector.CosE);
}

}  // namespace lumaplot
