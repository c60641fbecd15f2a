// The adapter table, the adapter memory as the displays read it, and the EGA
// colour values turned into RGB.
#include "lumaplot/platform/framebuffer.h"

#include <strings.h>

#include <array>

#include "lumaplot/platform/device_state.h"
#include "lumaplot/platform/environment.h"

namespace lumaplot {
namespace {

constexpr std::array<AdapterInfo, 4> Adapters = {{
    {"ega", EGA, EGAHi, 640, 350, 16},
    {"vga", VGA, VGAHi, 640, 480, 16},
    {"cga", CGA, CGAHi, 640, 200, 2},
    {"hercules", HercMono, HercMonoHi, 720, 348, 2},
}};

// An EGA colour value's two bits of one primary (bit of 2/3, bit of 1/3) as 0..255.
std::uint8_t Primary(std::uint8_t value, int highBit, int lowBit) {
  const int level = ((value >> highBit) & 1) * 2 + ((value >> lowBit) & 1);
  return static_cast<std::uint8_t>(level * 0x55);
}

}  // namespace

std::span<const AdapterInfo> AdapterTable() { return Adapters; }

const AdapterInfo* FindAdapter(const std::string& name) {
  for (const AdapterInfo& a : Adapters) {
    if (strcasecmp(a.Name, name.c_str()) == 0) return &a;
  }
  return nullptr;
}

const AdapterInfo& SelectedAdapter() { return *FindAdapter(AdapterSetting()); }

const Framebuffer& Screen() { return device::Graph.Fb; }

Rgb EgaColorToRgb(std::uint8_t value) {
  // rgbRGB: bits 2, 1, 0 are red, green, blue at 2/3; bits 5, 4, 3 the same at 1/3.
  return Rgb{Primary(value, 2, 5), Primary(value, 1, 4), Primary(value, 0, 3)};
}

Rgb IndexToRgb(const Framebuffer& fb, std::uint8_t index) {
  if (fb.MaxColor < 15) {
    return index == 0 ? Rgb{0, 0, 0} : Rgb{0xFF, 0xFF, 0xFF};
  }
  return EgaColorToRgb(fb.Palette[index & 15]);
}

}  // namespace lumaplot
