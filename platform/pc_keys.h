// Key codes of the PC keyboard as the keyboard buffer holds them, and the
// translations every key source shares: a character is its code page 437 code
// (1..255), an extended key its scan code * 256.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumaplot {

enum PcKey : std::uint16_t {
  PcBackspace = 8,
  PcTab = 9,
  PcEnter = 13,
  PcEsc = 27,
  PcSpace = 32,
  PcShiftTab = 0x0F00,
  PcF1 = 0x3B00,  // F1..F10 are 0x3B00..0x4400
  PcHome = 0x4700,
  PcUp = 0x4800,
  PcPgUp = 0x4900,
  PcLeft = 0x4B00,
  PcRight = 0x4D00,
  PcEnd = 0x4F00,
  PcDown = 0x5000,
  PcPgDn = 0x5100,
  PcIns = 0x5200,
  PcDel = 0x5300,
  PcF11 = 0x8500,
  PcF12 = 0x8600,
};

// F1..F12; 0 for any other n.
std::uint16_t FunctionKeyCode(int n);

// Alt with a letter (either case) or a digit; 0 for any other character.
std::uint16_t AltKeyCode(char c);

// The code page 437 code of a Unicode character; -1 when it has none (and for
// U+0000). Below 128 the two agree.
int UnicodeToCp437(char32_t c);

// Decodes one UTF-8 character at the start of bytes. Returns the number of
// bytes it takes, 0 when bytes ends inside it; an invalid byte decodes to
// U+FFFD and takes one byte.
std::size_t DecodeUtf8(std::string_view bytes, char32_t& c);

}  // namespace lumaplot
