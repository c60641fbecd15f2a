/*
 * Compares blocks of the emulated screen with ASCII art, or whole framebuffers with each other,
 * and turns a mismatch into a test failure with text and pictures. Art is parsed into colour
 * indexes, the screen is read through the bounds-checked PixelOf, and the first difference leads
 * to WriteMismatch, which saves three PNGs through WriteFramebufferPng. Pictures are built only
 * after a mismatch, so a passing comparison writes no files. The screen functions read the current
 * Screen(), so the drawing must be finished before they are called.
 */
#include "support/framebuffer_compare.h"

#include <png.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace lumaplot::testing {
namespace {

// Negative, so that it can't equal a colour index parsed from the art or read from a framebuffer.
constexpr int AnyColor = -1;

struct Art {
  int Width = 0, Height = 0;
  std::vector<int> Pixels;  // colour index or AnyColor
  std::string Problem;      // empty when the art is well formed
};

// Stops at the first bad row or character and leaves the reason in Problem; the pixels gathered so
// far are then incomplete and must not be used. Text without any rows gives a well-formed picture
// of size 0 x 0.
Art ParseArt(const std::string& text, int ink) {
  Art art;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    // Trimming both ends lets the art be indented with the test's code. Blanks inside a row are
    // kept and refused below as unknown characters.
    line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
    // The first row that isn't blank sets the width for all the others.
    if (art.Width == 0) art.Width = static_cast<int>(line.size());
    if (static_cast<int>(line.size()) != art.Width) {
      art.Problem = "art row " + std::to_string(art.Height) + " is " + std::to_string(line.size()) +
                    " wide, not " + std::to_string(art.Width);
      return art;
    }
    for (char c : line) {
      int v;
      if (c == '.')
        v = 0;
      else if (c == '#')
        v = ink;
      else if (c == '?')
        v = AnyColor;
      else if (c >= '0' && c <= '9')
        v = c - '0';
      else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
      else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
      else {
        art.Problem = std::string("art has the character '") + c + "'";
        return art;
      }
      art.Pixels.push_back(v);
    }
    ++art.Height;
  }
  return art;
}

// Zero is tested before the ink, so '.' wins when the ink is 0. The mask keeps the lookup inside
// the 16 digits: colour 17 would show as '1'.
char ArtChar(int v, int ink) {
  if (v == AnyColor) return '?';
  if (v == 0) return '.';
  if (v == ink) return '#';
  return "0123456789ABCDEF"[v & 15];
}

// Points outside the framebuffer read as colour 0, so a block that hangs over the screen's edge
// can be compared without reading past the pixels.
int PixelOf(const Framebuffer& fb, int x, int y) {
  if (x < 0 || y < 0 || x >= fb.Width || y >= fb.Height) return 0;
  return fb.Pixels[static_cast<std::size_t>(y) * fb.Width + x];
}

std::string SafeName(const std::string& name) {
  std::string out;
  for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
  return out;
}

// Actual, expected and a difference picture (colour 15 where they differ).
std::string WriteMismatch(const Framebuffer& actual, const Framebuffer& expected,
                          const std::string& name) {
  const std::string dir = MismatchDirectory();
  const std::string base = dir + "/" + SafeName(name);
  // The copy supplies the size and the palette; every pixel is overwritten below.
  Framebuffer diff = actual;
  diff.MaxColor = 15;
  for (int y = 0; y < diff.Height; ++y) {
    for (int x = 0; x < diff.Width; ++x) {
      diff.Pixels[static_cast<std::size_t>(y) * diff.Width + x] =
          PixelOf(actual, x, y) == PixelOf(expected, x, y) ? 0 : 15;
    }
  }
  // Small blocks are enlarged to be readable: one 40 pixels wide becomes 320, while one of 100 or
  // more keeps its size.
  const int scale = actual.Width < 100 ? 8 : 1;
  WriteFramebufferPng(actual, base + "_actual.png", scale);
  WriteFramebufferPng(expected, base + "_expected.png", scale);
  WriteFramebufferPng(diff, base + "_diff.png", scale);
  // One pattern in shell brace form that names all three files.
  return base + "_{actual,expected,diff}.png";
}

}  // namespace

void OpenTestScreen(const char* adapter) {
  ::setenv("LUMAPLOT_ADAPTER", adapter, 1);
  int driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  const int result = GraphResult();
  // ASSERT_EQ returns from this function only; the calling test runs on unless it checks for a
  // fatal failure itself.
  ASSERT_EQ(result, GrOk) << "InitGraph for " << adapter << ": " << GraphErrorMsg(result);
}

Framebuffer ScreenCopy() { return Screen(); }

std::string MismatchDirectory() {
  const char* env = std::getenv("LUMAPLOT_TEST_OUTPUT");
  // A variable that is set but empty counts as unset. The mkdir result is ignored because the
  // directory often exists already; only the last level of the path is created.
  std::string dir = env != nullptr && *env != '\0' ? env : "mismatches";
  ::mkdir(dir.c_str(), 0777);
  return dir;
}

