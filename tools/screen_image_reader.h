// Reading a screen image file outside the plot menu: the tools turn one into a
// picture without opening a display, whatever adapter it was saved on.
//
// A file is accepted only when it is exactly what SaveScreen writes: the
// "IMAGE" tag with its length byte 5, a driver and mode of one of the four
// emulated adapters, ten counts that fit a strip, and ten strips that each
// unpack to one image block of the adapter's width and a tenth of its height.
// Bytes after the last strip are ignored, as LoadScreen ignores them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lumaplot/platform/framebuffer.h"

namespace lumaplot::tools {

// The screen the file holds: the adapter's full size, colour indices row by
// row; the rows below the tenth strip, which the file does not store, are 0.
struct SavedScreen {
  const AdapterInfo* Adapter = nullptr;
  Framebuffer Picture;  // palette: the library's EgaPalette; 2-colour adapters MaxColor 1
};

// Decodes the bytes of a screen image file. False with a sentence saying what
// is wrong (for the user, without the file's name) in *why.
bool DecodeScreenImage(const std::vector<std::uint8_t>& file, SavedScreen& screen,
                       std::string& why);

}  // namespace lumaplot::tools
