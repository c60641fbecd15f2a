// Vector pictures (SVG, PDF) rasterised by real renderers, for comparing with
// the framebuffer: rsvg-convert and pdftoppm, both without anti-aliasing, so
// that a pixel takes the colour of what covers its centre.
#pragma once

#include <string>
#include <vector>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/png_writer.h"
#include "lumaplot/platform/recording.h"

namespace lumaplot::testing {

// The path of a program on PATH; empty when there is none.
std::string FindTool(const std::string& name);

// Renders the SVG file at width x height pixels with crisp edges.
bool RenderSvg(const std::string& svgPath, int width, int height, RgbImage* out,
               std::string* why);

// Renders the PDF file's page at width x height pixels. pdftoppm without
// anti-aliasing paints every pixel a shape touches; rendered `supersample`
// times larger and sampled at the centre of each block, a pixel takes the
// colour at (nearly) its centre.
bool RenderPdf(const std::string& pdfPath, int width, int height, int supersample, RgbImage* out,
               std::string* why);

// The cells of every text the record holds (character markers too).
std::vector<PixelRect> TextCells(const Recording& rec);

struct PictureDifference {
  std::size_t Differing = 0;  // pixels outside the excluded cells that differ
  std::size_t Compared = 0;   // pixels outside the excluded cells
  double Share() const { return Compared == 0 ? 0 : static_cast<double>(Differing) / Compared; }
};

// Compares a rendering with the framebuffer's colours, leaving out the cells.
// With `differences` given, writes a picture of where they differ there.
PictureDifference CompareOutside(const Framebuffer& fb, const RgbImage& rendered,
                                 const std::vector<PixelRect>& excluded,
                                 const std::string& differences = "");

// The output of a program run on a file (pdftotext, pdfinfo, xmllint): its
// standard output, standard error and whether it ended with status 0.
struct ToolOutput {
  bool Ok = false;
  std::string Stdout, Stderr;
};
ToolOutput RunTool(const std::string& tool, const std::vector<std::string>& args);

}  // namespace lumaplot::testing
