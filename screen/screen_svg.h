// The screen as an SVG picture, drawn from the device's record of what made
// it (platform/recording.h): lines and fills as paths, the fill patterns as
// patterns, circles and pie slices as elliptic arcs, text as text (a
// monospace font filling the 8-pixel cells, so titles and labels can be
// searched and copied), colours from the current palette. The picture has the
// adapter's 4:3 shape, as the window shows it.
//
// LUMAPLOT_SNAPSHOTS_FORMAT=svg makes a headless run write DIR/0001.svg, ...
// at each wait for a key, as with PNG snapshots.
#pragma once

#include <string>

namespace lumaplot {

// Writes the screen to path (created or replaced). False, with the reason in
// *error when error is given, before graphics mode is on, while drawing is
// not recorded (SetRecording, platform/recording.h) or when the file cannot be
// written. Reports nothing through NewError and waits for no key.
bool SaveScreenSvg(const std::string& path, std::string* error = nullptr);

// The SVG document of the current screen; empty before graphics mode is on and
// while drawing is not recorded.
std::string ScreenSvg();

}  // namespace lumaplot
