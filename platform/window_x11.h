// Private to the window: what it needs of X11 itself when SDL's video driver
// is x11. Xlib's own handlers would end the program with exit(1) when the
// connection is lost (running every exit handler, window code among them, on
// a connection that is gone) and when a request names a window another client
// destroyed. Instead:
// - a lost connection (the X server ended, or killed this client: xkill,
//   xdotool windowkill) ends the program at once through DisplayLost, and no
//   window code runs after it;
// - the window destroyed by another client (xdotool windowclose) is noted as
//   gone, from its DestroyNotify or from the errors about it, so that the
//   window can end the program as its close button does.
#pragma once

#include <SDL.h>

namespace lumaplot::display {

struct SdlLibrary;

// Watches the X connection of the window; nothing on other video drivers, or
// when libX11's handlers cannot be found.
void WatchX11(const SdlLibrary& sdl, SDL_Window* window);

// Puts back the handlers that were in place before WatchX11.
void StopWatchingX11();

// A window-manager event of SDL (SDL_SYSWMEVENT): notes the watched window's
// destruction.
void NoteX11Event(const SDL_SysWMmsg* msg);

// True once the watched window was destroyed by another client.
bool X11WindowGone();

}  // namespace lumaplot::display
