#include "lumaplot/screen/screen_svg.h"

#include <cstdio>
#include <map>
#include <set>
#include <span>

#include "lumaplot/platform/recording.h"
#include "lumaplot/screen/vector_picture.h"

namespace lumaplot {
namespace {

using picture::AppendNumber;
using picture::Paint;
using picture::Path;
using picture::PathPiece;
using picture::Pi;

// The monospace fonts tried for text, and the font size and baseline that fit
// their capitals and descenders into the 8-pixel cell (7 rows above the
// baseline, 1 below, as the screen's glyphs sit). Their characters are 0.6 of
// the font size wide: stretched across to fill the cell, also where a
// renderer ignores textLength.
constexpr const char* FontFamily =
    "'DejaVu Sans Mono', 'Liberation Mono', 'Courier New', monospace";
constexpr double FontSizePerCell = 9.2 / 8;
constexpr double BaselinePerCell = 7.0 / 8;
constexpr double AdvancePerSize = 0.6;
constexpr double StretchAcross = 1 / (FontSizePerCell * AdvancePerSize);

std::string Hex(const Rgb& c) {
  // Exactly enough for "#", six digits and the closing null, as long as no channel exceeds 255.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.R, c.G, c.B);
  return buf;
}

void AppendPoint(std::string& out, double x, double y) {
  AppendNumber(out, x);
  out += ' ';
  AppendNumber(out, y);
}

std::string PathData(const PathPiece* pieces, std::size_t count) {
  std::string d;
  d.reserve(count * 16);
  for (const PathPiece& p : std::span(pieces, count)) {
    switch (p.K) {
      case PathPiece::Move:
        d += 'M';
        AppendPoint(d, p.X, p.Y);
        break;
      case PathPiece::Line:
        d += 'L';
        AppendPoint(d, p.X, p.Y);
        break;
      case PathPiece::Arc:
        // Growing angles turn anticlockwise on the screen: sweep flag 0.
        d += 'A';
        AppendPoint(d, p.Rx, p.Ry);
        d += p.T1 - p.T0 > Pi ? " 0 1 0 " : " 0 0 0 ";
        AppendPoint(d, p.X, p.Y);
        break;
      case PathPiece::Close:
        d += 'Z';
        break;
    }
  }
  return d;
}

std::string PathData(const Path& path) { return PathData(path.Pieces.data(), path.Pieces.size()); }

// Quotes stay as they are, because the result is used as element content and not inside an
// attribute.
void AppendEscaped(std::string& out, const std::string& text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
}

class SvgCanvas final : public picture::Canvas {
 public:
  explicit SvgCanvas(const Framebuffer& fb) : fb_(fb) {}

  void BeginClip(const PixelRect& clip) override {
    // Equal rectangles share one clipPath: the map gives back the id of the first use, and the
    // definition is written only then.
    const auto key = std::make_tuple(clip.X0, clip.Y0, clip.X1, clip.Y1);
    auto found = clips_.find(key);
    if (found == clips_.end()) {
      const int id = static_cast<int>(clips_.size()) + 1;
      found = clips_.emplace(key, id).first;
      // The corners are inclusive, hence the + 1: X0 = 0 and X1 = 639 give a width of 640.
      body_ += "<clipPath id=\"c" + std::to_string(id) + "\"><rect x=\"" + std::to_string(clip.X0) +
               "\" y=\"" + std::to_string(clip.Y0) + "\" width=\"" +
               std::to_string(clip.X1 - clip.X0 + 1) + "\" height=\"" +
               std::to_string(clip.Y1 - clip.Y0 + 1) + "\"/></clipPath>\n";
    }
    body_ += "<g clip-path=\"url(#c" + std::to_string(found->second) + ")\">\n";
  }

  // Closes the group that BeginClip opened; the two must be paired for the XML to stay well
  // formed.
  void EndClip() override { body_ += "</g>\n"; }

  void Fill(const Path& path, const Paint& paint) override {
    body_ += "<path d=\"" + PathData(path) + "\" fill=\"" + PaintRef(paint) + "\"/>\n";
  }

