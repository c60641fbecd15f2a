// The displays that show the emulated adapter: a real window (SDL2) or none
// (headless, with PNG snapshots). Both sit behind this one narrow interface;
// the device calls OpenDisplay / CloseDisplay, the keyboard calls the rest.
#pragma once

#include <string>

#include "lumaplot/platform/framebuffer.h"

namespace lumaplot {

enum class DisplayKind { Headless, Window };

// Opens the display chosen by LUMAPLOT_DISPLAY (auto, window, headless) for the
// adapter. False only when a window was required and cannot be opened.
bool OpenDisplay(const AdapterInfo& adapter);
void CloseDisplay();
bool DisplayIsOpen();
DisplayKind CurrentDisplayKind();

// The program is about to wait for a key: the window shows the picture, a
// headless display writes the next snapshot when LUMAPLOT_SNAPSHOTS is set.
void DisplayBeforeWait();

// The program polls the keyboard: the window pumps its events (keys go to the
// keyboard buffer) and shows the picture at most at the display's refresh rate;
// it also paces the polls (LUMAPLOT_PACE). Headless: nothing.
void DisplayPoll();

// Blocks until the window has an event (a key, or closing it). Headless: returns.
void DisplayWaitEvent();

}  // namespace lumaplot
