// escp2png: renders a printer file of the plot menu's Print item (the file
// LUMAPLOT_PRINTER names, LPT1.prn by default) onto paper, as a PNG page of
// 8.5 x 11 inches at 216 dots per inch, so that a printout can be looked at
// without a dot-matrix printer.
//
//   escp2png FILE.prn [OUT.png]     OUT defaults to FILE with .png for its
//                                   extension
//
// Single and double strike ("Twice") and every density the library sends are
// drawn as the printer puts them: dots 1/72 inch high, one column pitch wide,
// grey where struck once and black where struck twice. A file holding several
// printouts, as the appended printer file does, gives a longer picture of
// whole pages. Exit status 0 on success, 1 for a file that cannot be read or
// holds anything but the bit-image commands of a printout, 2 for a wrong
// command line.
#include <string>

#include "command_line.h"
#include "printout.h"

using namespace lumaplot;

namespace {

constexpr std::size_t MaxPrinterFile = 64u << 20;  // far more than 20 pages of dots

RgbImage ToRgb(const tools::Paper& paper) {
  RgbImage image;
  image.Width = paper.Width;
  image.Height = paper.Height;
  image.Pixels.resize(paper.Grey.size() * 3);
  std::uint8_t* out = image.Pixels.data();
  for (const std::uint8_t g : paper.Grey) {
    *out++ = g;
    *out++ = g;
    *out++ = g;
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::RunConverter(
      "escp2png", "FILE.prn [OUT.png]", MaxPrinterFile, argc, argv,
      [](const auto& file, RgbImage& picture, std::string& about, std::string& why) {
        tools::Paper paper;
        tools::PrintoutSummary summary;
        if (!tools::RenderPrintout(file, paper, summary, why)) return false;
        picture = ToRgb(paper);
        about = std::to_string(summary.BitImageCommands) + " bit-image lines, " +
                std::to_string(summary.Dots) + " dots, " + std::to_string(summary.Pages) +
                (summary.Pages == 1 ? " page" : " pages");
        return true;
      });
}
