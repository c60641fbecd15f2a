// String and number utilities shared by the whole library: keys with extended
// codes, fixed-width strings, comma fields, label text of reals, decimal
// exponents, file existence and a real power function.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace lumaplot {

// Key codes: a character gives its code, an extended key its scan code * 256.
enum KeyCode : std::uint16_t {
  KeyBackspace = 8,
  KeyTab = 9,
  KeyEnter = 13,
  KeyEsc = 27,
  KeyHome = 0x4700,
  KeyUp = 0x4800,
  KeyPgUp = 0x4900,
  KeyLeft = 0x4B00,
  KeyRight = 0x4D00,
  KeyEnd = 0x4F00,
  KeyDown = 0x5000,
  KeyPgDn = 0x5100,
  KeyIns = 0x5200,
  KeyDel = 0x5300,
  KeyAltX = 0x2D00,
};

// Magnitudes below this count as zero in Power.
inline constexpr Real PowerZero = 1e-16;

// With flush set, every key already waiting is read and thrown away first;
// then one key is awaited.
std::uint16_t GetKey(bool flush);
void WaitKey();   // GetKey(true), key not returned

std::string PadOrCut(const std::string& s, char fill, int len);
std::string PadRight(const std::string& s, int len);
std::string UpperStr(const std::string& s);
std::string StripBlanks(const std::string& s);     // every space and tab removed
Byte FieldCount(const std::string& s);
std::string GetField(int n, const std::string& s);
std::int16_t DecExponent(Real x);
std::string RealToText(Real x);
bool FileExists(const std::string& name);
Real Power(Real x, Real y);

}  // namespace lumaplot
