// The memory of the emulated adapter, as the displays and the tests see it.
// Drawing goes through platform/graph.h; this header is for reading the picture
// (presenting, snapshots, pixel tests) and for the adapter table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lumaplot/platform/graph.h"

namespace lumaplot {

struct Rgb {
  std::uint8_t R = 0, G = 0, B = 0;
  bool operator==(const Rgb&) const = default;
};

// One emulated display adapter (LUMAPLOT_ADAPTER).
struct AdapterInfo {
  const char* Name;   // "ega", "vga", "cga", "hercules"
  int Driver;         // GraphDriverNumber
  int Mode;           // GraphModeNumber
  int Width, Height;  // pixels
  int Colors;         // 16 or 2
};

// The emulated adapters, the default (ega) first.
std::span<const AdapterInfo> AdapterTable();
// The adapter of that name, without regard to letter case; nullptr for none.
const AdapterInfo* FindAdapter(const std::string& name);
// The adapter LUMAPLOT_ADAPTER names (AdapterSetting: ega when unset; an
// unknown name ends the run as a bad setting).
const AdapterInfo& SelectedAdapter();

struct Framebuffer {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // Width * Height colour indices, row by row
  PaletteValues Palette{};           // EGA colour values of the 16 indices
  int MaxColor = 15;
};

// The adapter's memory; empty (Width 0) before the first InitGraph.
const Framebuffer& Screen();

// EGA colour value 0..63 (bit 0 blue, 1 green, 2 red at 2/3 intensity; bits 3,
// 4, 5 the same at 1/3) as RGB.
Rgb EgaColorToRgb(std::uint8_t value);

// RGB of a colour index under the current palette (2-colour adapters: 0 black,
// anything else white).
Rgb IndexToRgb(const Framebuffer& fb, std::uint8_t index);

}  // namespace lumaplot
