// Graphics start-up: the adapter opened with the library's palette, the
// character cell, the status line's geometry, the plot window and the graphic
// text buffer; and the way back to the text screen.
#include <cstdio>

#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/program.h"
#include "lumaplot/platform/text_console.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/picture_writers.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/text_buffer.h"
#include "lumaplot/screen/utils.h"

namespace lumaplot {
namespace {

constexpr int TallScreenMaxY = 349;  // from here on the status line is 1.5 cells high
constexpr int AutoColor = 255;       // AxisColor / EditTextColor: fixed at start-up
constexpr int DefaultEditTextColor = 14;

bool TwoColorDriver(int driver) {
  return driver == CGA || driver == MCGA || driver == EGAMono || driver == HercMono ||
         driver == ATT400;
}

// True once standard input can give no more lines (ReadLine reads it through
// stdio), so that the prompt cannot be answered any more.
bool InputAtEnd() { return std::feof(stdin) != 0; }

// Opens the adapter; while the driver directory is missing, asks for another
// one on the text screen.
void OpenAdapter() {
  std::string path = UpperStr(DriverPath);
  for (;;) {
    GraphDriver = Detect;
    InitGraph(GraphDriver, GraphMode, path);
    const int result = GraphResult();
    if (result == GrOk) return;
    if (result != GrFileNotFound) {
      NewError(true, "InitGraphMode", GraphErrorMsg(result), ErrMessage);
      return;
    }
    WriteLine("Graphics error :" + GraphErrorMsg(result));
    WriteLine("Enter full path to BGI driver ([Ctrl]+[Break] - abort):");
    DriverPath = ReadLine(ShortStringLength);
    if (DriverPath.empty() && InputAtEnd()) {
      // Nobody can answer any more: the same as breaking off with Ctrl+Break.
      WriteLine("End of input: graphics start-up aborted.");
      EndProgram(0);
    }
    path = UpperStr(StripBlanks(DriverPath));
  }
}

}  // namespace

void InitGraphMode() {
  if (GraphicsActive) return;
  InstallPictureWriters();
  OpenAdapter();

  CharWidth = static_cast<Byte>(TextWidth("A"));
  CharHeight = static_cast<Byte>(TextHeight("A"));
  if (GraphDriver == EGA || GraphDriver == VGA) SetAllPalette(EgaPalette);
  if (TwoColorDriver(GraphDriver)) {
    HiliteAttr = 0x01;
    MenuAttr = 0x10;
    MessageAttr = 0x01;
    TitleAttr = 0x10;
    ErrorAttr = 0x10;
  }
  StatusHeight =
      static_cast<Byte>(GetMaxY() < TallScreenMaxY ? CharHeight + 1 : CharHeight * 3 / 2);
  PlotBottom = static_cast<std::int16_t>(GetMaxY() - StatusHeight);
  if (AxisColor == AutoColor) AxisColor = GetMaxColor();
  if (EditTextColor == AutoColor) EditTextColor = DefaultEditTextColor;

  WinLeft = 0;
  WinTop = 0;
  WinRight = GetMaxX();
  WinBottom = PlotBottom;
  GraphicsActive = true;

  // Line 0 is the input line, then one line per text row of the plot area.
  TextLines = (WinBottom - WinTop + 1) / CharHeight + 1;
  void* block = nullptr;
  GetMemory(block, static_cast<std::uint16_t>(TextLines * sizeof(TextRecord)));
  TextBuffer = static_cast<TextRecord*>(block);
}

void CloseGraphMode() { CloseGraphics(); }

}  // namespace lumaplot
