// The graphic text typed over the picture: TextLines records of 81 bytes (a
// length byte and 80 character positions), line 0 being the input line of the
// one-line editor. Created by InitGraphMode, freed by CloseGraphics.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "lumaplot/platform/types.h"

namespace lumaplot {

inline constexpr char TabChar = '\t';  // marks an empty cell inside a line

struct TextRecord {
  Byte Length;
  char Chars[ShortStringLength];

  std::string Text() const {
    return std::string(Chars, std::min<std::size_t>(Length, sizeof Chars));
  }
  void Assign(const std::string& s) {
    Length = static_cast<Byte>(std::min(s.size(), sizeof Chars));
    std::memcpy(Chars, s.data(), Length);
  }
};
static_assert(sizeof(TextRecord) == 81, "text lines are stored as 81-byte records");

inline TextRecord* TextBuffer = nullptr;  // TextLines records
inline int TextLines = 0;

}  // namespace lumaplot
