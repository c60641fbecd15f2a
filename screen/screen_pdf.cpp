// A small PDF writer of our own: one page, its content stream compressed with
// zlib, the fill patterns as one drawn tile (a form) repeated over the shape
// inside its clip (PDF tiling patterns come out blurred from common renderers
// at screen scale), and a Type 3 font whose glyphs
// are the screen's 8 x 8 glyphs drawn as squares, with a ToUnicode map so
// that readers extract the text. Page space is flipped once (cm) so that the
// content is written in screen pixels, y downwards.
#include "lumaplot/screen/screen_pdf.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <vector>

#include "lumaplot/platform/font.h"
#include "lumaplot/platform/recording.h"
#include "lumaplot/screen/vector_picture.h"

namespace lumaplot {
namespace {

using picture::AppendNumber;
using picture::Paint;
using picture::Path;
using picture::PathPiece;
using picture::Pi;

constexpr double PointsPerPixelAcross = 0.75;  // 640 pixels: 480 points, 6 2/3 inches

void AppendNumbers(std::string& out, std::initializer_list<double> values) {
  for (const double v : values) {
    AppendNumber(out, v);
    out += ' ';
  }
}

std::string ColorOperands(const Rgb& c) {
  std::string out;
  AppendNumbers(out, {c.R / 255.0, c.G / 255.0, c.B / 255.0});
  return out;
}

// One elliptic arc as cubic Bezier pieces of at most a quarter turn: for a
// piece of angle d, the control points lie k = 4/3 tan(d/4) along the
// tangents E'(t) = (-rx sin t, -ry cos t) at its ends.
void AppendArc(std::string& out, const PathPiece& p) {
  const int pieces = std::max(1, static_cast<int>(std::ceil((p.T1 - p.T0) / (Pi / 2) - 1e-9)));
  const double d = (p.T1 - p.T0) / pieces;
  const double k = 4.0 / 3.0 * std::tan(d / 4);
  for (int i = 0; i < pieces; ++i) {
    const double a = p.T0 + d * i, b = a + d;
    const double ax = p.Cx + p.Rx * std::cos(a), ay = p.Cy - p.Ry * std::sin(a);
    const double bx = p.Cx + p.Rx * std::cos(b), by = p.Cy - p.Ry * std::sin(b);
    AppendNumbers(out, {ax - k * p.Rx * std::sin(a), ay - k * p.Ry * std::cos(a),
                        bx + k * p.Rx * std::sin(b), by + k * p.Ry * std::cos(b), bx, by});
    out += "c\n";
  }
}

void AppendPath(std::string& out, const PathPiece* pieces, std::size_t count) {
  for (const PathPiece& p : std::span(pieces, count)) {
    switch (p.K) {
      case PathPiece::Move:
        AppendNumbers(out, {p.X, p.Y});
        out += "m\n";
        break;
      case PathPiece::Line:
        AppendNumbers(out, {p.X, p.Y});
        out += "l\n";
        break;
      case PathPiece::Arc:
        AppendArc(out, p);
        break;
      case PathPiece::Close:
        out += "h\n";
        break;
    }
  }
}

void AppendPath(std::string& out, const Path& path) {
  AppendPath(out, path.Pieces.data(), path.Pieces.size());
}

// Runs of set bits of one 8-pixel row as rectangles "x y w 1 re", the row at y.
void AppendRowRuns(std::string& out, std::uint8_t bits, int y) {
  picture::ForEachRowRun(bits, [&](int b, int e) {
    out += std::to_string(b) + ' ' + std::to_string(y) + ' ' + std::to_string(e - b) + " 1 re\n";
  });
}

std::string LiteralString(std::string_view bytes) {
  std::string out = "(";
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c > 126) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + ")";
}

// The data in the zlib format that /FlateDecode reads; false when it cannot
// be compressed.
bool Deflate(const std::string& data, std::string* packed) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  packed->assign(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed->data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                Z_BEST_SPEED) != Z_OK) {
    return false;
  }
  packed->resize(size);
  return true;
}

