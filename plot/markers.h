// The 16 marker types of curves.
#pragma once

#include "lumaplot/platform/types.h"

namespace lumaplot {

enum MarkerKindNumber : Byte {
  NoMarker = 0,
  TriangleDownChar = 1,  // character 31
  BulletChar = 2,        // character 7
  SquareChar = 3,        // character 254
  PlusChar = 4,
  StarChar = 5,
  CrossChar = 6,
  HeartChar = 7,        // character 3
  CircleChar = 8,       // "o"
  DiamondChar = 9,      // character 4
  TriangleUpChar = 10,  // character 30
  DotMarker = 11,
  RectangleMarker = 12,
  DiamondMarker = 13,
  TriangleUpMarker = 14,
  TriangleDownMarker = 15,
  CircleMarker = 16,
};

// Draws marker kind at (x, y) of the current viewport in the current colour and
// line style; the drawn shapes are MarkerSize pixels from the centre, the
// character markers have their 8 x 8 cell centred on the point (and are skipped
// when the point has a negative coordinate). Kinds 0 and above 16 draw nothing.
void DrawMarker(int x, int y, Byte markerKind);

}  // namespace lumaplot
