// Private to the displays: the one interface both kinds implement (the window
// and the headless display), and what they need from the keyboard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lumaplot/platform/display.h"
#include "lumaplot/platform/framebuffer.h"

namespace lumaplot::display {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual DisplayKind Kind() const = 0;
  virtual void BeforeWait() = 0;
  virtual void Poll() = 0;
  virtual void WaitEvent() = 0;
};

std::unique_ptr<Backend> OpenHeadless(const AdapterInfo& adapter);

// True when the program runs in a graphical session (DISPLAY or
// WAYLAND_DISPLAY is set), where `auto` tries a window.
bool HasGraphicalSession();

// A window for the adapter; nullptr with *why set when none can be opened.
std::unique_ptr<Backend> OpenWindow(const AdapterInfo& adapter, std::string* why);

// Exit status of a run whose display was lost under it.
inline constexpr int DisplayLostStatus = 3;

// The window's display is gone (the connection to it broke): writes the
// problem on one line of standard error and ends the program at once, never
// touching the window or its libraries again.
[[noreturn]] void DisplayLost(const std::string& problem);

// A key typed in the window. The keyboard drops it while a key script is the
// key source.
void WindowKey(std::uint16_t code);

}  // namespace lumaplot::display
