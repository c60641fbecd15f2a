// scr2png: turns a screen image file (what the plot menu's SaveScreen writes,
// on any of the four adapters) into a PNG picture of the adapter's pixels.
//
//   scr2png FILE.scr [OUT.png]      OUT defaults to FILE with .png for its
//                                   extension
//
// Colours: the library's palette on EGA and VGA, black and white on CGA and
// Hercules. Exit status 0 on success, 1 for a file that cannot be read or is
// not a sound screen image file, 2 for a wrong command line.
#include <string>

#include "command_line.h"
#include "screen_image_reader.h"

using namespace lumaplot;

// Ten strips of at most 65535 packed bytes and the header.
constexpr std::size_t MaxScreenFile = 30 + 10 * 65535;

int main(int argc, char** argv) {
  return tools::RunConverter(
      "scr2png", "FILE.scr [OUT.png]", MaxScreenFile, argc, argv,
      [](const auto& file, RgbImage& picture, std::string& about, std::string& why) {
        tools::SavedScreen screen;
        if (!tools::DecodeScreenImage(file, screen, why)) return false;
        picture = FramebufferToRgb(screen.Picture);
        about = std::string(screen.Adapter->Name) + ", " + std::to_string(picture.Width) + " x " +
                std::to_string(picture.Height);
        return true;
      });
}