// Gives one line per pixel row, in the characters ParseArt accepts, so the output can serve as
// expected art when the same ink is used.
std::string ScreenArt(int x, int y, int width, int height, int ink) {
  std::string out;
  const Framebuffer& fb = Screen();
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) out += ArtChar(PixelOf(fb, x + c, y + r), ink);
    out += '\n';
  }
  return out;
}

::testing::AssertionResult ScreenMatchesArt(int x, int y, const std::string& text,
                                            const std::string& name, int ink) {
  const Art art = ParseArt(text, ink);
  if (!art.Problem.empty()) return ::testing::AssertionFailure() << name << ": " << art.Problem;
  const Framebuffer& fb = Screen();
  for (int r = 0; r < art.Height; ++r) {
    for (int c = 0; c < art.Width; ++c) {
      const int want = art.Pixels[static_cast<std::size_t>(r) * art.Width + c];
      const int got = PixelOf(fb, x + c, y + r);
      // The scan goes row by row, so the difference reported is the topmost one, and the leftmost
      // in its row.
      if (want == AnyColor || want == got) continue;
      // Pictures of the block for the report and the PNG files.
      Framebuffer a, e;
      a.Width = e.Width = art.Width;
      a.Height = e.Height = art.Height;
      a.Palette = e.Palette = fb.Palette;
      a.MaxColor = e.MaxColor = fb.MaxColor;
      for (int rr = 0; rr < art.Height; ++rr) {
        for (int cc = 0; cc < art.Width; ++cc) {
          const int w = art.Pixels[static_cast<std::size_t>(rr) * art.Width + cc];
          const int g = PixelOf(fb, x + cc, y + rr);
          a.Pixels.push_back(static_cast<std::uint8_t>(g));
          // A '?' takes the actual colour, so the difference picture stays at 0 where any colour
          // is allowed.
          e.Pixels.push_back(static_cast<std::uint8_t>(w == AnyColor ? g : w));
        }
      }
      const std::string files = WriteMismatch(a, e, name);
      return ::testing::AssertionFailure()
             << name << ": first difference at screen (" << x + c << ", " << y + r << "): colour "
             << got << ", expected " << want << "\nactual:\n"
             << ScreenArt(x, y, art.Width, art.Height, ink) << "expected:\n"
             << text << "\npictures: " << files;
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult FramebuffersEqual(const Framebuffer& actual, const Framebuffer& expected,
                                             const std::string& name) {
  // Unequal sizes fail before any pixel is compared, and no pictures are written for them.
  if (actual.Width != expected.Width || actual.Height != expected.Height) {
    return ::testing::AssertionFailure()
           << name << ": size " << actual.Width << "x" << actual.Height << ", expected "
           << expected.Width << "x" << expected.Height;
  }
  long differing = 0;
  int fx = -1, fy = -1;
  for (int y = 0; y < actual.Height; ++y) {
    for (int x = 0; x < actual.Width; ++x) {
      if (PixelOf(actual, x, y) == PixelOf(expected, x, y)) continue;
      // Only the first difference sets the position; the later ones just raise the count.
      if (differing++ == 0) {
        fx = x;
        fy = y;
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  const std::string files = WriteMismatch(actual, expected, name);
  return ::testing::AssertionFailure()
         << name << ": " << differing << " pixels differ, the first at (" << fx << ", " << fy
         << "): colour " << PixelOf(actual, fx, fy) << ", expected " << PixelOf(expected, fx, fy)
         << "\npictures: " << files;
}

bool WriteFramebufferPng(const Framebuffer& fb, const std::string& path, int scale,
                         std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  // Checked before fopen, so a refused picture doesn't create or empty a file.
  if (fb.Width <= 0 || fb.Height <= 0 || scale < 1) return fail("empty picture");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return fail("cannot open " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, which then returns nonzero. Failures
  // in the calls below therefore end in this same cleanup.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return fail("libpng failed writing " + path);
  }
  png_init_io(png, f);
  const int w = fb.Width * scale, h = fb.Height * scale;
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Integer division repeats each pixel in both directions: at scale 8, output columns 8 to 15
      // all read source column 1.
      const Rgb c =
          IndexToRgb(fb, fb.Pixels[static_cast<std::size_t>(y / scale) * fb.Width + x / scale]);
      row[static_cast<std::size_t>(x) * 3] = c.R;
      row[static_cast<std::size_t>(x) * 3 + 1] = c.G;
      row[static_cast<std::size_t>(x) * 3 + 2] = c.B;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only at the close, so a failing fclose counts as a failed
  // write.
  return std::fclose(f) == 0 || fail("cannot close " + path);
}

}  // namespace lumaplot::testing
