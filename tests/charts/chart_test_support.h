// Helpers of the charts' tests: host data behind hooks of the test's own,
// a drawing set-up without the menu, a text oracle that checks where a text
// stands on the screen, fatal endings whose last screen is kept, and PNG
// pictures for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "lumaplot/platform/display.h"
#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/plot/attributes.h"
#include "lumaplot/plot/data_hooks.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"
#include "support/child_process.h"

namespace lumaplot::charttest {

// [SECTION] Host data: columns of values, column c is Cols[c - 1]

struct Table {
  std::vector<std::vector<Real>> Cols;
  mutable long Reads = 0;  // GetMY calls
};

inline std::int32_t TableColumns(const void* d) {
  return static_cast<std::int32_t>(static_cast<const Table*>(d)->Cols.size());
}
inline std::int32_t TableRows(const void* d, std::int32_t col) {
  return static_cast<std::int32_t>(static_cast<const Table*>(d)->Cols.at(col - 1).size());
}
inline Real TableValue(const void* d, std::int32_t row, std::int32_t col) {
  const auto* t = static_cast<const Table*>(d);
  ++t->Reads;
  return t->Cols.at(col - 1).at(row - 1);
}

inline void UseTableHooks() {
  NColY = TableColumns;
  NRowY = TableRows;
  GetMY = TableValue;
}

// Categories as rows: Rows({{a1, b1}, {a2, b2}}) is two rows of two series.
inline Table Rows(const std::vector<std::vector<Real>>& rows) {
  Table t;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < rows[i].size(); ++j) {
      if (t.Cols.size() <= j) t.Cols.resize(j + 1);
      t.Cols[j].push_back(rows[i][j]);
    }
  }
  return t;
}

// [SECTION] Drawing without the menu

// Graphics on, table hooks in, no status line: a chart returns right after
// its first drawing. Fills solid so that pixels show the sector or series colour.
class ChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTableHooks();
    StatusLineOn = false;
    SetFillPatterns("1..100", "1");
    InitGraphMode();
  }
};

// Colour index of screen pixel (x, y), whatever the viewport.
inline int Pixel(int x, int y) {
  const Framebuffer& fb = Screen();
  return fb.Pixels.at(static_cast<std::size_t>(y) * fb.Width + x);
}

// [SECTION] Text oracle

// True when `text`, written at (x, y) with the horizontal justification
// `horiz` (top aligned) in `color`, stands on the screen pixel for pixel:
// the text is drawn alone on a cleared screen and every pixel it sets must
// have that colour on the real one. The screen is put back afterwards.
inline ::testing::AssertionResult TextShown(int x, int y, int horiz, const std::string& text,
                                            int color) {
  if (text.empty()) return ::testing::AssertionFailure() << "empty text";
  const Framebuffer saved = Screen();
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
  ClearViewPort();
  SetColor(color);
  SetTextJustify(horiz, TopText);
  OutTextXY(x, y, text);
  const Framebuffer alone = Screen();
  // Back to the picture, pixel by pixel.
  for (int py = 0; py < saved.Height; ++py)
    for (int px = 0; px < saved.Width; ++px)
      PutPixel(px, py, saved.Pixels[static_cast<std::size_t>(py) * saved.Width + px]);
  int set = 0;
  for (std::size_t i = 0; i < alone.Pixels.size(); ++i) {
    if (alone.Pixels[i] == 0) continue;
    ++set;
    if (saved.Pixels[i] != color) {
      return ::testing::AssertionFailure()
             << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << i % saved.Width
             << ", " << i / saved.Width << ") is " << int(saved.Pixels[i]) << ", not " << color;
    }
  }
  if (set == 0) return ::testing::AssertionFailure() << "\"" << text << "\" is off the screen";
  return ::testing::AssertionSuccess();
}

// [SECTION] Fatal endings

// The screen as a program left it: one string of hex digits per row.
struct EndedRun {
  testing::ChildResult Result;
  std::vector<std::string> Rows;
  int At(int x, int y) const {
    const char c = Rows.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x));
    return c <= '9' ? c - '0' : c - 'A' + 10;
  }
};

inline void DumpScreenAtExit() {
  const Framebuffer& fb = Screen();
  std::string out = "\n@screen\n";
  for (int y = 0; y < fb.Height; ++y) {
    for (int x = 0; x < fb.Width; ++x)
      out += "0123456789ABCDEF"[fb.Pixels[std::size_t(y) * fb.Width + x] & 15];
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

// Runs body in a child process, where Enter answers the error's wait, and
// keeps the screen the program ended with.
inline EndedRun RunToTheEnd(const std::function<void()>& body) {
  EndedRun run;
  run.Result = testing::RunInChild([&] {
    UseKeyScript("Enter");
    std::atexit(DumpScreenAtExit);
    body();
  });
  const auto mark = run.Result.Stdout.find("\n@screen\n");
  if (mark != std::string::npos) {
    std::size_t p = mark + 9;
    while (p < run.Result.Stdout.size()) {
      const auto e = run.Result.Stdout.find('\n', p);
      run.Rows.push_back(run.Result.Stdout.substr(p, e - p));
      p = e + 1;
    }
    run.Result.Stdout.erase(mark);
  }
  return run;
}

// The status line rows as StatusMessage(1, line, ErrorAttr) draws them.
inline std::vector<std::string> ErrorStatusRows(const std::string& line) {
  InitGraphMode();
  StatusMessage(1, line, ErrorAttr);
  std::vector<std::string> rows;
  const Framebuffer& fb = Screen();
  for (int y = GetMaxY() - (StatusHeight - 1); y <= GetMaxY(); ++y) {
    std::string r;
    for (int x = 0; x < fb.Width; ++x)
      r += "0123456789ABCDEF"[fb.Pixels[std::size_t(y) * fb.Width + x] & 15];
    rows.push_back(r);
  }
  return rows;
}

inline std::vector<std::string> StatusRowsOf(const EndedRun& run) {
  if (run.Rows.empty()) return {};
  const int top = static_cast<int>(run.Rows.size()) - StatusHeight;
  return std::vector<std::string>(run.Rows.begin() + top, run.Rows.end());
}

// The text-screen form of a fatal error before graphics mode: line 25, padded to 79.
inline std::string TextScreenError(const std::string& line) {
  std::string padded = line;
  padded.resize(79, ' ');
  return padded + "\n";
}

// [SECTION] Pictures

// Writes the screen to $LUMAPLOT_CHART_PICTURES/name.png when that is set.
inline void KeepPicture(const std::string& name) {
  const char* dir = std::getenv("LUMAPLOT_CHART_PICTURES");
  if (dir == nullptr || *dir == '\0') return;
  std::string error;
  EXPECT_TRUE(WriteScreenPng(std::string(dir) + "/" + name + ".png", &error)) << error;
}

}  // namespace lumaplot::charttest
