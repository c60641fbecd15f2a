// The screen as a one-page PDF document, drawn from the device's record of
// what made it (platform/recording.h), like the SVG picture: paths, tiling
// patterns, elliptic arcs, and text in a font made of the screen's own 8 x 8
// glyphs, which PDF readers can search and copy. The page has the adapter's
// 4:3 shape, as the window shows it: 480 x 360 points for a screen 640 pixels
// across.
//
// LUMAPLOT_SNAPSHOTS_FORMAT=pdf makes a headless run write DIR/0001.pdf, ...
// at each wait for a key, as with PNG snapshots.
#pragma once

#include <string>

namespace lumaplot {

// Writes the screen to path (created or replaced). False, with the reason in
// *error when error is given, before graphics mode is on, while drawing is
// not recorded (SetRecording, platform/recording.h) or when the file cannot be
// written. Reports nothing through NewError and waits for no key.
bool SaveScreenPdf(const std::string& path, std::string* error = nullptr);

// The PDF document of the current screen; empty before graphics mode is on and
// while drawing is not recorded.
std::string ScreenPdf();

}  // namespace lumaplot
