// The generated code page 437 font: the marker characters, letters and the
// characters the console font has no glyph of its own for; and the
// generator's handling of missing and malformed font files.
#include "lumaplot/platform/font.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "support/child_process.h"
#include "support/framebuffer_compare.h"

namespace lumaplot {
namespace {

// Draws one glyph as 8 lines of 8 characters, each ending in a newline, so row r starts at offset
// r * 9. Bit 7 of a row byte is the leftmost pixel: shifting left by b brings column b under the
// 0x80 mask. For example 0x6C, binary 01101100, becomes ".##.##..". Art() brings the expected
// pictures into exactly this form, so the two can be compared as plain strings.
std::string GlyphArt(unsigned char c) {
  std::string out;
  for (int r = 0; r < 8; ++r) {
    for (int b = 0; b < 8; ++b) out += (Font8x8[c][r] << b) & 0x80 ? '#' : '.';
    out += '\n';
  }
  return out;
}

// Art without its indentation: 8 lines of 8.
std::string Art(const std::string& text) {
  // The raw strings open with a line break and are indented to suit the source. Lines that are
  // empty or hold only spaces are dropped, which removes that first one. A blank glyph row is
  // written in dots, so it survives and still counts as a row. The last line has no newline of its
  // own; every kept line is given one here.
  std::istringstream in(text);
  std::string line, out;
  while (std::getline(in, line)) {
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    out += line.substr(first) + '\n';
  }
  return out;
}

// Counts the lit pixels of the rows firstRow to lastRow, both included.
int SetPixels(unsigned char c, int firstRow, int lastRow) {
  int n = 0;
  for (int r = firstRow; r <= lastRow; ++r) n += __builtin_popcount(Font8x8[c][r]);
  return n;
}

// Art is the expected picture in '#' and '.', indented as you like. What appears in the failure
// message and, up to its first comma, in the test's name.
struct GlyphCase {
  int Code;
  const char* What;
  const char* Art;
};

class GlyphTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphTest, ComesOutAsTheIntendedGlyph) {
  EXPECT_EQ(GlyphArt(static_cast<unsigned char>(GetParam().Code)), Art(GetParam().Art))
      << GetParam().What;
}

// Each picture must spell out all 8 rows and all 8 columns, trailing dots included, because the
// comparison is exact. Many of these glyphs leave the last column empty as the gap to the next
// character, but the up and down triangles use the full width.
INSTANTIATE_TEST_SUITE_P(Characters, GlyphTest,
                         ::testing::Values(
                             // The plot markers.
                             GlyphCase{3, "heart", R"(
            .##.##..
            #######.
            #######.
            #######.
            .#####..
            ..###...
            ...#....
            ........)"},
                             GlyphCase{4, "diamond", R"(
            ...#....
            ..###...
            .#####..
            #######.
            .#####..
            ..###...
            ...#....
            ........)"},
                             GlyphCase{7, "bullet", R"(
            ........
            ........
            ...##...
            ..####..
            ..####..
            ...##...
            ........
            ........)"},
                             GlyphCase{30, "triangle pointing up", R"(
            ........
            ...##...
            ..####..
            .######.
            ########
            ########
            ........
            ........)"},
                             GlyphCase{31, "triangle pointing down", R"(
            ........
            ........
            ########
            ########
            .######.
            ..####..
            ...##...
            ........)"},
                             GlyphCase{254, "small square", R"(
            ........
            ........
            ..####..
            ..####..
            ..####..
            ..####..
            ........
            ........)"},
                             GlyphCase{'A', "capital A", R"(
            ..###...
            .##.##..
            ##...##.
            #######.
            ##...##.
            ##...##.
            ##...##.
            ........)"},
                             GlyphCase{'g', "small g, with its descender", R"(
            ........
            ........
            .###.##.
            ##..##..
            ##..##..
            .#####..
            ....##..
            #####...)"},
                             // Characters the console font has no entry for.
                             GlyphCase{16, "pointer right", R"(
            #.......
            ###.....
            #####...
            #######.
            #####...
            ###.....
            #.......
            ........)"},
                             GlyphCase{17, "pointer left", R"(
            ......#.
            ....###.
            ..#####.
            #######.
            ..#####.
            ....###.
            ......#.
            ........)"},
                             GlyphCase{158, "peseta sign", R"(
            #####...
            ##..##..
            ##..##..
            #####.#.
            ##...##.
            ##..####
            ##...##.
            ##...###)"},
                             GlyphCase{169, "reversed not sign", R"(
            ........
            ........
            ........
            ######..
            ##......
            ##......
            ........
            ........)"},
                             GlyphCase{236, "infinity", R"(
            ........
            ........
            .######.
            ##.##.##
            ##.##.##
            .######.
            ........
            ........)"},
                             GlyphCase{239, "intersection", R"(
            ........
            .####...
            ##..##..
            ##..##..
            ##..##..
            ##..##..
            ##..##..
            ........)"},
                             GlyphCase{240, "identical to", R"(
            ........
            #######.
            ........
            #######.
            ........
            #######.
            ........
            ........)"}),
                         testing::NamedBy([](const GlyphCase& c) {
                           const std::string what = c.What;
                           // The code number keeps the names distinct even if two descriptions
                           // were alike. Without a comma, find() gives npos and substr() keeps the
                           // whole text; "small g, with its descender" is cut to "103 small g".
                           return std::to_string(c.Code) + " " + what.substr(0, what.find(','));
                         }));

TEST(FontTest, TrianglesPointTheirWayAndDifferFromTheArrows) {
  // The two halves are rows 0 to 3 and 4 to 7. For character 30 that is 0 + 8 + 8 = 16 pixels
  // counted below, with its two empty rows adding nothing, against 2 + 4 + 6 = 12 above. Character
  // 31 is the same picture upside down, so its counts are swapped.
  EXPECT_GT(SetPixels(30, 4, 7), SetPixels(30, 0, 3));  // wide at the bottom: points up
  EXPECT_GT(SetPixels(31, 0, 3), SetPixels(31, 4, 7));  // wide at the top: points down
  // Each triangle is paired with the arrow that points the same way, the glyph a font would most
  // plausibly confuse it with.
  for (auto [triangle, arrow] : std::map<int, int>{{30, 24}, {31, 25}, {16, 26}, {17, 27}}) {
    EXPECT_NE(GlyphArt(static_cast<unsigned char>(triangle)),
              GlyphArt(static_cast<unsigned char>(arrow)))
        << triangle;
  }
  // The heart is symmetric about its middle column.
  for (int r = 0; r < 8; ++r) {
    // Only the first 7 columns are taken, since the eighth is the gap between characters and has
    // no partner. The middle is then column 3, and ".##.##." reads the same both ways. The step of
    // 9 is 8 pixels plus the newline.
    const std::string row = GlyphArt(3).substr(static_cast<std::size_t>(r) * 9, 7);
    EXPECT_EQ(row, std::string(row.rbegin(), row.rend())) << r;
  }
}

TEST(FontTest, EveryCharacterTheTextEditorTypesHasItsOwnVisibleGlyph) {
  // Maps each picture to the first character that had it, so that a clash can name both
  // characters.
  std::map<std::string, int> seen;
  // 32 and 255 lie just outside this range because they are meant to be blank; the loop at the end
  // checks them.
  for (int c = 33; c <= 254; ++c) {
    if (c >= 176 && c <= 223) continue;  // box drawing: the console font draws double lines single
    const std::string art = GlyphArt(static_cast<unsigned char>(c));
    // Character 0 serves as the blank picture here. That is sound only because the last loop
    // verifies that all its rows are zero.
    EXPECT_NE(art, GlyphArt(0)) << "character " << c << " is blank";
    // When the picture is already present, emplace() inserts nothing and returns the earlier
    // entry, so it->second is the character seen first.
    auto [it, fresh] = seen.emplace(art, c);
    EXPECT_TRUE(fresh) << "characters " << it->second << " and " << c << " look the same";
  }
  for (int blank : {0, 32, 255}) {
    for (int r = 0; r < 8; ++r) EXPECT_EQ(Font8x8[blank][r], 0) << blank;
  }
}

// For a person to look at: the 16 x 16 character set, 4 times enlarged, in
// MismatchDirectory()/charset.png. Run with --gtest_also_run_disabled_tests.
TEST(FontTest, DISABLED_WriteCharacterSetPicture) {
  Framebuffer fb;
  // Every character gets a cell of 10 x 10 pixels: the 8 x 8 glyph and a margin of one pixel on
  // each side. Sixteen cells make 160 pixels each way.
  fb.Width = fb.Height = 16 * 10;
  fb.Palette[15] = 63;  // white
  fb.Pixels.assign(static_cast<std::size_t>(fb.Width) * fb.Height, 0);
  for (int c = 0; c < 256; ++c) {
    for (int r = 0; r < 8; ++r) {
      for (int b = 0; b < 8; ++b) {
        // The column is c % 16 and the row c / 16. Character 65 is in column 1 of row 4, so its
        // glyph covers x 11 to 18 and y 41 to 48.
        const std::size_t x = static_cast<std::size_t>(c % 16 * 10 + 1 + b);
        const std::size_t y = static_cast<std::size_t>(c / 16 * 10 + 1 + r);
        if ((Font8x8[c][r] << b) & 0x80) fb.Pixels[y * static_cast<std::size_t>(fb.Width) + x] = 15;
      }
    }
  }
  std::string error;
  const std::string path = testing::MismatchDirectory() + "/charset.png";
  ASSERT_TRUE(testing::WriteFramebufferPng(fb, path, 4, &error)) << error;
  std::printf("wrote %s\n", path.c_str());
}

// [SECTION] The generator

std::string GeneratorPath() {
  // The generator is looked up relative to the running test program, one directory above the one
  // that holds it, so the working directory does not matter. Moving either program in the build
  // tree means changing this path.
  char self[PATH_MAX] = {};
  // readlink() does not end its result with a zero, so the string is built from the returned
  // length. A failed call leaves the directory empty.
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : "";
  dir = dir.substr(0, dir.rfind('/'));
  return dir + "/../lumaplot_font_gen";
}

// The process id keeps test programs running at the same time apart. Within one process the names
// must differ, or two files would share a path.
std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "font_gen_" + std::to_string(::getpid()) + "_" + name;
}

// A file of the test's, removed when the test is done with it, however it ends.
struct ScratchFile {
  std::string Path;
  // The result is ignored on purpose: the file may never have been made, as with the missing font
  // and the output of a failed run.
  ~ScratchFile() { std::remove(Path.c_str()); }
};

// Writes the bytes gzip-compressed and returns the path, which the caller must remove. The check
// on gzopen() is an EXPECT because an ASSERT can only be used in a function returning void.
std::string WriteGz(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string path = TempPath(name);
  gzFile f = gzopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  if (!bytes.empty()) gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(f);
  return path;
}

// A PSF1 font of 256 blank 8 x height glyphs, with or without a Unicode table
// that gives glyph g the code point g (so it lacks most of code page 437).
std::vector<std::uint8_t> Psf1(int height, bool table, std::size_t cut = 0) {
  // The header is 4 bytes: two magic bytes, the mode, whose bit 0x02 announces a Unicode table,
  // and the glyph height.
  std::vector<std::uint8_t> d = {0x36, 0x04, static_cast<std::uint8_t>(table ? 0x02 : 0x00),
                                 static_cast<std::uint8_t>(height)};
  d.resize(d.size() + 256u * static_cast<std::size_t>(height), 0);
  if (table) {
    for (int g = 0; g < 256; ++g) {
      // One table entry is 4 bytes: the code point, low byte first, and the 0xFFFF that ends the
      // glyph's list.
      d.insert(d.end(), {static_cast<std::uint8_t>(g), 0, 0xFF, 0xFF});
    }
  }
  // A cut of 0 means the whole file. Any other value must be below the full size, because resize()
  // would otherwise pad with zeros instead of cutting.
  if (cut != 0) d.resize(cut);
  return d;
}

struct GeneratorCase {
  const char* Name;
  std::vector<std::uint8_t> Bytes;  // empty: no file at all
  const char* Message;
};

class FontGeneratorTest : public ::testing::TestWithParam<GeneratorCase> {};

TEST_P(FontGeneratorTest, FailsLoudlyOnABadFontFile) {
  const GeneratorCase& c = GetParam();
  // An empty Bytes makes a path that no file is written to, which is how the missing font is
  // tested.
  const ScratchFile font{c.Bytes.empty() ? TempPath("missing.psf.gz") : WriteGz(c.Name, c.Bytes)};
  const ScratchFile out{TempPath(std::string(c.Name) + ".cpp")};
  const auto r = testing::RunProgram(GeneratorPath(), {font.Path, out.Path});
  // A generator that could not be started or was killed must not pass for one that refused the
  // font.
  ASSERT_TRUE(r.Exited) << "generator " << GeneratorPath() << " did not run";
  EXPECT_NE(r.ExitStatus, 0);
  EXPECT_NE(r.Stderr.find(c.Message), std::string::npos) << r.Stderr;
  // This has to run before the end of the test, where the destructor of out would remove any file
  // left behind.
  EXPECT_FALSE(std::ifstream(out.Path).good()) << "no output for a bad font";
}

// With 8 pixel rows the glyphs take 4 + 2048 bytes and the table 1024 more. A cut at 1000
// therefore falls inside the glyphs, and one at 4 + 2048 + 100 after 25 table entries. The last
// font is complete and well formed, but its code points stop at 255, so characters such as the
// heart have no glyph.
INSTANTIATE_TEST_SUITE_P(
    Files, FontGeneratorTest,
    ::testing::Values(
        GeneratorCase{"missing", {}, "cannot open the font file"},
        GeneratorCase{"not_psf", {'h', 'e', 'l', 'l', 'o'}, "not a PC Screen Font"},
        GeneratorCase{"tall", Psf1(16, true), "16 pixels high, not 8"},
        GeneratorCase{"no_table", Psf1(8, false), "no Unicode table"},
        GeneratorCase{"cut_glyphs", Psf1(8, true, 1000), "ends inside its glyphs"},
        GeneratorCase{"cut_table", Psf1(8, true, 4 + 2048 + 100), "Unicode table is cut short"},
        GeneratorCase{"few_code_points", Psf1(8, true), "no glyph for code page 437 characters"}),
    testing::NamedBy([](const auto& c) { return c.Name; }));

TEST(FontGeneratorRunTest, WritesTheTableFromTheConsoleFont) {
  const ScratchFile out{TempPath("good.cpp")};
  // This needs the console font installed at this path; without it the generator fails and so does
  // the test.
  const auto r =
      testing::RunProgram(GeneratorPath(), {"/usr/share/consolefonts/Uni2-VGA8.psf.gz", out.Path});
  ASSERT_TRUE(r.Exited);
  ASSERT_EQ(r.ExitStatus, 0) << r.Stderr;
  std::ifstream in(out.Path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("const std::uint8_t Font8x8[256][8] = {"), std::string::npos);
  // The heart row by row, as the library has it.
  EXPECT_NE(text.str().find("{0x6C, 0xFE, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0x00},   // 3\n"),
            std::string::npos);
}

}  // namespace
}  // namespace lumaplot
