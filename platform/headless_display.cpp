// The display without a window: nothing is shown; with LUMAPLOT_SNAPSHOTS set,
// each wait for a key leaves a PNG of the screen, numbered 0001.png, 0002.png,
// ... through the whole run (a second InitGraph goes on counting).
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "lumaplot/platform/display_backend.h"
#include "lumaplot/platform/environment.h"

namespace lumaplot::display {
namespace {

int SnapshotsWritten = 0;

class HeadlessDisplay final : public Backend {
 public:
  explicit HeadlessDisplay(std::string snapshotDir) : dir_(std::move(snapshotDir)) {}

  DisplayKind Kind() const override { return DisplayKind::Headless; }

  void BeforeWait() override {
    if (dir_.empty() || Screen().Width <= 0) return;
    char name[32];
    std::snprintf(name, sizeof name, "%04d.png", ++SnapshotsWritten);
    std::string error;
    if (!WriteScreenPng((std::filesystem::path(dir_) / name).string(), &error)) {
      BadSetting("LUMAPLOT_SNAPSHOTS", error);
    }
  }

  void Poll() override {}
  void WaitEvent() override {}

 private:
  std::string dir_;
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
  return std::make_unique<HeadlessDisplay>(std::move(dir));
}

}  // namespace lumaplot::display
