#include "lumaplot/screen/errors.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/heap.h"
#include "lumaplot/platform/program.h"
#include "lumaplot/platform/text_console.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/text_buffer.h"
#include "lumaplot/screen/utils.h"

namespace lumaplot {
namespace {

constexpr int TextScreenRow = 25;    // the text screen's last line
constexpr int TextScreenWidth = 79;  // the line is padded to this many columns

// Messages of the table codes 1..33; index 0 is unused.
constexpr std::array<const char*, LastErrorCode + 1> Messages = {
    "",
    "Invalid error code",
    "#",
    "Invalid coordinates",
    "Invalid borders",
    "Invalid window number",
    "Max = Min",
    "Min > Max",
    "File # not found",
    "Invalid file loaded",
    "Invalid display mode",
    "Text does not exist",
    "Graphic can not be restored",
    "Invalid number of columns",
    "Invalid number of rows",
    "Function not defined",
    "Sum = 0",
    "Too many elements",
    "Too many bars",
    "Too many dots for global spline",
    "Impossible to make global spline",
    "Not enough dots",
    "Curve is not a function",
    "Different number of elements in columns",
    "Too many windows",
    "Invalid function number",
    "Window functions not specified",
    "Windows are not initialised",
    "Printer is not ready",
    "Invalid column number",
    "Procedures are not included during compilation",
    "Not enough memory",
    "Sintax error in string \"#\"",
    "Illegal scaling parameters",
};

// The line NewError shows for a code it accepts.
std::string FormatLine(bool fatal, const std::string& procName, const std::string& param,
                       std::uint16_t code) {
  if (code > LastTableCode) return Cut(param);  // the caller's own text
  // A table code without a message shows the invalid-code message under its own
  // number, so the reader still learns which code was raised.
  std::string text = code <= LastErrorCode ? Messages[code] : Messages[ErrInvalidCode];
  if (const auto hash = text.find('#'); hash != std::string::npos) {
    text = Cut(text.substr(0, hash) + Cut(param) + text.substr(hash + 1));
  }
  return Cut("* " + std::string(fatal ? "Fatal error" : "Error") + " * " + std::to_string(code) +
             " * " + Cut(procName) + " * " + text);
}

}  // namespace

std::string ErrorText(std::uint16_t code) {
  return code >= 1 && code <= LastErrorCode ? Messages[code] : "";
}

std::string ErrorLine(bool fatal, const std::string& procName, const std::string& param,
                      std::uint16_t code) {
  if (code == 0 || code > LastCallerCode) return FormatLine(fatal, "NewError", "", ErrInvalidCode);
  return FormatLine(fatal, procName, param, code);
}

void NewError(bool fatal, const std::string& procName, const std::string& param,
              std::uint16_t code) {
  const std::string line = ErrorLine(fatal, procName, param, code);
  if (GraphicsActive) {
    StatusMessage(1, line, ErrorAttr);
    WaitKey();
    if (fatal) {
      CloseGraphics();
      EndProgram(0);
    }
    return;
  }
  TextColor(ErrorAttr % 16);
  TextBackground(ErrorAttr / 16);
  GotoXY(1, TextScreenRow);
  WriteText(PadRight(line, TextScreenWidth));
  std::fflush(stdout);  // the line has no line end: show it before the wait
  WaitKey();
  NormVideo();
  WriteLine();
  if (fatal) EndProgram(0);
}

void GetMemory(void*& p, std::uint16_t size) {
  p = nullptr;
  if (static_cast<std::uint32_t>(size) <= LargestFreeBlock()) p = HeapAllocate(size);
  if (p == nullptr) {
    NewError(true, "GetMemory", "", ErrNotEnoughMemory);
    return;
  }
  // Handed out cleared, so that a buffer read before it is filled (the graphic
  // text before its first erase) holds empty lines rather than noise.
  std::memset(p, 0, size);
}

void FreeMemory(void*& p, std::uint16_t size) {
  HeapRelease(p, size);
  p = nullptr;
}

void CloseGraphics() {
  GraphicsActive = false;
  if (TextBuffer != nullptr) {
    void* block = TextBuffer;
    FreeMemory(block, static_cast<std::uint16_t>(TextLines * sizeof(TextRecord)));
    TextBuffer = nullptr;
  }
  if (GraphOpen()) CloseGraph();
}

}  // namespace lumaplot
