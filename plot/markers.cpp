/*
 * Draws one curve marker, choosing by kind between a text character, a single pixel, a graphics
 * primitive and a closed path of lines. Kinds 1 to 10 pass through MarkerChar, which turns a
 * centre into the corner of the character cell; the others draw straight from the point and,
 * except for the dot, MarkerSize. The colour is never set here, so the caller selects it before
 * the call.
 */
#include "lumaplot/plot/markers.h"

#include <string>

#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"

namespace lumaplot {
namespace {

// A character marker has its cell centred on (cx, cy); the text justification
// is left, top.
void MarkerChar(int cx, int cy, unsigned char ch) {
  if (cx < 0 || cy < 0) return;
  // With an 8-pixel cell, cx = 100 starts the text at 96 and the cell covers 96 to 103.
  OutTextXY(cx - CharWidth / 2, cy - CharHeight / 2, std::string(1, static_cast<char>(ch)));
}

}  // namespace

void DrawMarker(int x, int y, Byte markerKind) {
  const int s = MarkerSize;
  switch (markerKind) {
    case TriangleDownChar:
      MarkerChar(x + 1, y + 1, 31);
      break;
    case BulletChar:
      MarkerChar(x + 1, y + 1, 7);
      break;
    case SquareChar:
      MarkerChar(x + 1, y + 1, 254);
      break;
    case PlusChar:
      MarkerChar(x + 1, y + 1, '+');
      break;
    case StarChar:
      MarkerChar(x + 1, y + 1, '*');
      break;
    case CrossChar:
      MarkerChar(x + 1, y, 'x');
      break;
    case HeartChar:
      MarkerChar(x + 1, y + 1, 3);
      break;
    case CircleChar:
      MarkerChar(x, y, 'o');
      break;
    case DiamondChar:
      MarkerChar(x + 1, y + 1, 4);
      break;
    case TriangleUpChar:
      MarkerChar(x + 1, y, 30);
      break;
    case DotMarker:
      PutPixel(x, y, GetColor());
      break;
    case RectangleMarker:
      // With s = 3 the box is 7 pixels wide and 5 high.
      Rectangle(x - s, y - (s - 1), x + s, y + (s - 1));
      break;
    case DiamondMarker:
      MoveTo(x, y - s);
      LineTo(x + s, y);
      LineTo(x, y + s);
      LineTo(x - s, y);
      LineTo(x, y - s);
      break;
    case TriangleUpMarker:
      // The apex lies s from the point but the base only s - 1: with s = 3, rows y - 3 to y + 2.
      MoveTo(x, y - s);
      LineTo(x + s, y + s - 1);
      LineTo(x - s, y + s - 1);
      LineTo(x, y - s);
      break;
    case TriangleDownMarker:
      MoveTo(x, y + s);
      LineTo(x + s, y - s + 1);
      LineTo(x - s, y - s + 1);
      LineTo(x, y + s);
      break;
    case CircleMarker:
      Circle(x, y, s);
      break;
    default:
      break;  // NoMarker, and kinds above 16
  }
}

}  // namespace lumaplot
