// lumaplot_font_gen <font.psf.gz> <out.cpp>
//
// Build-time generator of the adapter's 8 x 8 code page 437 font. Reads a
// gzipped PC Screen Font (version 1 or 2) with a Unicode table, looks up the
// glyph of every code page 437 character by its Unicode code point and writes
// them as `const std::uint8_t Font8x8[256][8]` (row 0 top, bit 7 leftmost).
// Characters the font has no entry for come from the nearest glyph it has, or
// from this file's own small table. Any problem with the font file stops the
// build with a message saying what is wrong.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Glyph = std::array<std::uint8_t, 8>;

// Code page 437 as Unicode code points. 0 has no glyph (drawn empty).
constexpr std::uint32_t Cp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 32
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 48
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 64
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 80
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 96
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 112
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Nearest code points to try when the font has none for the character's own.
const std::map<std::uint32_t, std::uint32_t> Nearest = {
    {0x25BA, 0x25B6},  // black right-pointing pointer: the right-pointing triangle
    {0x25C4, 0x25C0},  // black left-pointing pointer: the left-pointing triangle
};

// Glyphs drawn here, for characters the font has nothing close to.
const std::map<int, Glyph> OwnGlyphs = {
    {158, {0xF8, 0xCC, 0xCC, 0xFA, 0xC6, 0xCF, 0xC6, 0xC7}},  // peseta sign "Pt"
    {169, {0x00, 0x00, 0x00, 0xFC, 0xC0, 0xC0, 0x00, 0x00}},  // reversed not sign
    {236, {0x00, 0x00, 0x7E, 0xDB, 0xDB, 0x7E, 0x00, 0x00}},  // infinity
    {239, {0x00, 0x78, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x00}},  // intersection
    {240, {0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0x00}},  // identical to
};

// Glyphs drawn here even though the font lists the character: the 8 x 8
// console font shares one arrow glyph between an arrow and the triangle of the
// same direction (the plot markers 30 and 31 must be triangles), and draws
// most Greek letters of 224..238 as unrelated box and maths glyphs.
const std::map<int, Glyph> RedrawnGlyphs = {
    {16, {0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00}},   // pointer right
    {17, {0x02, 0x0E, 0x3E, 0xFE, 0x3E, 0x0E, 0x02, 0x00}},   // pointer left
    {30, {0x00, 0x18, 0x3C, 0x7E, 0xFF, 0xFF, 0x00, 0x00}},   // triangle up
    {31, {0x00, 0x00, 0xFF, 0xFF, 0x7E, 0x3C, 0x18, 0x00}},   // triangle down
    {224, {0x00, 0x00, 0x76, 0xDC, 0xC8, 0xDC, 0x76, 0x00}},  // alpha
    {226, {0xFE, 0xC6, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x00}},  // capital gamma
    {227, {0x00, 0xFE, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x00}},  // pi
    {228, {0xFE, 0xC6, 0x60, 0x30, 0x60, 0xC6, 0xFE, 0x00}},  // capital sigma
    {229, {0x00, 0x00, 0x7E, 0xD8, 0xD8, 0xD8, 0x70, 0x00}},  // sigma
    {231, {0x00, 0x76, 0xDC, 0x18, 0x18, 0x18, 0x18, 0x00}},  // tau
    {232, {0x7E, 0x18, 0x3C, 0x66, 0x66, 0x3C, 0x18, 0x7E}},  // capital phi
    {233, {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0x6C, 0x38, 0x00}},  // capital theta
    {234, {0x38, 0x6C, 0xC6, 0xC6, 0x6C, 0x6C, 0xEE, 0x00}},  // capital omega
    {235, {0x1C, 0x30, 0x18, 0x7C, 0xCC, 0xCC, 0x78, 0x00}},  // delta
    {237, {0x06, 0x0C, 0x7E, 0xDB, 0xDB, 0x7E, 0x60, 0xC0}},  // phi
    {238, {0x38, 0x60, 0xC0, 0xF8, 0xC0, 0x60, 0x38, 0x00}},  // epsilon
};

[[noreturn]] void Fail(const std::string& message) { throw std::runtime_error(message); }

