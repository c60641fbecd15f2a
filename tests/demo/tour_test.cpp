// The tour's settings page by page, seen from inside a run: every chart and
// plot page reads its data through NRowY, and a recording hook in front of the
// matrix adapter writes down what the page is drawn with. A wrong setting shows
// here as one row of a short table, not as a whole screen that differs.
#include "demo/tour.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "lumaplot/charts/pie_chart.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/plot/data_hooks.h"
#include "lumaplot/plot/settings.h"
#include "support/child_process.h"

namespace lumaplot {
namespace {

RowCountHook MatrixRows = nullptr;
std::string RecordedTitle;

// One line per page, when the title changes: title|XIntervals|YIntervals|exploded sectors.
std::int32_t RecordingRows(const void* data, std::int32_t col) {
  if (PlotTitle != RecordedTitle) {
    RecordedTitle = PlotTitle;
    std::string exploded;
    for (int s = 1; s <= 30; ++s) {
      if (ExplodedSectors.Contains(s))
        exploded += (exploded.empty() ? "" : " ") + std::to_string(s);
    }
    std::printf("page|%s|%d|%d|%s\n", PlotTitle.c_str(), XIntervals, YIntervals, exploded.c_str());
  }
  return MatrixRows(data, col);
}

struct Page {
  std::string Title;
  int XIntervals = 0, YIntervals = 0;
  std::string Exploded;
  bool operator==(const Page&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Page& p) {
  return os << '"' << p.Title << "\" intervals " << p.XIntervals << " x " << p.YIntervals
            << " exploded {" << p.Exploded << "}";
}

std::vector<Page> RecordedPages(const std::string& out) {
  std::vector<Page> pages;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("page|", 0) != 0) continue;
    std::istringstream fields(line.substr(5));
    Page p;
    std::string x, y;
    std::getline(fields, p.Title, '|');
    std::getline(fields, x, '|');
    std::getline(fields, y, '|');
    std::getline(fields, p.Exploded);
    // SetLabels centres the title between blanks.
    p.Title.erase(0, p.Title.find_first_not_of(' '));
    p.Title.erase(p.Title.find_last_not_of(' ') + 1);
    p.XIntervals = std::stoi(x);
    p.YIntervals = std::stoi(y);
    pages.push_back(p);
  }
  return pages;
}

TEST(Tour, PagesAreDrawnWithTheirOwnSettings) {
  const std::string demoDir = std::filesystem::path(LUMAPLOT_DEMO_FILE).parent_path();
  const auto result = testing::RunInChild(
      [&] {
        ::setenv("LUMAPLOT_SEED", "1", 1);
        UseKeyScript("auto");
        MatrixRows = NRowY;
        NRowY = RecordingRows;
        StartDemo(demoDir);
        RunTour();
      },
      "", 120);
  ASSERT_TRUE(result.Exited) << result.Stderr;
  ASSERT_EQ(result.ExitStatus, 0) << result.Stderr;

  // The line plots go back to 8 intervals after the denser grid; every pie
  // has sectors 2 and 5 pulled out.
  const std::vector<Page> expected = {
      {"Plot(X,Y) Procedure.      Lumaplot 3.0", 8, 8, ""},
      {"Grid Density Changed.     Lumaplot 3.0", 20, 20, ""},
      {"16 Line Styles Available.   Lumaplot 3.0", 8, 8, ""},
      {"16 Marker Types Available.    Lumaplot 3.0", 8, 8, ""},
      {"Change Marker Size.   Lumaplot 3.0", 8, 8, ""},
      {"Line thickness can be changed.  Lumaplot 3.0", 8, 8, ""},
      {"SubPlot Procedure. Lumaplot 3.0", 8, 8, ""},
      {"Manual Axes Limits Reassigning.    Lumaplot 3.0", 8, 8, ""},
      {"Square Plot Demonstration.    Lumaplot 3.0", 8, 8, ""},
      {"PieChart Demo.       Lumaplot 3.0", 8, 8, "2 5"},
      {"BarChart Demo.       Lumaplot 3.0", 8, 8, "2 5"},
      {"Frequency Histogram", 8, 8, "2 5"},
      {"\"Thick\" Bars  Lumaplot 3.0", 8, 8, "2 5"},
      {"\"Thin\" Bars  Lumaplot 3.0", 8, 8, "2 5"},
      {"PieChart  Lumaplot 3.0", 8, 8, "2 5"},
      {"Histogram  Lumaplot 3.0", 8, 8, "2 5"},
  };
  std::vector<Page> pages = RecordedPages(result.Stdout);
  ASSERT_GE(pages.size(), expected.size()) << result.Stdout;
  pages.resize(expected.size());  // the splines and the dynamic page read their data otherwise
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(pages[i], expected[i]) << "page " << i + 1;
}

}  // namespace
}  // namespace lumaplot
