// Pictures of the screen for host programs: the current graphics screen, status
// line included, written as a PNG file of the adapter's own pixels (640 x 350 on
// EGA), in the colours of the current palette; CGA and Hercules give black and
// white. The file is a palette PNG of 16 or 2 colours.
//
// A headless run that wants every picture the library shows, without calling
// this at all, sets LUMAPLOT_SNAPSHOTS=DIR: each wait for a key then writes the
// next DIR/0001.png, DIR/0002.png, ...
#pragma once

#include <string>

namespace lumaplot {

// Writes the screen to path (created or replaced). False, with the reason in
// *error when error is given, before graphics mode is on or when the file
// cannot be written. Reports nothing through NewError and waits for no key, so
// a host may call it at any point between drawing calls.
bool SaveScreenPng(const std::string& path, std::string* error = nullptr);

}  // namespace lumaplot
