// Screen image files: the whole graphics screen saved as ten run-length packed
// strips and loaded back, on the same driver and mode only.
//
// File layout, numbers little-endian:
//   offset 0   1 byte    length of the tag, always 5
//   offset 1   5 bytes   "IMAGE"
//   offset 6   2 bytes   graphics driver in use when saved
//   offset 8   2 bytes   graphics mode in use when saved
//   offset 10  20 bytes  packed byte count of strips 1 to 10
//   offset 30            the packed strips, one after the other
// Strip k holds the screen rows (k - 1) * R .. k * R - 1, R = (GetMaxY + 1)
// div 10, over the full width, as the image block GetImage gives for them; the
// last (GetMaxY + 1) mod 10 rows are not stored.
#pragma once

#include <cstdint>
#include <string>

#include "lumaplot/platform/types.h"

namespace lumaplot {

inline constexpr int ImageStrips = 10;
inline constexpr std::uint32_t ImageFileHeaderSize = 30;
inline constexpr char ImageTag[] = "IMAGE";

struct ImageFileHeader {
  Byte TagLength = 0;  // the tag as a counted string of at most 5 characters
  char Tag[5] = {};
  std::int16_t Driver = 0;
  std::int16_t Mode = 0;
  OneBased<std::uint16_t, ImageStrips> Counts{};  // packed bytes of strips 1..10

  bool HasImageTag() const;
};

// The header of the last file saved or read.
inline ImageFileHeader ImageHeader;

// The file LoadScreen reads, set by its caller (up to 80 characters).
inline std::string ScreenFileName = "Plot.scr";

// Writes the whole screen to fileName, replacing the file only once every byte
// is written and on the disk (ReplaceFile, platform/replace_file.h, Synced: a
// symbolic link is saved through to its target). With StatusLineOn set,
// "Saving to <name>" is shown first and so is part of the saved picture. A
// file that cannot be written is a non-fatal error naming it and the system's
// reason; false then, and an existing file of that name is left as it was
// (unless its directory may not be written: then it is written in place).
bool SaveScreen(const std::string& fileName);

// Puts the screen saved in ScreenFileName back; sets Redrawable. A drawing
// routine of the plot menu (Replot after LoadScreen loads the file again). A
// missing file is fatal error 8 (callers check first). A file with the wrong
// tag, or damaged or truncated in any way, is error 9 (bytes after the tenth
// strip are not looked at: a 1Ah end-of-file mark or padding); one saved on another
// driver or mode is error 10; both non-fatal, with the screen left as it was
// (every strip is checked before the first is put on the screen).
void LoadScreen();

}  // namespace lumaplot
