// SaveScreenPng: a host's picture of the screen, status line included, in the
// adapter's colours; failures are reported, never shown or waited on.
#include "lumaplot/screen/screen_png.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/status_line.h"
#include "support/png_reader.h"

namespace lumaplot {
namespace {

using testing::ReadPng;

std::string Scratch(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("lumaplot-screen-png-" + std::to_string(::getpid()) + "-" + name))
      .string();
}

TEST(SaveScreenPng, BeforeGraphicsModeThereIsNoScreen) {
  std::string why;
  EXPECT_FALSE(SaveScreenPng(Scratch("none.png"), &why));
  EXPECT_NE(why.find("graphics mode has not been started"), std::string::npos) << why;
  EXPECT_FALSE(std::filesystem::exists(Scratch("none.png")));
}

TEST(SaveScreenPng, WritesEveryPixelInItsColourOnEachAdapter) {
  for (const char* adapter : {"ega", "hercules"}) {
    SCOPED_TRACE(adapter);
    ::setenv("LUMAPLOT_ADAPTER", adapter, 1);
    InitGraphMode();
    // An asymmetric mark in every colour, and a message in the status line.
    for (int c = 0; c <= GetMaxColor(); ++c) {
      SetFillStyle(SolidFill, c);
      Bar(10 + 7 * c, 20, 14 + 7 * c, 31 + c);
    }
    StatusMessage(1, "status line", MessageAttr);
    const std::string path = Scratch(std::string(adapter) + ".png");
    std::string why;
    ASSERT_TRUE(SaveScreenPng(path, &why)) << why;
    RgbImage png;
    ASSERT_TRUE(ReadPng(path, png, &why)) << why;
    EXPECT_EQ(png.Pixels, FramebufferToRgb(Screen()).Pixels);
    EXPECT_EQ(png.Width, GetMaxX() + 1);
    EXPECT_EQ(png.Height, GetMaxY() + 1);
    std::filesystem::remove(path);
    CloseGraphMode();
  }
}

TEST(SaveScreenPng, AFileThatCannotBeWrittenGivesTheReason) {
  ::setenv("LUMAPLOT_ADAPTER", "ega", 1);
  InitGraphMode();
  std::string why;
  EXPECT_FALSE(SaveScreenPng(Scratch("no-such-dir") + "/plot.png", &why));
  EXPECT_NE(why.find("plot.png"), std::string::npos) << why;
  EXPECT_FALSE(SaveScreenPng("", &why));
  EXPECT_NE(why.find("no file name"), std::string::npos) << why;
  EXPECT_TRUE(GraphicsActive);  // nothing ended or left graphics mode
}

}  // namespace
}  // namespace lumaplot
