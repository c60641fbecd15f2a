#include "support/vector_render.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/child_process.h"

namespace lumaplot::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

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
  out.Ok = r.Exited && r.ExitStatus == 0;
  out.Stdout = r.Stdout;
  out.Stderr = r.Stderr;
  return out;
}

bool RenderSvg(const std::string& svgPath, int width, int height, RgbImage* out,
               std::string* why) {
  // Crisp edges for the whole picture: the pictures themselves are smooth.
  std::string svg = ReadAll(svgPath);
  const std::size_t at = svg.find("<svg ");
  if (at == std::string::npos) {
    *why = svgPath + " has no <svg> element";
    return false;
  }
  svg.insert(at + 5, "shape-rendering=\"crispEdges\" ");
  const std::string crisp = Scratch("crisp.svg"), png = Scratch("svg.png");
  std::ofstream(crisp, std::ios::binary) << svg;
  const ToolOutput r = RunTool("rsvg-convert", {"-w", std::to_string(width), "-h",
                                                std::to_string(height), "-o", png, crisp});
  fs::remove(crisp);
  if (!r.Ok) {
    *why = "rsvg-convert failed: " + r.Stderr;
    return false;
  }
  const bool read = ReadPng(png, *out, why);
  fs::remove(png);
  return read;
}

bool RenderPdf(const std::string& pdfPath, int width, int height, int supersample, RgbImage* out,
               std::string* why) {
  const std::string root = Scratch("pdf");
  const ToolOutput r = RunTool(
      "pdftoppm", {"-singlefile", "-png", "-aa", "no", "-aaVector", "no", "-scale-to-x",
                   std::to_string(width * supersample), "-scale-to-y",
                   std::to_string(height * supersample), pdfPath, root});
  if (!r.Ok) {
    *why = "pdftoppm failed: " + r.Stderr;
    return false;
  }
  RgbImage big;
  const bool read = ReadPng(root + ".png", big, why);
  fs::remove(root + ".png");
  if (!read) return false;
  if (big.Width != width * supersample || big.Height != height * supersample) {
    *why = "pdftoppm made a " + std::to_string(big.Width) + "x" + std::to_string(big.Height) +
           " picture";
    return false;
  }
  out->Width = width;
  out->Height = height;
  out->Pixels.assign(static_cast<std::size_t>(width) * height * 3, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = big.At(x * supersample + supersample / 2, y * supersample + supersample / 2);
      const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
      out->Pixels[i] = c.R;
      out->Pixels[i + 1] = c.G;
      out->Pixels[i + 2] = c.B;
    }
  }
  return true;
}

std::vector<PixelRect> TextCells(const Recording& rec) {
  std::vector<PixelRect> cells;
  for (const RecordedOp& op : rec.Ops) {
    if (op.Kind != RecordKind::Text) continue;
    const std::int64_t cell = 8 * op.TextSize;
    cells.push_back({op.Cx, op.Cy, op.Cx + cell * op.Count - 1, op.Cy + cell - 1});
  }
  return cells;
}

PictureDifference CompareOutside(const Framebuffer& fb, const RgbImage& rendered,
                                 const std::vector<PixelRect>& excluded,
                                 const std::string& differences) {
  PictureDifference d;
  std::vector<bool> skip(static_cast<std::size_t>(fb.Width) * fb.Height, false);
  for (const PixelRect& r : excluded) {
    for (std::int64_t y = std::max<std::int64_t>(r.Y0, 0); y <= std::min<std::int64_t>(r.Y1, fb.Height - 1); ++y) {
      for (std::int64_t x = std::max<std::int64_t>(r.X0, 0); x <= std::min<std::int64_t>(r.X1, fb.Width - 1); ++x)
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
      const Rgb want = IndexToRgb(fb, fb.Pixels[i]);
      if (skip[i]) {
        diff.Pixels[3 * i + 2] = 96;  // blue: not compared
        continue;
      }
      ++d.Compared;
      const bool same = x < rendered.Width && y < rendered.Height && rendered.At(x, y) == want;
      if (!same) {
        ++d.Differing;
        diff.Pixels[3 * i] = 255;  // red: differs
      } else {
        const std::uint8_t grey = static_cast<std::uint8_t>((want.R + want.G + want.B) / 6);
        diff.Pixels[3 * i] = diff.Pixels[3 * i + 1] = diff.Pixels[3 * i + 2] = grey;
      }
    }
  }
  if (!differences.empty()) WritePng(differences, diff);
  return d;
}

}  // namespace lumaplot::testing
