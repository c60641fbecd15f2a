#include "lumaplot/platform/window_x11.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "lumaplot/platform/display_backend.h"
#include "lumaplot/platform/sdl_library.h"

// Last: Xlib's macros (None, Status, Bool ...) would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace lumaplot::display {
namespace {

using IoHandler = int (*)(Display*);
using ErrorHandler = int (*)(Display*, XErrorEvent*);

struct X11Watch {
  decltype(&XSetIOErrorHandler) SetIoHandler = nullptr;
  decltype(&XSetErrorHandler) SetErrorHandler = nullptr;
  IoHandler PreviousIo = nullptr;
  ErrorHandler PreviousError = nullptr;
  ::Window Watched = 0;
  bool Watching = false;
  bool Gone = false;
};

X11Watch Watch;

// Xlib calls this when the connection breaks, and ends the process when it
// returns; it never returns. Nothing here may talk to the X server.
int ConnectionLost(Display*) {
  const char* name = std::getenv("DISPLAY");
  DisplayLost(std::string("the window's display") + (name != nullptr ? " " : "") +
              (name != nullptr ? name : "") +
              " is gone (its X server ended or closed the connection)");
}

// Errors naming the watched window as missing mean another client destroyed
// it; once it is gone, errors about what it held are expected and dropped.
// Any other error goes to the handler that was there before (SDL's).
int ErrorArrived(Display* x, XErrorEvent* error) {
  const bool missing = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (Watch.Gone || (missing && error->resourceid == Watch.Watched)) {
    Watch.Gone = true;
    return 0;
  }
  return Watch.PreviousError != nullptr ? Watch.PreviousError(x, error) : 0;
}

}  // namespace

void WatchX11(const SdlLibrary& sdl, SDL_Window* window) {
  StopWatchingX11();
  SDL_SysWMinfo info{};
  SDL_VERSION(&info.version);
  if (sdl.SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  // SDL has loaded libX11 already; this only finds it (and keeps it).
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  Watch.SetIoHandler =
      reinterpret_cast<decltype(Watch.SetIoHandler)>(dlsym(x11, "XSetIOErrorHandler"));
  Watch.SetErrorHandler =
      reinterpret_cast<decltype(Watch.SetErrorHandler)>(dlsym(x11, "XSetErrorHandler"));
  if (Watch.SetIoHandler == nullptr || Watch.SetErrorHandler == nullptr) return;
  Watch.Watched = info.info.x11.window;
  Watch.Gone = false;
  Watch.PreviousIo = Watch.SetIoHandler(ConnectionLost);
  Watch.PreviousError = Watch.SetErrorHandler(ErrorArrived);
  Watch.Watching = true;
}

void StopWatchingX11() {
  if (!Watch.Watching) return;
  Watch.SetIoHandler(Watch.PreviousIo);
  Watch.SetErrorHandler(Watch.PreviousError);
  Watch.Watching = false;
}

void NoteX11Event(const SDL_SysWMmsg* msg) {
  if (!Watch.Watching || msg == nullptr || msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = msg->msg.x11.event;
  if (event.type == DestroyNotify && event.xdestroywindow.window == Watch.Watched) {
    Watch.Gone = true;
  }
}

bool X11WindowGone() { return Watch.Watching && Watch.Gone; }

}  // namespace lumaplot::display