  void FillShapes(const Path& path, const Rgb& color) override {
    body_ += "<g fill=\"" + Hex(color) + "\">\n";
    picture::ForEachShape(path, [&](const PathPiece* first, std::size_t count) {
      body_ += "<path d=\"" + PathData(first, count) + "\"/>\n";
    });
    body_ += "</g>\n";
  }

  void Stroke(const Path& path, const Rgb& color, double width) override {
    body_ += "<path d=\"" + PathData(path) + "\" fill=\"none\" stroke=\"" + Hex(color) +
             "\" stroke-width=\"";
    AppendNumber(body_, width);
    body_ += "\"/>\n";
  }

  void Text(double left, double top, int size, const Rgb& color, std::string_view text) override {
    const double cell = 8.0 * size;
    body_ += "<text transform=\"matrix(";
    AppendNumber(body_, StretchAcross);
    body_ += " 0 0 1 ";
    AppendPoint(body_, left, top + cell * BaselinePerCell);
    body_ += ")\" font-size=\"";
    AppendNumber(body_, cell * FontSizePerCell);
    body_ += "\" textLength=\"";
    // The length is measured before the matrix stretches it. Ten characters at size 1 cover 80
    // pixels, so about 55.2 is written, which is ten advances of 0.6 times the font size 9.2. The
    // count comes from the original bytes, one per cell, since a character may take several bytes
    // in UTF-8.
    AppendNumber(body_, cell * static_cast<double>(text.size()) / StretchAcross);
    body_ += "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" + Hex(color) + "\">";
    AppendEscaped(body_, picture::Cp437ToUtf8(text));
    body_ += "</text>\n";
  }

  std::string Document() const {
    const picture::PageShape page = picture::PageOf(fb_, 1);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
    AppendNumber(out, page.Width);
    out += "\" height=\"";
    AppendNumber(out, page.Height);
    out += "\" viewBox=\"0 0 " + std::to_string(fb_.Width) + " " + std::to_string(fb_.Height) +
           "\" preserveAspectRatio=\"none\" font-family=\"" + FontFamily +
           "\" font-weight=\"bold\" xml:space=\"preserve\">\n";
    if (!patterns_.empty()) out += "<defs>\n" + patterns_ + "</defs>\n";
    out += body_;
    out += "</svg>\n";
    return out;
  }

 private:
  std::string PaintRef(const Paint& paint) {
    if (paint.Pattern < 0) return Hex(paint.Color);
    const std::string id = "p" + std::to_string(paint.Pattern) + Hex(paint.Color).substr(1) +
                           Hex(paint.Background).substr(1);
    if (patternIds_.insert(id).second) {
      // One 8 x 8 tile of the mask, aligned to the screen.
      Path ones;
      const std::uint8_t* rows = FillPatternMask(paint.Pattern);
      for (int r = 0; r < 8; ++r)
        picture::ForEachRowRun(rows[r], [&](int b, int e) { ones.Rect(b, r, e, r + 1); });
      patterns_ += "<pattern id=\"" + id +
                   "\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\">"
                   "<rect width=\"8\" height=\"8\" fill=\"" +
                   Hex(paint.Background) + "\"/>";
      if (!ones.Empty())
        patterns_ += "<path d=\"" + PathData(ones) + "\" fill=\"" + Hex(paint.Color) + "\"/>";
      patterns_ += "</pattern>\n";
    }
    return "url(#" + id + ")";
  }

  const Framebuffer& fb_;
  std::string body_;
  // Kept apart from the body because patterns turn up during drawing but are written ahead of it
  // in the defs element.
  std::string patterns_;
  std::set<std::string> patternIds_;
  std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>, int> clips_;
};

}  // namespace

std::string ScreenSvg() { return picture::ScreenDocument<SvgCanvas>(); }

bool SaveScreenSvg(const std::string& path, std::string* error) {
  return picture::SaveDocument(path, "SVG", ScreenSvg, error);
}

}  // namespace lumaplot
