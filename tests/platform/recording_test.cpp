// The drawing record: replayed, it gives exactly the framebuffer; covering
// calls drop what they cover; it stays bounded; and the vector form of a line
// covers exactly the line's pixels when sampled at pixel centres.
#include "lumaplot/platform/recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "support/framebuffer_compare.h"

namespace lumaplot {
namespace {

using testing::OpenTestScreen;

::testing::AssertionResult ReplayIsTheScreen() {
  // The record is drawn afresh into a buffer of its own and compared by index, so it must have at
  // least as many pixels as the screen. On a 640-wide screen index 1290 is reported as (10, 2).
  const std::vector<std::uint8_t> replay = DrawRecording(CurrentRecording());
  const std::vector<std::uint8_t>& screen = Screen().Pixels;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    if (replay[i] != screen[i]) {
      return ::testing::AssertionFailure()
             << "first difference at (" << i % Screen().Width << ", " << i / Screen().Width
             << "): screen " << int(screen[i]) << ", replay " << int(replay[i]) << "; "
             << CurrentRecording().Ops.size() << " operations";
    }
  }
  return ::testing::AssertionSuccess();
}

// Seeded random drawing with every kind of call, in viewports with clipping on
// and off, far coordinates included.
void RandomDrawing(std::mt19937& rng, int calls) {
  auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<std::uint8_t> image(ImageSize(0, 0, 40, 30));
  for (int k = 0; k < calls; ++k) {
    if (any(0, 9) == 0) {
      const int x1 = any(0, 600), y1 = any(0, 300);
      SetViewPort(x1, y1, any(x1, 639), any(y1, 349), any(0, 1) == 1);
    }
    SetColor(any(0, 15));
    SetBkColor(any(0, 3));
    SetLineStyle(any(0, 4), static_cast<unsigned>(any(0, 0xFFFF)),
                 any(0, 1) ? ThickWidth : NormWidth);
    SetFillStyle(any(0, 11), any(0, 15));
    SetTextStyle(DefaultFont, HorizDir, any(1, 2));
    SetTextJustify(any(0, 2), any(0, 2));
    const int far = any(0, 20) == 0 ? 1 << 28 : 700;
    const auto x = [&] { return any(-far, far); };
    switch (any(0, 12)) {
      case 0:
        Line(x(), x(), x(), x());
        break;
      case 1:
        MoveTo(x(), x());
        for (int n = any(1, 20); n > 0; --n) LineTo(any(-20, 660), any(-20, 370));
        break;
      case 2:
        Rectangle(x(), x(), x(), x());
        break;
      case 3:
        Bar(any(-20, 660), any(-20, 370), any(-20, 660), any(-20, 370));
        break;
      case 4:
        Circle(any(-20, 660), any(-20, 370), any(0, 120));
        break;
      case 5:
        PieSlice(any(0, 640), any(0, 350), any(-400, 400), any(-400, 400), any(0, 150));
        break;
      case 6:
        OutTextXY(
            any(-20, 640), any(-10, 350),
            std::string(static_cast<std::size_t>(any(1, 12)), static_cast<char>(any(1, 255))));
        break;
      case 7:
        for (int n = any(1, 30); n > 0; --n) PutPixel(any(-5, 645), any(-5, 355), GetColor());
        break;
      case 8: {
        const int gx = any(0, 599), gy = any(0, 319);
        GetImage(gx, gy, gx + 40, gy + 30, image.data());
      }
        PutImage(any(-30, 640), any(-20, 350), image.data(), any(0, 4));
        break;
      case 9:
        ClearViewPort();
        break;
      case 10:
        if (any(0, 4) == 0) ClearDevice();
        break;
      case 11: {
        // The pattern line, its pattern running on across the corners, and
        // from a phase of its own.
        PatternPen pen{x(), x(), any(0, 15)};
        LinePoint points[8];
        const auto n = static_cast<std::size_t>(any(1, 8));
        for (std::size_t i = 0; i < n; ++i) points[i] = {any(-20, 660), any(-20, 370)};
        PatternPolyLine(pen, points, n, static_cast<std::uint16_t>(any(0, 0xFFFF)),
                        any(0, 2) == 0 ? ThickWidth : NormWidth);
        break;
      }
      default:
        MoveTo(any(0, 640), any(0, 350));
        OutText("abc");
        break;
    }
  }
}

TEST(Recording, ReplayGivesTheScreenAfterEveryKindOfCall) {
  OpenTestScreen();
  std::mt19937 rng(20240516);
  for (int round = 0; round < 40; ++round) {
    // The screen is not cleared between rounds, so each check also covers what earlier rounds
    // left, with their viewport and styles still set.
    RandomDrawing(rng, 25);
    ASSERT_TRUE(ReplayIsTheScreen()) << "round " << round;
  }
}

TEST(Recording, ReplayHoldsOnTheTwoColourAdapters) {
  OpenTestScreen("hercules");
  std::mt19937 rng(7);
  RandomDrawing(rng, 200);
  EXPECT_TRUE(ReplayIsTheScreen());
}

TEST(Recording, AHostMayTurnItOffAndOnAgain) {
  OpenTestScreen();
  EXPECT_TRUE(RecordingOn());
  std::mt19937 rng(11);
  RandomDrawing(rng, 30);
  SetRecording(false);
  EXPECT_FALSE(RecordingOn());
  EXPECT_TRUE(CurrentRecording().Ops.empty());  // what was recorded is dropped
  RandomDrawing(rng, 60);
  OpenTestScreen();  // the host's choice holds through InitGraph
  RandomDrawing(rng, 60);
  EXPECT_FALSE(RecordingOn());
  EXPECT_TRUE(CurrentRecording().Ops.empty());

  // On again: the screen as it stands is the record's first operation.
  SetRecording(true);
  ASSERT_EQ(CurrentRecording().Ops.size(), 1u);
  EXPECT_EQ(CurrentRecording().Ops[0].Kind, RecordKind::Pixels);
  EXPECT_TRUE(ReplayIsTheScreen());
  for (int round = 0; round < 5; ++round) {
    RandomDrawing(rng, 25);
    ASSERT_TRUE(ReplayIsTheScreen()) << "round " << round;
  }
}

TEST(Recording, ClearingDropsWhatItCovers) {
  OpenTestScreen();
  SetViewPort(100, 100, 199, 199, ClipOn);
  // Coordinates count from the viewport's corner, so this line runs from (100, 100) to (199, 199)
  // on the screen and the clear below covers it completely.
  Line(0, 0, 99, 99);
  Circle(50, 50, 20);
  OutTextXY(10, 10, "inside");
  SetViewPort(0, 0, 639, 349, ClipOn);
  Line(0, 0, 639, 349);  // crosses the viewport: stays
  const std::size_t before = CurrentRecording().Ops.size();
  // The small viewport has to be set again, since ClearViewPort covers only the current one; with
  // the full screen still set, the crossing line would be dropped as well.
  SetViewPort(100, 100, 199, 199, ClipOn);
  ClearViewPort();
  EXPECT_EQ(CurrentRecording().Ops.size(), before - 3 + 1);  // three dropped, the clear kept
  EXPECT_TRUE(ReplayIsTheScreen());

  ClearDevice();
  const Recording& rec = CurrentRecording();
  ASSERT_EQ(rec.Ops.size(), 1u);
  EXPECT_EQ(rec.Ops[0].Kind, RecordKind::Bar);
  // Dropping operations must also let go of the points, text and image bytes they used, or the
  // record would keep growing behind a short list.
  EXPECT_TRUE(rec.Points.empty() && rec.Text.empty() && rec.Raster.empty());
}

TEST(Recording, ALineGoingOnFromTheLastIsOnePolyline) {
  OpenTestScreen();
  MoveTo(10, 10);
  for (int k = 1; k <= 50; ++k) LineTo(10 + 5 * k, 10 + (k % 7) * 9);
  ASSERT_EQ(CurrentRecording().Ops.size(), 1u);
  // The starting point and the 50 ends make 51 points, so a shared corner is stored once.
  EXPECT_EQ(CurrentRecording().Ops[0].Count, 51u);
  SetColor(3);
  LineTo(0, 0);  // another colour: a new operation
  EXPECT_EQ(CurrentRecording().Ops.size(), 2u);
}

TEST(Recording, DrawingThatNeverClearsStaysBounded) {
  OpenTestScreen();
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> x(0, 639), y(0, 349);
  std::size_t most = 0;
  for (int k = 0; k < 300000; ++k) {
    // Colours run from 1 to 15 and change with each line, so neighbouring lines cannot be joined
    // into one polyline, and none is drawn in the background colour 0.
    SetColor(k % 15 + 1);
    Line(x(rng), y(rng), x(rng), y(rng));
    const Recording& r = CurrentRecording();
    // The size is taken after each line because the record may shrink again, and a look at the end
    // alone could miss the peak. Text is not counted, as none is drawn.
    most = std::max(most, r.Ops.size() * sizeof(RecordedOp) +
                              r.Points.size() * sizeof(ScreenPoint) + r.Raster.size());
  }
  EXPECT_LT(most, std::size_t{10} << 20);
  // However the record was kept under 10 MiB, it must still give the same picture.
  EXPECT_TRUE(ReplayIsTheScreen());
}

// Whether the device's rounding of the line at column (or row) p of its major
// axis is within a hair of a tie: there the quads lean the way the device
// rounds ties by 1/256 of a pixel, which a value closer than that to a tie
// may miss.
bool NearTie(ScreenPoint a, ScreenPoint b, std::int64_t px, std::int64_t py) {
  // Works along the longer axis, X when both are equal, and swaps the ends so that it rises. For
  // (0, 0) to (4, 2) at column 1, v is 1 * 2 / 4 + 0.5 = 1, a tie. For (0, 0) to (10, 1) it is
  // 0.6, which is not near one.
  const bool majorX = std::llabs(b.X - a.X) >= std::llabs(b.Y - a.Y);
  std::int64_t a1 = majorX ? a.X : a.Y, b1 = majorX ? a.Y : a.X;
  std::int64_t a2 = majorX ? b.X : b.Y, b2 = majorX ? b.Y : b.X;
  if (a2 < a1) std::swap(a1, a2), std::swap(b1, b2);
  const std::int64_t n = a2 - a1, m = std::llabs(b2 - b1);
  // A single point has no slope, and the division below would be by zero.
  if (n == 0) return false;
  const std::int64_t i = (majorX ? px : py) - a1;
  const double v = static_cast<double>(i) * m / n + 0.5;
  // The margin is twice the 1/256 lean, so a pixel that the lean could tip falls within it.
  return std::fabs(v - std::round(v)) < 1.0 / 128;
}

// Whether (px, py) lies inside the convex quad (clockwise on the screen).
bool InQuad(const Quad& q, double px, double py) {
  for (int k = 0; k < 4; ++k) {
    const int j = (k + 1) % 4;
    // The cross product tells on which side of the edge from corner k to corner j the point lies.
    // With y growing downwards and clockwise corners, inside is positive: for a top edge from (0,
    // 0) to (1, 0), the point (0.5, 0.5) gives 0.5 and (0.5, -0.5) gives -0.5. Zero, a point on
    // the edge, counts as inside.
    const double cross = (q.X[j] - q.X[k]) * (py - q.Y[k]) - (q.Y[j] - q.Y[k]) * (px - q.X[k]);
    if (cross < 0) return false;
  }
  return true;
}

TEST(Recording, ALinesQuadsCoverExactlyItsPixelsAtTheirCentres) {
  OpenTestScreen();
  std::mt19937 rng(11);
  // Ends may lie about 40 pixels off the screen on each side, so clipping is tried as well.
  std::uniform_int_distribution<int> x(-40, 680), y(-40, 390), bits(0, 0xFFFF);
  const PixelRect clip{0, 0, 639, 349};
  for (int k = 0; k < 150; ++k) {
    // Each line gets an empty screen, so a pixel that is not 0 belongs to this line.
    ClearDevice();
    const ScreenPoint a{x(rng), y(rng)};
    // Every tenth line has both ends in one place, the case without a direction.
    const ScreenPoint b = k % 10 == 0 ? a : ScreenPoint{x(rng), y(rng)};
    // Every third line is solid and every fourth is thick. As 3 and 4 share no factor, all four
    // combinations come up within 12 lines.
    const auto pattern = static_cast<std::uint16_t>(k % 3 == 0 ? 0xFFFF : bits(rng));
    const int thickness = k % 4 == 0 ? ThickWidth : NormWidth;
    SetLineStyle(UserBitLn, pattern, thickness);
    Line(static_cast<int>(a.X), static_cast<int>(a.Y), static_cast<int>(b.X),
         static_cast<int>(b.Y));
    std::vector<Quad> quads;
    // The quads must be built from the same ends, pattern and thickness as the drawn line, or the
    // comparison says nothing.
    LineSegmentQuads(a, b, pattern, thickness, clip, [&](const Quad& q) { quads.push_back(q); });
    // Nothing of the line lies outside the box of its ends, widened by 1.
    const int x0 = std::max<int>(0, static_cast<int>(std::min(a.X, b.X)) - 2);
    const int x1 = std::min<int>(639, static_cast<int>(std::max(a.X, b.X)) + 2);
    const int y0 = std::max<int>(0, static_cast<int>(std::min(a.Y, b.Y)) - 2);
    const int y1 = std::min<int>(349, static_cast<int>(std::max(a.Y, b.Y)) + 2);
    for (int py = y0; py <= y1; ++py) {
      for (int px = x0; px <= x1; ++px) {
        bool covered = false;
        // Pixel (10, 4) is sampled at (10.5, 4.5), its middle.
        for (const Quad& q : quads) covered = covered || InQuad(q, px + 0.5, py + 0.5);
        // NearTie is asked only when the two disagree, so it excuses a rounding difference but
        // does not skip pixels that match.
        if (covered != (GetPixel(px, py) != 0) && NearTie(a, b, px, py)) continue;
        ASSERT_EQ(covered, GetPixel(px, py) != 0)
            << "pixel (" << px << ", " << py << ") of the line (" << a.X << ", " << a.Y << ") - ("
            << b.X << ", " << b.Y << "), pattern " << pattern << ", thickness " << thickness;
      }
    }
  }
}

TEST(Recording, APatternLineGoingOnFromTheLastIsOnePolylineWithItsPhase) {
  OpenTestScreen();
  PatternPen pen{10, 10, 5};
  const LinePoint points[] = {{40, 12}, {45, 60}, {90, 61}};
  for (const LinePoint& p : points) PatternPolyLine(pen, &p, 1, 0x3333, NormWidth);
  const Recording& rec = CurrentRecording();
  ASSERT_EQ(rec.Ops.size(), 1u);
  EXPECT_EQ(rec.Ops[0].Kind, RecordKind::PatternLines);
  EXPECT_EQ(rec.Ops[0].Count, 4u);
  EXPECT_EQ(rec.Ops[0].Phase, 5);
  EXPECT_EQ(rec.Ops[0].EndPhase, pen.Phase);
  // Going on from the same point at another phase starts anew.
  pen.Phase = (pen.Phase + 1) & 15;
  PatternPolyLine(pen, points, 1, 0x3333, NormWidth);
  EXPECT_EQ(rec.Ops.size(), 2u);
  EXPECT_TRUE(ReplayIsTheScreen());
}

TEST(Recording, APatternLinesQuadsCoverExactlyItsPixelsAtTheirCentres) {
  OpenTestScreen();
  std::mt19937 rng(12);
  std::uniform_int_distribution<int> x(-40, 680), y(-40, 390), bits(0, 0xFFFF), bit(0, 15);
  std::uniform_int_distribution<int> near(-12, 12);
  const PixelRect clip{0, 0, 639, 349};
  for (int k = 0; k < 300; ++k) {
    ClearDevice();
    const ScreenPoint a{x(rng), y(rng)};
    // Long segments, short ones (a curve's), single pixels.
    ScreenPoint b{x(rng), y(rng)};
    if (k % 3 == 1) b = {a.X + near(rng), a.Y + near(rng)};
    if (k % 20 == 0) b = a;
    const auto pattern = static_cast<std::uint16_t>(k % 4 == 0 ? 0xFFFF : bits(rng));
    const int thickness = k % 3 == 0 ? ThickWidth : NormWidth;
    const int phase = bit(rng);
    PatternPen pen{static_cast<int>(a.X), static_cast<int>(a.Y), phase};
    const LinePoint to{static_cast<int>(b.X), static_cast<int>(b.Y)};
    PatternPolyLine(pen, &to, 1, pattern, thickness);
    // The pixel centres each quad holds, all over the screen.
    std::vector<bool> covered(640 * 350);
    const int end = PatternSegmentQuads(a, b, pattern, phase, thickness, clip, [&](const Quad& q) {
      const auto [xLo, xHi] = std::minmax({q.X[0], q.X[1], q.X[2], q.X[3]});
      const auto [yLo, yHi] = std::minmax({q.Y[0], q.Y[1], q.Y[2], q.Y[3]});
      for (int py = std::max(0, static_cast<int>(yLo) - 1); py <= std::min(349.0, yHi); ++py) {
        for (int px = std::max(0, static_cast<int>(xLo) - 1); px <= std::min(639.0, xHi); ++px) {
          if (InQuad(q, px + 0.5, py + 0.5)) covered[py * 640 + px] = true;
        }
      }
    });
    EXPECT_EQ(end, pen.Phase);
    for (int py = 0; py < 350; ++py) {
      for (int px = 0; px < 640; ++px) {
        ASSERT_EQ(covered[py * 640 + px], GetPixel(px, py) != 0)
            << "pixel (" << px << ", " << py << ") of the pattern line (" << a.X << ", " << a.Y
            << ") - (" << b.X << ", " << b.Y << "), pattern " << pattern << " from bit " << phase
            << ", thickness " << thickness;
      }
    }
  }
}

}  // namespace
}  // namespace lumaplot
