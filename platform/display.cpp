// Chooses the display (LUMAPLOT_DISPLAY) and passes the keyboard's calls on to
// it. Nothing here runs while the program draws: the picture is shown only at
// waits and polls.
#include "lumaplot/platform/display.h"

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

}  // namespace lumaplot
