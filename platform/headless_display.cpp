// The display without a window: nothing is shown; with LUMAPLOT_SNAPSHOTS set,
// each wait for a key leaves a picture of the screen, numbered 0001.png,
// 0002.png, ... through the whole run (a second InitGraph goes on counting),
// in each format of LUMAPLOT_SNAPSHOTS_FORMAT (0001.svg, 0001.pdf beside).
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "lumaplot/platform/display_backend.h"
#include "lumaplot/platform/environment.h"
#include "lumaplot/platform/png_writer.h"
#include "lumaplot/platform/snapshot_writers.h"

namespace lumaplot::display {
namespace {

int SnapshotsWritten = 0;

class HeadlessDisplay final : public Backend {
 public:
  HeadlessDisplay(std::string snapshotDir, SnapshotFormats formats)
      : dir_(std::move(snapshotDir)), formats_(formats) {}

  DisplayKind Kind() const override { return DisplayKind::Headless; }

  void BeforeWait() override {
    if (dir_.empty() || Screen().Width <= 0) return;
    char name[32];
    std::snprintf(name, sizeof name, "%04d", ++SnapshotsWritten);
    const std::string base = (std::filesystem::path(dir_) / name).string();
    if (formats_.Png) Write(WriteScreenPng, base + ".png", "png");
    if (formats_.Svg) Write(SvgSnapshotWriter, base + ".svg", "svg");
    if (formats_.Pdf) Write(PdfSnapshotWriter, base + ".pdf", "pdf");
  }

  void Poll() override {}
  void WaitEvent() override {}

 private:
  static void Write(PictureWriter writer, const std::string& path, const char* format) {
    if (writer == nullptr) {
      BadSetting("LUMAPLOT_SNAPSHOTS_FORMAT",
                 std::string(format) +
                     " pictures come from the screen services, which this program has not "
                     "started (InstallPictureWriters)");
    }
    std::string error;
    if (!writer(path, &error)) BadSetting("LUMAPLOT_SNAPSHOTS", error);
  }

  std::string dir_;
  SnapshotFormats formats_;
};

}  // namespace

std::unique_ptr<Backend> OpenHeadless(const AdapterInfo&) {
  std::string dir = SnapshotsSetting();
  if (!dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
      BadSetting("LUMAPLOT_SNAPSHOTS",
                 "cannot make the snapshot directory \"" + dir + "\": " +
                     (ec ? ec.message() : std::string("a file of that name is in the way")));
    }
  }
  const SnapshotFormats formats = dir.empty() ? SnapshotFormats{} : SnapshotFormatsSetting();
  return std::make_unique<HeadlessDisplay>(std::move(dir), formats);
}

}  // namespace lumaplot::display
