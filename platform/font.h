// The 8 x 8 font of the emulated adapter: the 256 characters of code page 437.
// Generated at build time from the console font package (platform/font_gen/).
#pragma once

#include <cstdint>

namespace lumaplot {

// Font8x8[c][r] is row r (0 = top) of character c; bit 7 is the leftmost pixel.
extern const std::uint8_t Font8x8[256][8];

// The Unicode code point of each code page 437 character (0 for character 0),
// for text that leaves the screen as text (vector pictures).
extern const std::uint32_t Cp437Unicode[256];

}  // namespace lumaplot
