// Chooses the display (LUMAPLOT_DISPLAY) and passes the keyboard's calls on to
// it. Nothing here runs while the program draws: the picture is shown only at
// waits and polls.
#include "lumaplot/platform/display.h"

#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "lumaplot/platform/display_backend.h"
#include "lumaplot/platform/environment.h"
#include "lumaplot/platform/png_writer.h"
#include "lumaplot/platform/program.h"
#include "lumaplot/platform/terminal_keys.h"

namespace lumaplot {
namespace {

// Owned here, but by no static object: a window is never torn down by a
// destructor at exit, when its display may be gone.
display::Backend* Current = nullptr;
bool FallbackSaid = false;  // auto found no window and said so

}  // namespace

bool OpenDisplay(const AdapterInfo& adapter) {
  CloseDisplay();
  const DisplayChoice choice = DisplaySetting();
  if (choice == DisplayChoice::Window ||
      (choice == DisplayChoice::Auto && display::HasGraphicalSession())) {
    std::string why;
    Current = display::OpenWindow(adapter, &why).release();
    if (Current != nullptr) {
      RestoreTerminal();  // keys come from the window now
      return true;
    }
    if (choice == DisplayChoice::Window) {
      std::fprintf(stderr, "LUMAPLOT_DISPLAY=window: cannot open a window: %s\n", why.c_str());
      return false;
    }
    if (!FallbackSaid) {
      std::fprintf(stderr, "LUMAPLOT_DISPLAY=auto: no window (%s): running headless\n",
                   why.c_str());
      FallbackSaid = true;
    }
  }
  Current = display::OpenHeadless(adapter).release();
  return true;
}

void CloseDisplay() {
  delete Current;
  Current = nullptr;
}

bool DisplayIsOpen() { return Current != nullptr; }

DisplayKind CurrentDisplayKind() { return Current ? Current->Kind() : DisplayKind::Headless; }

void DisplayBeforeWait() {
  if (Current) Current->BeforeWait();
}

void DisplayPoll() {
  if (Current) Current->Poll();
}

void DisplayWaitEvent() {
  if (Current) Current->WaitEvent();
}

namespace display {

void DisplayLost(const std::string& problem) {
  Current = nullptr;  // abandoned: nothing of the window runs again
  std::fprintf(stderr, "%s\n", problem.c_str());
  EndProgramWithoutDisplay(DisplayLostStatus);
}

}  // namespace display

bool WriteScreenPng(const std::string& path, std::string* error) {
  const Framebuffer& fb = Screen();
  if (fb.Width <= 0 || fb.Height <= 0) {
    if (error != nullptr) *error = "no screen to write: graphics mode has not been started";
    return false;
  }
  // The screen is colour indices already: written as a palette picture of the
  // adapter's 16 or 2 colours there is no RGB copy to make, and far fewer bytes
  // to filter and compress (a third of the time).
  const int colors = fb.MaxColor + 1;  // the device keeps every pixel within them
  std::array<std::uint8_t, 256 * 3> colormap{};
  for (int i = 0; i < colors; ++i) {
    const Rgb c = IndexToRgb(fb, static_cast<std::uint8_t>(i));
    colormap[3 * i] = c.R;
    colormap[3 * i + 1] = c.G;
    colormap[3 * i + 2] = c.B;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(fb.Width);
  png.height = static_cast<png_uint_32>(fb.Height);
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = static_cast<png_uint_32>(colors);
  const bool ok =
      png_image_write_to_file(&png, path.c_str(), 0, fb.Pixels.data(), 0, colormap.data()) != 0;
  if (!ok && error != nullptr) *error = "cannot write " + path + ": " + png.message;
  png_image_free(&png);
  return ok;
}

}  // namespace lumaplot
