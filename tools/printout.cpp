#include "printout.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace lumaplot::tools {
namespace {

constexpr std::uint8_t Esc = 27;
constexpr std::uint8_t CarriageReturn = 13;
constexpr std::uint8_t LineFeed = 10;
constexpr std::uint8_t FormFeed = 12;
constexpr int DefaultSpacing = 36;  // 1/6 inch in 216ths
constexpr int DotPitch = 3;         // 1/72 inch in 216ths: the pins' spacing
constexpr int HeadUnits = 720;      // head positions per inch: every density's pitch is whole

// Dots per inch of the bit-image modes 0..6.
constexpr int ModeDpi[7] = {60, 120, 120, 240, 80, 72, 90};

// One bit-image command: where its first column stands and its column bytes.
struct Strike {
  long Head;         // 1/720 inch from the left margin
  long Line;         // 1/216 inch from the top of the first page
  int Pitch;         // 1/720 inch per column
  std::size_t Data;  // offset of the first column byte in the file
  std::size_t Columns;
};

// Page picture pixels up to a head position, rounded up.
long PaperPixels(long head) { return (head * PaperDpi + HeadUnits - 1) / HeadUnits; }

std::string Offset(std::size_t at) { return "at byte " + std::to_string(at) + ": "; }

std::string ByteName(std::uint8_t b) {
  char text[16];
  if (b >= 32 && b < 127) {
    std::snprintf(text, sizeof text, "0x%02X ('%c')", b, b);
  } else {
    std::snprintf(text, sizeof text, "0x%02X", b);
  }
  return text;
}

bool Fail(std::string& why, const std::string& text) {
  why = text;
  return false;
}

// One bit-image command on paper, pin by pin: each dot a block one column
// pitch wide (at least a pixel) and 1/72 inch high. Dots of one command that
// fall on the same paper pixel (240 dots per inch is finer than the paper)
// strike it once; a later command over it, the second pass of "Twice",
// strikes it again.
void StrikeCommand(Paper& paper, const Strike& s, const std::uint8_t* columns) {
  for (int pin = 0; pin < 8; ++pin) {
    const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> pin);
    const long top = s.Line + pin * DotPitch;
    int struckTo = 0;  // pixels before this are struck by this command already
    for (std::size_t c = 0; c < s.Columns; ++c) {
      if ((columns[c] & bit) == 0) continue;
      const long left = s.Head + static_cast<long>(c) * s.Pitch;
      const int start = static_cast<int>(left * PaperDpi / HeadUnits);
      const int x1 = std::max(struckTo, start);
      const int x2 =
          std::min(paper.Width,
                   std::max(start + 1, static_cast<int>((left + s.Pitch) * PaperDpi / HeadUnits)));
      for (long y = top; y < top + DotPitch; ++y) {
        std::uint8_t* row =
            paper.Grey.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(paper.Width);
        for (int x = x1; x < x2; ++x) row[x] = row[x] == PaperWhite ? StruckOnce : StruckTwice;
      }
      struckTo = std::max(struckTo, x2);
    }
  }
}

}  // namespace

bool RenderPrintout(const std::vector<std::uint8_t>& file, Paper& paper, PrintoutSummary& summary,
                    std::string& why) {
  summary = {};
  if (file.empty()) return Fail(why, "is empty: nothing was printed");

  // First the commands, so that the paper can be cut to size before any dot.
  std::vector<Strike> strikes;
  long head = 0;
  long line = 0;
  long spacing = DefaultSpacing;
  long widest = 0;
  long lowest = 0;
  constexpr long MaxLine = static_cast<long>(MaxPages) * PaperPageRows;
  std::size_t i = 0;
  while (i < file.size()) {
    const std::size_t at = i;
    const std::uint8_t b = file[i++];
    if (b == CarriageReturn) {
      head = 0;
    } else if (b == LineFeed) {
      line += spacing;
    } else if (b == FormFeed) {
      line = (line / PaperPageRows + 1) * PaperPageRows;
    } else if (b == Esc) {
      if (i >= file.size()) return Fail(why, Offset(at) + "the file ends inside a printer command");
      const std::uint8_t command = file[i++];
      int mode = -1;
      switch (command) {
        case '3':
          if (i >= file.size()) return Fail(why, Offset(at) + "the file ends inside ESC \"3\"");
          spacing = file[i++];
          break;
        case '2':
          spacing = DefaultSpacing;
          break;
        case '@':
          spacing = DefaultSpacing;
          head = 0;
          break;
        case '*':
          if (i >= file.size()) return Fail(why, Offset(at) + "the file ends inside ESC \"*\"");
          mode = file[i++];
          if (mode > 6)
            return Fail(
                why, Offset(at) + "ESC \"*\" " + std::to_string(mode) + " is no bit-image density");
          break;
        case 'K':
          mode = 0;
          break;
        case 'L':
          mode = 1;
          break;
        case 'Y':
          mode = 2;
          break;
        case 'Z':
          mode = 3;
          break;
        default:
          return Fail(why, Offset(at) + "ESC " + ByteName(command) +
                               " is no command of a bit-image printout");
      }
      if (mode >= 0) {
        if (i + 2 > file.size())
          return Fail(why, Offset(at) + "the file ends before the bit-image column count");
        const std::size_t columns = file[i] + 256u * file[i + 1];
        i += 2;
        if (columns > file.size() - i) {
          return Fail(why, Offset(at) + "the bit-image command announces " +
                               std::to_string(columns) + " column bytes, the file ends after " +
                               std::to_string(file.size() - i));
        }
        const int pitch = HeadUnits / ModeDpi[mode];
        // A damaged file can feed paper or move the head for ever: no printout
        // puts dots that far.
        if (line + 8 * DotPitch > MaxLine ||
            PaperPixels(head + static_cast<long>(columns) * pitch) > MaxPaperWidthPixels) {
          return Fail(why, Offset(at) + "the printout would be longer than " +
                               std::to_string(MaxPages) + " pages or wider than 20 inches");
        }
        strikes.push_back({head, line, pitch, i, columns});
        i += columns;
        head += static_cast<long>(columns) * pitch;
        widest = std::max(widest, head);
        lowest = std::max(lowest, line + 8 * DotPitch);
        ++summary.BitImageCommands;
      }
    } else {
      return Fail(why, Offset(at) + "byte " + ByteName(b) + " is not part of a bit-image printout");
    }
  }

  paper.Width = std::max<int>(PaperWidthPixels, static_cast<int>(PaperPixels(widest)));
  summary.Pages = std::max<int>(1, static_cast<int>((lowest + PaperPageRows - 1) / PaperPageRows));
  paper.Height = summary.Pages * PaperPageRows;
  paper.Grey.assign(static_cast<std::size_t>(paper.Width) * static_cast<std::size_t>(paper.Height),
                    PaperWhite);

  for (const Strike& s : strikes) {
    StrikeCommand(paper, s, file.data() + s.Data);
    for (std::size_t c = 0; c < s.Columns; ++c) summary.Dots += std::popcount(file[s.Data + c]);
  }
  return true;
}

}  // namespace lumaplot::tools
