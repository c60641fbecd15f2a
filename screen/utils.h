// String and number utilities shared by the whole library: keys with extended
// codes, fixed-width strings, comma fields, label text of reals, decimal
// exponents, file existence and a real power function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lumaplot/platform/pc_keys.h"
#include "lumaplot/platform/types.h"

namespace lumaplot {

// Key codes of GetKey: a character gives its code, an extended key its scan
// code * 256 (the keyboard buffer's own codes).
enum KeyCode : std::uint16_t {
  KeyBackspace = PcBackspace,
  KeyTab = PcTab,
  KeyEnter = PcEnter,
  KeyEsc = PcEsc,
  KeyHome = PcHome,
  KeyUp = PcUp,
  KeyPgUp = PcPgUp,
  KeyLeft = PcLeft,
  KeyRight = PcRight,
  KeyEnd = PcEnd,
  KeyDown = PcDown,
  KeyPgDn = PcPgDn,
  KeyIns = PcIns,
  KeyDel = PcDel,
  KeyAltX = 0x2D00,  // AltKeyCode('x')
};

// Magnitudes below this count as zero in Power.
inline constexpr Real PowerZero = 1e-16;

// With flush set, every key already waiting is read and thrown away first;
// then one key is awaited.
std::uint16_t GetKey(bool flush);
void WaitKey();  // GetKey(true), key not returned

// The first `limit` characters of s, all of s when it is shorter.
std::string Cut(const std::string& s, std::size_t limit = ShortStringLength);
std::string PadOrCut(const std::string& s, char fill, int len);
std::string PadRight(const std::string& s, int len);
std::string UpperStr(const std::string& s);
std::string StripBlanks(const std::string& s);  // every space and tab removed
Byte FieldCount(const std::string& s);
std::string GetField(int n, const std::string& s);
std::int16_t DecExponent(Real x);
std::string RealToText(Real x);
bool FileExists(const std::string& name);
Real Power(Real x, Real y);

}  // namespace lumaplot
