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

}  // namespace lumaplot