std::vector<std::uint8_t> ReadGzip(const char* path) {
  gzFile f = gzopen(path, "rb");
  if (f == nullptr) Fail(std::string("cannot open the font file ") + path);
  std::vector<std::uint8_t> data;
  std::uint8_t chunk[4096];
  for (;;) {
    const int n = gzread(f, chunk, sizeof chunk);
    if (n < 0) {
      int code = 0;
      const std::string why = gzerror(f, &code);
      gzclose(f);
      Fail(std::string("cannot read ") + path + ": " + why);
    }
    if (n == 0) break;
    data.insert(data.end(), chunk, chunk + n);
  }
  gzclose(f);
  return data;
}

struct Font {
  std::vector<Glyph> Glyphs;
  std::map<std::uint32_t, std::size_t> ByCodePoint;  // first glyph of each code point
};

std::uint32_t Little32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (std::uint32_t{d[at + 3]} << 24);
}

void ReadGlyphs(const std::vector<std::uint8_t>& d, std::size_t at, std::size_t count,
                std::size_t bytesPerGlyph, Font* font) {
  if (bytesPerGlyph != 8) Fail("the font's glyphs are not 8 x 8 pixels");
  if (at + count * bytesPerGlyph > d.size()) Fail("the font file ends inside its glyphs");
  font->Glyphs.resize(count);
  for (std::size_t g = 0; g < count; ++g) {
    std::memcpy(font->Glyphs[g].data(), d.data() + at + g * 8, 8);
  }
}

void Note(Font* font, std::uint32_t cp, std::size_t glyph) { font->ByCodePoint.emplace(cp, glyph); }

// PSF1: 16-bit code points per glyph, 0xFFFE starts sequences, 0xFFFF ends the glyph.
Font ReadPsf1(const std::vector<std::uint8_t>& d) {
  constexpr int Mode512 = 0x01, ModeHasTable = 0x02, ModeSeq = 0x04;
  if (d.size() < 4) Fail("the font file is too short for a PSF header");
  const int mode = d[2], height = d[3];
  if (height != 8) Fail("the font is " + std::to_string(height) + " pixels high, not 8");
  if (!(mode & (ModeHasTable | ModeSeq))) Fail("the font has no Unicode table");
  Font font;
  const std::size_t count = (mode & Mode512) ? 512 : 256;
  ReadGlyphs(d, 4, count, 8, &font);
  std::size_t at = 4 + count * 8, glyph = 0;
  bool inSequence = false;
  while (glyph < count) {
    if (at + 2 > d.size()) Fail("the font's Unicode table is cut short");
    const std::uint32_t v = d[at] | (d[at + 1] << 8);
    at += 2;
    if (v == 0xFFFF) {
      ++glyph;
      inSequence = false;
    } else if (v == 0xFFFE) {
      inSequence = true;
    } else if (!inSequence) {
      Note(&font, v, glyph);
    }
  }
  return font;
}

// PSF2: UTF-8 code points per glyph, 0xFE starts sequences, 0xFF ends the glyph.
Font ReadPsf2(const std::vector<std::uint8_t>& d) {
  constexpr std::uint32_t FlagHasTable = 0x01;
  if (d.size() < 32) Fail("the font file is too short for a PSF2 header");
  const std::uint32_t headerSize = Little32(d, 8), flags = Little32(d, 12);
  const std::uint32_t count = Little32(d, 16), bytesPerGlyph = Little32(d, 20);
  const std::uint32_t height = Little32(d, 24), width = Little32(d, 28);
  if (width != 8 || height != 8) {
    Fail("the font is " + std::to_string(width) + " x " + std::to_string(height) + ", not 8 x 8");
  }
  if (!(flags & FlagHasTable)) Fail("the font has no Unicode table");
  if (count == 0 || count > 65536) Fail("the font's glyph count is not believable");
  Font font;
  ReadGlyphs(d, headerSize, count, bytesPerGlyph, &font);
  std::size_t at = headerSize + std::size_t{count} * bytesPerGlyph, glyph = 0;
  bool inSequence = false;
  while (glyph < count) {
    if (at >= d.size()) Fail("the font's Unicode table is cut short");
    const std::uint8_t b = d[at];
    if (b == 0xFF) {
      ++glyph;
      inSequence = false;
      ++at;
      continue;
    }
    if (b == 0xFE) {
      inSequence = true;
      ++at;
      continue;
    }
    const int length = b < 0x80           ? 1
                       : (b >> 5) == 0x6  ? 2
                       : (b >> 4) == 0xE  ? 3
                       : (b >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || at + length > d.size()) Fail("the font's Unicode table has bad UTF-8");
    std::uint32_t cp = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      if ((d[at + k] & 0xC0) != 0x80) Fail("the font's Unicode table has bad UTF-8");
      cp = (cp << 6) | (d[at + k] & 0x3F);
    }
    at += length;
    if (!inSequence) Note(&font, cp, glyph);
  }
  return font;
}