// A stream object; entries go into its dictionary before the length.
std::string Stream(const std::string& data, bool compress, const std::string& entries = "") {
  std::string packed;
  if (compress && Deflate(data, &packed)) {
    return "<< " + entries + "/Length " + std::to_string(packed.size()) +
           " /Filter /FlateDecode >>\nstream\n" + packed + "\nendstream";
  }
  return "<< " + entries + "/Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

class PdfCanvas final : public picture::Canvas {
 public:
  explicit PdfCanvas(const Framebuffer& fb)
      : fb_(fb), page_(picture::PageOf(fb, PointsPerPixelAcross)) {
    // Screen pixels, y downwards, on the page; exact, as the page's whole
    // height hangs on the scale.
    char cm[96];
    std::snprintf(cm, sizeof cm, "%.10g 0 0 %.10g 0 %.10g cm\n1 j\n", page_.Width / fb.Width,
                  -page_.Height / fb.Height, page_.Height);
    content_ += cm;
  }

  void BeginClip(const PixelRect& clip) override {
    content_ += "q\n";
    AppendNumbers(content_, {static_cast<double>(clip.X0), static_cast<double>(clip.Y0),
                             static_cast<double>(clip.X1 - clip.X0 + 1),
                             static_cast<double>(clip.Y1 - clip.Y0 + 1)});
    content_ += "re W n\n";
  }

  void EndClip() override { content_ += "Q\n"; }

  void Fill(const Path& path, const Paint& paint) override {
    if (paint.Pattern < 0) {
      content_ += ColorOperands(paint.Color) + "rg\n";
      AppendPath(content_, path);
      content_ += "f\n";
      return;
    }
    // The background, then the tile's 1 bits at every multiple of 8 the shape
    // reaches, cut to the shape.
    content_ += "q\n" + ColorOperands(paint.Background) + "rg\n";
    AppendPath(content_, path);
    content_ += "W f\n" + ColorOperands(paint.Color) + "rg\n";
    const int form = TileIndex(paint.Pattern);
    const auto x0 = static_cast<long>(std::floor(std::max(path.X0, 0.0) / 8)) * 8;
    const auto y0 = static_cast<long>(std::floor(std::max(path.Y0, 0.0) / 8)) * 8;
    const auto x1 = static_cast<long>(std::min(path.X1, static_cast<double>(fb_.Width)));
    const auto y1 = static_cast<long>(std::min(path.Y1, static_cast<double>(fb_.Height)));
    for (long y = y0; y < y1; y += 8) {
      for (long x = x0; x < x1; x += 8) {
        content_ += "q 1 0 0 1 " + std::to_string(x) + ' ' + std::to_string(y) + " cm /T" +
                    std::to_string(form) + " Do Q\n";
      }
    }
    content_ += "Q\n";
  }

  void FillShapes(const Path& path, const Rgb& color) override {
    content_ += ColorOperands(color) + "rg\n";
    picture::ForEachShape(path, [&](const PathPiece* first, std::size_t count) {
      AppendPath(content_, first, count);
      content_ += "f\n";
    });
  }

  void Stroke(const Path& path, const Rgb& color, double width) override {
    content_ += ColorOperands(color) + "RG\n";
    AppendNumbers(content_, {width});
    content_ += "w\n";
    AppendPath(content_, path);
    content_ += "S\n";
  }

  void Text(double left, double top, int size, const Rgb& color, std::string_view text) override {
    for (const char c : text) used_[static_cast<unsigned char>(c)] = true;
    const double cell = 8.0 * size;
    content_ += "BT\n/F1 ";
    AppendNumbers(content_, {cell});
    content_ += "Tf\n" + ColorOperands(color) + "rg\n1 0 0 -1 ";
    AppendNumbers(content_, {left, top + cell});
    content_ += "Tm\n" + LiteralString(text) + " Tj\nET\n";
  }

  std::string Document() {
    // Objects 1..: catalog, pages, page, contents, then font and patterns.
    std::vector<std::string> objects(4);
    std::string resources;
    if (HasText()) resources += "/Font << /F1 " + std::to_string(AddFont(objects)) + " 0 R >> ";
    if (!tiles_.empty()) {
      resources += "/XObject <<";
      for (std::size_t i = 0; i < tiles_.size(); ++i) {
        objects.push_back(TileObject(tiles_[i]));
        resources += " /T" + std::to_string(i + 1) + ' ' + std::to_string(objects.size()) + " 0 R";
      }
      resources += " >> ";
    }
    objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[1] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    std::string box;
    AppendNumbers(box, {0, 0, page_.Width, page_.Height});
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [" + box +
                 "] /Contents 4 0 R /Resources << " + resources + ">> >>";
    objects[3] = Stream(content_, true);
    objects.push_back("<< /Producer (Lumaplot 3.0) >>");
    const std::size_t info = objects.size();

    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      offsets.push_back(out.size());
      out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t at : offsets) {
      char entry[24];
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", at);
      out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info " +
           std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
  }

 private:
  bool HasText() const {
    for (const bool u : used_) {
      if (u) return true;
    }
    return false;
  }

  int TileIndex(int pattern) {
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
      if (tiles_[i] == pattern) return static_cast<int>(i) + 1;
    }
    tiles_.push_back(pattern);
    return static_cast<int>(tiles_.size());
  }

  // The 1 bits of one 8 x 8 tile in screen pixels, painted in the colour of
  // whoever draws it.
  static std::string TileObject(int pattern) {
    std::string tile;
    const std::uint8_t* rows = FillPatternMask(pattern);
    for (int r = 0; r < 8; ++r) AppendRowRuns(tile, rows[r], r);
    tile += "f\n";
    return Stream(tile, false, "/Type /XObject /Subtype /Form /BBox [0 0 8 8] ");
  }

  // The Type 3 font of the characters used; returns its object number.
  int AddFont(std::vector<std::string>& objects) const {
    int first = 255, last = 0;
    std::string procs = "<<", differences, cmap;
    int mapped = 0;
    std::string cmapBlock;
    for (int c = 0; c < 256; ++c) {
      if (!used_[c]) continue;
      first = std::min(first, c);
      last = std::max(last, c);
      // Glyph space: 8 units a cell, row 0 at the top (y 7..8), origin at the
      // cell's bottom left.
      std::string glyph = "8 0 0 0 8 8 d1\n";
      for (int r = 0; r < 8; ++r) AppendRowRuns(glyph, Font8x8[c][r], 7 - r);
      glyph += "f\n";
      objects.push_back(Stream(glyph, false));
      char name[8];
      std::snprintf(name, sizeof name, "/c%02X", c);
      procs += std::string(" ") + name + ' ' + std::to_string(objects.size()) + " 0 R";
      differences += ' ' + std::to_string(c) + ' ' + name;
      std::uint32_t u = Cp437Unicode[c];
      if (u == 0) u = ' ';
      char pair[24];
      std::snprintf(pair, sizeof pair, "<%02X> <%04X>\n", c, u);
      cmapBlock += pair;
      if (++mapped % 100 == 0) {
        cmap += "100 beginbfchar\n" + cmapBlock + "endbfchar\n";
        cmapBlock.clear();
      }
    }
    if (mapped % 100 != 0)
      cmap += std::to_string(mapped % 100) + " beginbfchar\n" + cmapBlock + "endbfchar\n";
    procs += " >>";
    objects.push_back(procs);
    const std::size_t procsObject = objects.size();
    objects.push_back(
        Stream("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
               "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
               "/CMapName /Lumaplot-CP437-UCS def\n/CMapType 2 def\n"
               "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n" +
                   cmap + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n",
               true));
    const std::size_t cmapObject = objects.size();
    std::string widths;
    for (int c = first; c <= last; ++c) widths += c == first ? "8" : " 8";
    objects.push_back(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 8 8] "
        "/FontMatrix [0.125 0 0 0.125 0 0] /CharProcs " +
        std::to_string(procsObject) + " 0 R /Encoding << /Type /Encoding /Differences [" +
        differences + " ] >> /FirstChar " + std::to_string(first) + " /LastChar " +
        std::to_string(last) + " /Widths [" + widths + "] /Resources << >> /ToUnicode " +
        std::to_string(cmapObject) + " 0 R >>");
    return static_cast<int>(objects.size());
  }

  const Framebuffer& fb_;
  picture::PageShape page_;
  std::string content_;
  std::vector<int> tiles_;
  std::array<bool, 256> used_{};
};

}  // namespace

std::string ScreenPdf() { return picture::ScreenDocument<PdfCanvas>(); }

bool SaveScreenPdf(const std::string& path, std::string* error) {
  return picture::SaveDocument(path, "PDF", ScreenPdf, error);
}

}  // namespace lumaplot
