// Every page of the tour, and text typed in the editor, as SVG and PDF
// snapshots beside the PNG ones (LUMAPLOT_SNAPSHOTS_FORMAT): each rasterised by
// a real renderer at the screen's size without anti-aliasing and compared with
// the PNG. Outside the text cells at most 1 % of the pixels may differ (the
// renderers' own rounding at the edges of slanted shapes); the text cells hold
// the same strings in both files, and the PDF's text can be extracted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "demo/demo_test_support.h"
#include "lumaplot/platform/png_writer.h"
#include "support/framebuffer_compare.h"
#include "support/vector_render.h"

namespace lumaplot::testing {
namespace {

constexpr double MostDiffering = 0.01;

std::string WithoutSpaces(std::string s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); }),
          s.end());
  return s;
}

std::string Numbered(int k, const char* extension) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d.%s", k, extension);
  return name;
}

// Checks snapshot k of a run in all three formats.
void CheckPage(const TourRun& run, int k, const std::string& label) {
  SCOPED_TRACE(label + " page " + std::to_string(k));
  const std::string png = (run.Snapshots() / Numbered(k, "png")).string();
  const std::string svg = (run.Snapshots() / Numbered(k, "svg")).string();
  const std::string pdf = (run.Snapshots() / Numbered(k, "pdf")).string();
  RgbImage expected;
  std::string why;
  ASSERT_TRUE(ReadPng(png, expected, &why)) << why;

  // Well-formed XML; a PDF that pdfinfo reads without a word of complaint.
  const ToolOutput xml = RunTool("xmllint", {"--noout", svg});
  EXPECT_TRUE(xml.Ok && xml.Stderr.empty()) << xml.Stderr;
  const ToolOutput info = RunTool("pdfinfo", {pdf});
  EXPECT_TRUE(info.Ok && info.Stderr.empty()) << info.Stderr;
  EXPECT_NE(info.Stdout.find("Pages:           1"), std::string::npos) << info.Stdout;

  const std::vector<SvgText> texts = SvgTexts(ReadFile(svg));
  std::vector<PixelRect> cells;
  for (const SvgText& t : texts) cells.push_back(t.Cells);

  const std::string base = MismatchDirectory() + "/vector-" + label + "-" + std::to_string(k);
  RgbImage rendered;
  ASSERT_TRUE(RenderSvg(svg, expected.Width, expected.Height, &rendered, &why)) << why;
  const PictureDifference fromSvg = CompareOutside(expected, rendered, cells, base + "-svg.png");
  EXPECT_LE(fromSvg.Share(), MostDiffering) << fromSvg.Differing << " of " << fromSvg.Compared
                                            << " pixels differ, see " << base << "-svg.png";
  ASSERT_TRUE(RenderPdf(pdf, expected.Width, expected.Height, &rendered, &why)) << why;
  const PictureDifference fromPdf = CompareOutside(expected, rendered, cells, base + "-pdf.png");
  EXPECT_LE(fromPdf.Share(), MostDiffering) << fromPdf.Differing << " of " << fromPdf.Compared
                                            << " pixels differ, see " << base << "-pdf.png";

  // Drawn in order, each string comes out of the PDF whole.
  const ToolOutput text = RunTool("pdftotext", {"-raw", "-enc", "UTF-8", pdf, "-"});
  ASSERT_TRUE(text.Ok) << text.Stderr;
  const std::string extracted = WithoutSpaces(text.Stdout);
  for (const SvgText& t : texts) {
    const std::string want = WithoutSpaces(t.Text);
    if (want.empty()) continue;
    EXPECT_NE(extracted.find(want), std::string::npos) << "\"" << t.Text << "\" not in the PDF";
  }
}

std::string AllSvgText(const TourRun& run, int pages) {
  std::string all;
  for (int k = 1; k <= pages; ++k) {
    for (const SvgText& t : SvgTexts(ReadFile((run.Snapshots() / Numbered(k, "svg")).string())))
      all += t.Text + "\n";
  }
  return all;
}

TEST(VectorTour, EveryPageAsSvgAndPdfLooksLikeTheScreen) {
  TourOptions options;
  options.Environment = {"LUMAPLOT_SNAPSHOTS_FORMAT=png,svg,pdf", "LUMAPLOT_PRINTER=/dev/null"};
  const TourRun run = RunPlotshow("vector-tour", options);
  ASSERT_TRUE(run.Result.Exited && run.Result.ExitStatus == 0) << run.Describe();
  ASSERT_EQ(run.SnapshotCount(), 3 * TourWaits);
  for (int k = 1; k <= TourWaits; ++k) CheckPage(run, k, "tour");

  // Titles of line plots, charts and splines are there as text.
  const std::string text = AllSvgText(run, TourWaits);
  for (const char* title : {"16 Line Styles Available.", "PieChart Demo.", "Frequency Histogram",
                            "Spline Demo. Global And Local Splines."})
    EXPECT_NE(text.find(title), std::string::npos) << title;
}

TEST(VectorTour, TextTypedInTheEditorIsTextInBoth) {
  // The first two boxes, then Edit in the first plot's menu, a note, Esc: the
  // edit menu waits with the note on the screen (the script then ends the run).
  TourOptions options;
  options.Keys = "2*Enter Right Enter \"Note <42> & more\" Esc";
  options.Environment = {"LUMAPLOT_SNAPSHOTS_FORMAT=png,svg,pdf"};
  const TourRun run = RunPlotshow("vector-editor", options);
  ASSERT_TRUE(run.Result.Exited) << run.Describe();
  const int pages = run.SnapshotCount() / 3;
  ASSERT_GE(pages, 3);
  for (int k = pages - 1; k <= pages; ++k) CheckPage(run, k, "editor");
  // The editor writes a character at a time.
  std::string typed;
  for (const SvgText& t : SvgTexts(ReadFile((run.Snapshots() / Numbered(pages, "svg")).string())))
    typed += t.Text;
  EXPECT_NE(WithoutSpaces(typed).find("Note<42>&more"), std::string::npos) << typed;
}

}  // namespace
}  // namespace lumaplot::testing