Font ReadFont(const char* path) {
  const std::vector<std::uint8_t> d = ReadGzip(path);
  if (d.size() >= 2 && d[0] == 0x36 && d[1] == 0x04) return ReadPsf1(d);
  if (d.size() >= 4 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86)
    return ReadPsf2(d);
  Fail(std::string(path) + " is not a PC Screen Font (no PSF1 or PSF2 magic)");
}

std::optional<Glyph> FindGlyph(const Font& font, std::uint32_t cp) {
  auto it = font.ByCodePoint.find(cp);
  if (it != font.ByCodePoint.end()) return font.Glyphs[it->second];
  return std::nullopt;
}

std::vector<Glyph> Cp437Glyphs(const Font& font) {
  std::vector<Glyph> out(256, Glyph{});
  std::string missing;
  for (int c = 1; c < 256; ++c) {
    auto redrawn = RedrawnGlyphs.find(c);
    std::optional<Glyph> g = redrawn != RedrawnGlyphs.end() ? std::optional<Glyph>(redrawn->second)
                                                            : FindGlyph(font, Cp437[c]);
    if (!g) {
      auto near = Nearest.find(Cp437[c]);
      if (near != Nearest.end()) g = FindGlyph(font, near->second);
    }
    if (!g) {
      auto own = OwnGlyphs.find(c);
      if (own != OwnGlyphs.end()) g = own->second;
    }
    if (!g) {
      char buf[32];
      std::snprintf(buf, sizeof buf, " %d (U+%04X)", c, static_cast<unsigned>(Cp437[c]));
      missing += buf;
      continue;
    }
    out[static_cast<std::size_t>(c)] = *g;
  }
  if (!missing.empty()) Fail("the font has no glyph for code page 437 characters" + missing);
  return out;
}

void WriteSource(const std::vector<Glyph>& glyphs, const char* fontPath, const char* outPath) {
  const std::string tmp = std::string(outPath) + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "w");
  if (f == nullptr) Fail(std::string("cannot write ") + tmp);
  std::fprintf(f, "// Generated by lumaplot_font_gen from %s. Do not edit.\n", fontPath);
  std::fprintf(f, "#include \"lumaplot/platform/font.h\"\n\nnamespace lumaplot {\n\n");
  std::fprintf(f, "const std::uint8_t Font8x8[256][8] = {\n");
  for (int c = 0; c < 256; ++c) {
    std::fprintf(f, "    {");
    for (int r = 0; r < 8; ++r) std::fprintf(f, "0x%02X%s", glyphs[c][r], r < 7 ? ", " : "");
    std::fprintf(f, "},   // %d\n", c);
  }
  std::fprintf(f, "};\n\nconst std::uint32_t Cp437Unicode[256] = {\n");
  for (int c = 0; c < 256; c += 8) {
    std::fprintf(f, "    ");
    for (int k = 0; k < 8; ++k) std::fprintf(f, "0x%04X,%s", Cp437[c + k], k < 7 ? " " : "\n");
  }
  std::fprintf(f, "};\n\n}  // namespace lumaplot\n");
  const bool ok = std::fflush(f) == 0 && !std::ferror(f);
  std::fclose(f);
  if (!ok || std::rename(tmp.c_str(), outPath) != 0) {
    std::remove(tmp.c_str());
    Fail(std::string("cannot write ") + outPath);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lumaplot_font_gen <font.psf.gz> <out.cpp>\n");
    return 2;
  }
  try {
    const Font font = ReadFont(argv[1]);
    WriteSource(Cp437Glyphs(font), argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumaplot_font_gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
