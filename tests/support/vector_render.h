// Vector pictures (SVG, PDF) rasterised by real renderers, for comparing with
// the framebuffer: rsvg-convert and poppler's pdftocairo, both without
// anti-aliasing, so that a pixel takes the colour of what covers its centre.
// (poppler's other rasteriser, pdftoppm, paints without anti-aliasing every
// pixel a shape touches, which widens every slanted line.)
#pragma once

#include <string>
#include <vector>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/png_writer.h"
#include "lumaplot/platform/recording.h"

namespace lumaplot::testing {

// The path of a program on PATH; empty when there is none.
std::string FindTool(const std::string& name);

// Renders the SVG file at width x height pixels with crisp edges; a scale
// above 1 renders it that many times larger, anti-aliased.
bool RenderSvg(const std::string& svgPath, int width, int height, RgbImage* out, std::string* why,
               int scale = 1);

// Renders the PDF file's page at width x height pixels with crisp edges; a
// scale above 1 renders it that many times larger, anti-aliased.
bool RenderPdf(const std::string& pdfPath, int width, int height, RgbImage* out, std::string* why,
               int scale = 1);

// The cells of every text the record holds (character markers too).
std::vector<PixelRect> TextCells(const Recording& rec);

struct PictureDifference {
  std::size_t Differing = 0;  // pixels outside the excluded cells that differ
  std::size_t Compared = 0;   // pixels outside the excluded cells
  double Share() const { return Compared == 0 ? 0 : static_cast<double>(Differing) / Compared; }
};

// Compares a rendering with the expected picture (the framebuffer's colours:
// FramebufferToRgb, or its PNG snapshot), leaving out the cells. With
// `differences` given, writes a picture of where they differ there (red:
// differs, blue: left out, grey: the same).
PictureDifference CompareOutside(const RgbImage& expected, const RgbImage& rendered,
                                 const std::vector<PixelRect>& excluded,
                                 const std::string& differences = "");

// The texts of an SVG picture of ours: each <text> element's cells and its
// characters (UTF-8, entities resolved).
struct SvgText {
  PixelRect Cells;
  std::string Text;
};
std::vector<SvgText> SvgTexts(const std::string& svg);

// The whole file.
std::string ReadFile(const std::string& path);

// The output of a program run on a file (pdftotext, pdfinfo, xmllint): its
// standard output, standard error and whether it ended with status 0.
struct ToolOutput {
  bool Ok = false;
  std::string Stdout, Stderr;
};
ToolOutput RunTool(const std::string& tool, const std::vector<std::string>& args);

}  // namespace lumaplot::testing
