// scr2png: turns a screen image file (what the plot menu's SaveScreen writes,
// on any of the four adapters) into a PNG picture of the adapter's pixels.
//
//   scr2png FILE.scr [OUT.png]      OUT defaults to FILE with .png for its
//                                   extension
//
// Colours: the library's palette on EGA and VGA, black and white on CGA and
// Hercules. Exit status 0 on success, 1 for a file that cannot be read or is
// not a sound screen image file, 2 for a wrong command line.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "screen_image_reader.h"
#include "command_line.h"

using namespace lumaplot;

namespace {

constexpr const char* Program = "scr2png";
// Ten strips of at most 65535 packed bytes and the header.
constexpr std::size_t MaxScreenFile = 30 + 10 * 65535;

}  // namespace

int main(int argc, char** argv) {
  std::string input;
  std::string output;
  if (!tools::ParseInputOutput(Program, argc, argv, "FILE.scr [OUT.png]", input, output)) return 2;

  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!tools::ReadFileBytes(input, MaxScreenFile, bytes, why)) return tools::Complain(Program, input, why);
  tools::SavedScreen screen;
  if (!tools::DecodeScreenImage(bytes, screen, why)) return tools::Complain(Program, input, why);
  if (!WritePng(output, FramebufferToRgb(screen.Picture), &why)) return tools::Complain(Program, output, why);
  std::printf("%s: %s (%s, %d x %d) -> %s\n", Program, input.c_str(), screen.Adapter->Name,
              screen.Picture.Width, screen.Picture.Height, output.c_str());
  return 0;
}
