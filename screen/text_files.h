// Graphic text files: the lines of TextBuffer from line 1 on, packed with the
// run-length scheme of the screen image files.
//
// File layout, numbers little-endian:
//   offset 0   1 byte    length of the tag, always 4
//   offset 1   4 bytes   "TEXT"
//   offset 5   2 bytes   PackedTextLength, the packed bytes that follow
//   offset 7             the packed text block
// The text block is 80 * TextLines bytes: the 81-byte records of lines 1,
// 2, ... (length byte, then 80 positions, tabs behind the line's end) as far
// as they fit, then filler. With fewer than 81 lines that is every line and
// 81 - TextLines filler bytes (43 lines: 42 records and 38 filler bytes); the
// filler is tabs, so that it packs into the last line's run of tabs.
#pragma once

#include <cstdint>
#include <string>

#include "lumaplot/platform/types.h"
#include "lumaplot/screen/text_buffer.h"

namespace lumaplot {

inline constexpr std::uint32_t TextFileHeaderSize = 7;
inline constexpr char TextTag[] = "TEXT";
inline constexpr int TextLineBytes = sizeof(TextRecord::Chars);  // block bytes per buffer line
// Text blocks of displays up to this many lines are understood; a larger one
// is a damaged file.
inline constexpr int MaxTextFileLines = 255;

struct TextFileHeader {
  Byte TagLength = 0;  // the tag as a counted string of at most 4 characters
  char Tag[4] = {};
  std::uint16_t PackedTextLength = 0;

  bool HasTextTag() const;
};

// The header of the last text file saved or read.
inline TextFileHeader TextHeader;

// Fills every line 1 .. TextLines - 1 with tabs behind its end and writes the
// text file, replacing fileName only once every byte is written (as SaveScreen
// does, through ReplaceFile). A file that cannot be written is a non-fatal
// error naming it and the system's reason; false then, and an existing file
// of that name is left as it was (unless written in place, see SaveScreen).
bool SaveText(const std::string& fileName);

// While fileName names no file: error 8 and a new prompt for the name (ESC
// gives up, InputCancelled set). Then reads the text file into TextBuffer and
// draws it over the picture with ShowText. A file without the "TEXT" tag, or
// damaged or truncated in any way, is error 9 with TextBuffer left unchanged;
// bytes after the counted text (a 1Ah end-of-file mark, padding) are ignored.
// A file saved on a display of another height fills the lines it has, as far as
// this display has lines; lines it does not have are emptied. False when
// nothing was loaded.
bool LoadText(const std::string& fileName);

}  // namespace lumaplot
