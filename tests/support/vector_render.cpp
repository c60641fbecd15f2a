/*
 * Turns SVG and PDF files into pixels with outside programs and counts where the result differs
 * from an expected picture. The render functions find the tool on PATH, run it in a child process,
 * read back the scratch PNG it wrote and delete it. CompareOutside then compares two such images
 * while skipping given rectangles, which TextCells takes from a recording and SvgTexts from the
 * SVG itself. Both use inclusive pixel edges, as the skipping loop expects.
 */
#include "support/vector_render.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "support/child_process.h"
#include "support/png_reader.h"

namespace lumaplot::testing {
namespace {

namespace fs = std::filesystem;

// The process id keeps test programs that run at the same time apart. Within one process the names
// repeat, so renderings must follow one another.
std::string Scratch(const std::string& name) {
  return (fs::temp_directory_path() / ("lumaplot-render-" + std::to_string(getpid()) + "-" + name))
      .string();
}

}  // namespace

std::string FindTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty entry in PATH means the current directory.
    const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

ToolOutput RunTool(const std::string& tool, const std::vector<std::string>& args) {
  ToolOutput out;
  const std::string path = FindTool(tool);
  if (path.empty()) {
    out.Stderr = tool + " is not installed (scripts/install-deps installs it)";
    return out;
  }
  const ChildResult r = RunProgram(path, args, {}, "", 60);
  // A tool killed at the time limit has not exited, so it fails here whatever it printed.
  out.Ok = r.Exited && r.ExitStatus == 0;
  out.Stdout = r.Stdout;
  out.Stderr = r.Stderr;
  return out;
}

bool RenderSvg(const std::string& svgPath, int width, int height, RgbImage* out, std::string* why,
               int scale) {
  // Crisp edges for the whole picture: the pictures themselves are smooth.
  std::string svg = ReadFile(svgPath);
  const std::size_t at = svg.find("<svg ");
  if (at == std::string::npos) {
    *why = svgPath + " has no <svg> element";
    return false;
  }
  // The offset 5 is the length of "<svg ", so the attribute lands right after the space. Child
  // elements inherit it from the root unless they set their own.
  if (scale == 1) svg.insert(at + 5, "shape-rendering=\"crispEdges\" ");
  const std::string crisp = Scratch("crisp.svg"), png = Scratch("svg.png");
  std::ofstream(crisp, std::ios::binary) << svg;
  const ToolOutput r = RunTool("rsvg-convert", {"-w", std::to_string(width * scale), "-h",
                                                std::to_string(height * scale), "-o", png, crisp});
  // Removed before the result is checked, so a failed run doesn't leave it behind.
  fs::remove(crisp);
  if (!r.Ok) {
    *why = "rsvg-convert failed: " + r.Stderr;
    return false;
  }
  const bool read = ReadPng(png, *out, why);
  fs::remove(png);
  return read;
}

bool RenderPdf(const std::string& pdfPath, int width, int height, RgbImage* out, std::string* why,
               int scale) {
  // A name without an ending: pdftocairo adds ".png" itself, and -singlefile keeps it from adding
  // a page number.
  const std::string root = Scratch("pdf");
  std::vector<std::string> args = {"-png",        "-singlefile",
                                   "-scale-to-x", std::to_string(width * scale),
                                   "-scale-to-y", std::to_string(height * scale)};
  if (scale == 1) args.insert(args.end(), {"-antialias", "none"});
  args.insert(args.end(), {pdfPath, root});
  const ToolOutput r = RunTool("pdftocairo", args);
  if (!r.Ok) {
    *why = "pdftocairo failed: " + r.Stderr;
    return false;
  }
  const bool read = ReadPng(root + ".png", *out, why);
  fs::remove(root + ".png");
  // Checked only after a successful read, because otherwise the size in `out` may not belong to
  // this picture.
  if (read && (out->Width != width * scale || out->Height != height * scale)) {
    *why = "pdftocairo made a " + std::to_string(out->Width) + "x" + std::to_string(out->Height) +
           " picture";
    return false;
  }
  return read;
}

std::vector<PixelRect> TextCells(const Recording& rec) {
  std::vector<PixelRect> cells;
  for (const RecordedOp& op : rec.Ops) {
    if (op.Kind != RecordKind::Text) continue;
    const std::int64_t cell = 8 * op.TextSize;
    // The edges are inclusive, hence the -1. Three characters of size 2 at Cx 10 have cells of 16
    // and span columns 10 to 57.
    cells.push_back({op.Cx, op.Cy, op.Cx + cell * op.Count - 1, op.Cy + cell - 1});
  }
  return cells;
}

// A file that can't be opened gives an empty string, which RenderSvg then reports as having no
// <svg> element.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<SvgText> SvgTexts(const std::string& svg) {
  // <text transform="matrix(s 0 0 1 left baseline)" font-size=".."
  // textLength=".." ...>text</text>: the cell 8/9.2 of the font size, its
  // baseline 7/8 down the cell, the text s * textLength wide.
  static const std::regex element(
      "<text transform=\"matrix\\(([0-9.]+) 0 0 1 ([-0-9.]+) ([-0-9.]+)\\)\" "
      "font-size=\"([0-9.]+)\" textLength=\"([0-9.]+)\"[^>]*>([^<]*)</text>");
  std::vector<SvgText> texts;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    // Rounding brings back the whole cell size: a font size of 18.4 gives 16. With the baseline at
    // 114, the top is then 114 - 14 = 100 and the last row 115.
    const double cell = std::round(std::stod(m[4]) * 8 / 9.2);
    const double left = std::stod(m[2]), top = std::stod(m[3]) - cell * 7 / 8;
    const double width = std::stod(m[1]) * std::stod(m[5]);
    SvgText t;
    t.Cells = {std::llround(left), std::llround(top), std::llround(left + width) - 1,
               std::llround(top + cell) - 1};
    std::string text = m[6];
    // "&amp;" comes last, so that "&amp;lt;" ends as the text "&lt;" and isn't resolved a second
    // time to "<".
    for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
      for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
        text.replace(at, std::strlen(entity), c);
    }
    t.Text = text;
    texts.push_back(t);
  }
  return texts;
}

