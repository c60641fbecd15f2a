#include "lumaplot/screen/printing.h"

#include <array>
#include <cassert>
#include <cstring>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/platform/printer_port.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/utils.h"

namespace lumaplot {
namespace {

constexpr Byte Esc = 27;
constexpr Byte CarriageReturn = 13;
constexpr Byte LineFeed = 10;
constexpr int BandRows = 8;
constexpr std::size_t MaxColumns = 2048;  // wider than any adapter

enum PrintMenuItem : int { SingleItem = 1, TwiceItem = 2, QuitItem = 3 };

// A row of the band as a bit of the column byte: the top row is bit 7.
constexpr Byte RowBit(int row) { return static_cast<Byte>(0x80 >> row); }

// Plane 0 of display memory holds bit 0 of every pixel's colour.
constexpr Byte PlaneBit(Byte color) { return color & 1; }

void Send(std::initializer_list<Byte> bytes) {
  for (Byte b : bytes) PrinterSend(b);
}

}  // namespace

bool PrinterReady(Byte port) { return (PrinterPortStatus(port) & PrinterIoError) == 0; }

void PrinterSend(Byte b) { PrinterPortWrite(PrinterPort1, b); }

Byte DensityMode(Byte density) {
  const Byte m = density % 7;
  return m == 0 || m == 5 ? 4 : m;
}

Byte BandByte(int x, int band, bool direct) {
  const Framebuffer& fb = Screen();
  Byte column = 0;
  for (int row = 0; row < BandRows; ++row) {
    const int y = band * BandRows + row;
    if (y > PlotBottom) break;
    const bool dot = direct ? PlaneBit(fb.Pixels[static_cast<std::size_t>(y) * fb.Width + x]) != 0
                            : GetPixel(x, y) != 0;
    if (dot) column |= RowBit(row);
  }
  return column;
}

void BandBytes(int band, bool direct, Byte* columns) {
  const Framebuffer& fb = Screen();
  const auto width = static_cast<std::size_t>(fb.Width);
  std::fill(columns, columns + width, Byte{0});
  for (int row = 0; row < BandRows; ++row) {
    const int y = band * BandRows + row;
    if (y > PlotBottom || y >= fb.Height) break;
    const Byte* pixels = fb.Pixels.data() + static_cast<std::size_t>(y) * width;
    // Eight columns at a time: each byte of the word ends up with the row's bit
    // when its pixel is a dot. A dot is any colour but 0, or for plane 0 bit 0
    // of the colour:
    //   nonzero(v) = (((v & 7F..) + 7F..) | v) & 80..   (bit 7 of each byte)
    //   then >> row puts bit 7 at bit 7 - row, never into the next byte.
    std::size_t x = 0;
    for (; x + 8 <= width; x += 8) {
      std::uint64_t v;
      std::uint64_t out;
      std::memcpy(&v, pixels + x, 8);
      std::memcpy(&out, columns + x, 8);
      if (direct) {
        out |= (v & 0x0101010101010101ull) << (7 - row);
      } else {
        out |=
            ((((v & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | v) & 0x8080808080808080ull) >>
            row;
      }
      std::memcpy(columns + x, &out, 8);
    }
    const Byte bit = RowBit(row);
    for (; x < width; ++x) {
      const bool dot = direct ? PlaneBit(pixels[x]) != 0 : pixels[x] != 0;
      if (dot) columns[x] |= bit;
    }
  }
}

void PrintBand(int band, int passes, Byte mode, bool invert, bool direct) {
  const int count = GetMaxX() + 1;
  assert(static_cast<std::size_t>(count) <= MaxColumns);
  std::array<Byte, MaxColumns> columns;
  BandBytes(band, direct, columns.data());
  const Byte flip = invert ? 0xFF : 0x00;
  for (int pass = 1; pass <= passes; ++pass) {
    if (mode == 1) {
      Send({Esc, 'L'});
    } else {
      Send({Esc, '*', mode});
    }
    Send({static_cast<Byte>(count % 256), static_cast<Byte>(count / 256)});
    for (int x = 0; x < count; ++x) PrinterSend(columns[static_cast<std::size_t>(x)] ^ flip);
    PrinterSend(CarriageReturn);
  }
  PrinterSend(LineFeed);
}

namespace {

enum class PageEnd { Printed, Cancelled, PrinterFailed };

// The bands of the page, then the closing line spacing. The printer is asked
// after every band, so that a printer file that stops taking bytes (a full
// disk) ends the page instead of losing the rest of it unseen.
PageEnd PrintPage(int passes, Byte density, bool invert, bool direct) {
  const Byte mode = DensityMode(density);
  Send({Esc, '3', 24});
  for (int band = 0; band <= PlotBottom / BandRows; ++band) {
    if (KeyPressed()) {
      bool stop = false;
      CheckBreakKey(KeyEsc, " Printing paused ", stop);
      if (stop) {
        // The printer keeps the 8-dot line spacing.
        return PrinterPortClose() ? PageEnd::Cancelled : PageEnd::PrinterFailed;
      }
    }
    PrintBand(band, passes, mode, invert, direct);
    if (!PrinterReady(PrinterPort1)) {
      PrinterPortClose();
      return PageEnd::PrinterFailed;
    }
  }
  Send({Esc, '2'});
  return PrinterPortClose() ? PageEnd::Printed : PageEnd::PrinterFailed;
}

}  // namespace

void PrintScreen(bool invert, Byte density, bool direct) {
  for (;;) {
    FullViewPort();
    SaveStatusArea();
    int passes = 0;
    for (;;) {
      const int choice = MenuBar(" Print menu: ", "$ Single $ Twice $ Quit $");
      if (choice == QuitItem) {
        RestoreStatusArea();
        return;
      }
      if (!PrinterReady(PrinterPort1)) {
        NewError(false, "PrintScreen", "", ErrPrinterNotReady);
        continue;
      }
      if (choice == SingleItem || choice == TwiceItem) {
        passes = choice;
        break;
      }
    }
    if (StatusLineOn) StatusMessage(2, "Printing...                 ESC - terminate", MessageAttr);
    RestoreStatusArea();
    if (PrintPage(passes, density, invert, direct) != PageEnd::PrinterFailed) return;
    // A printer that fails part way is not ready: the menu is offered again.
    NewError(false, "PrintScreen", "", ErrPrinterNotReady);
  }
}

}  // namespace lumaplot
