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
#include "lumaplot/platform/terminal_keys.h"

namespace lumaplot {
namespace {

std::unique_ptr<display::Backend> Current;

bool HasGraphicalSession() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

bool OpenDisplay(const AdapterInfo& adapter) {
  CloseDisplay();
  const DisplayChoice choice = DisplaySetting();
  if (choice == DisplayChoice::Window || (choice == DisplayChoice::Auto && HasGraphicalSession())) {
    std::string why;
    Current = display::OpenWindow(adapter, &why);
    if (Current) {
      RestoreTerminal();  // keys come from the window now
      return true;
    }
    if (choice == DisplayChoice::Window) {
      std::fprintf(stderr, "LUMAPLOT_DISPLAY=window: cannot open a window: %s\n", why.c_str());
      return false;
    }
  }
  Current = display::OpenHeadless(adapter);
  return true;
}

void CloseDisplay() { Current.reset(); }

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