PictureDifference CompareOutside(const RgbImage& expected, const RgbImage& rendered,
                                 const std::vector<PixelRect>& excluded,
                                 const std::string& differences) {
  struct {
    int Width, Height;
  } fb{expected.Width, expected.Height};
  PictureDifference d;
  // A mask, so that a pixel covered by several overlapping rectangles is still left out just once.
  std::vector<bool> skip(static_cast<std::size_t>(fb.Width) * fb.Height, false);
  for (const PixelRect& r : excluded) {
    // Clamped to the picture, since a text may run past its edges.
    for (std::int64_t y = std::max<std::int64_t>(r.Y0, 0);
         y <= std::min<std::int64_t>(r.Y1, fb.Height - 1); ++y) {
      for (std::int64_t x = std::max<std::int64_t>(r.X0, 0);
           x <= std::min<std::int64_t>(r.X1, fb.Width - 1); ++x)
        skip[static_cast<std::size_t>(y * fb.Width + x)] = true;
    }
  }
  RgbImage diff;
  diff.Width = fb.Width;
  diff.Height = fb.Height;
  diff.Pixels.assign(static_cast<std::size_t>(fb.Width) * fb.Height * 3, 0);
  for (int y = 0; y < fb.Height; ++y) {
    for (int x = 0; x < fb.Width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * fb.Width + x;
      const Rgb want = expected.At(x, y);
      if (skip[i]) {
        diff.Pixels[3 * i + 2] = 96;  // blue: not compared
        continue;
      }
      ++d.Compared;
      // The size is tested before At is called, so pixels missing from a smaller rendering count
      // as differing. Anything beyond the expected size is ignored.
      const bool same = x < rendered.Width && y < rendered.Height && rendered.At(x, y) == want;
      if (!same) {
        ++d.Differing;
        diff.Pixels[3 * i] = 255;  // red: differs
      } else {
        // Half the mean of the three channels: white becomes 765 / 6 = 127, dim enough for the red
        // pixels to stand out.
        const std::uint8_t grey = static_cast<std::uint8_t>((want.R + want.G + want.B) / 6);
        diff.Pixels[3 * i] = diff.Pixels[3 * i + 1] = diff.Pixels[3 * i + 2] = grey;
      }
    }
  }
  if (!differences.empty()) WritePng(differences, diff);
  return d;
}

}  // namespace lumaplot::testing
