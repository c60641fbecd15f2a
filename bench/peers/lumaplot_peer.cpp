// lumaplot_peer: the Lumaplot side of bench/peers/run-peers, a host program
// like any other. Each run is one whole process: it draws headless, writes
// PNG files and exits, so that start-up and exit count as they do for a user.
//
//   lumaplot_peer one  OUT.png              the demonstration's first line plot
//   lumaplot_peer many OUTDIR COUNT         the same, COUNT pictures in one process
//   lumaplot_peer file OUT.png DATA.bin     one curve read from a binary file of
//                                           (x, y) pairs of little-endian doubles
//
// Run with LUMAPLOT_DISPLAY=headless.
#include <fcntl.h>
#include <lumaplot.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace lumaplot;

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: lumaplot_peer one OUT.png | many OUTDIR COUNT | file OUT.png DATA.bin\n");
  std::exit(2);
}

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "lumaplot_peer: %s\n", why.c_str());
  std::exit(1);
}

void Save(const std::string& path) {
  std::string error;
  if (!SaveScreenPng(path, &error)) Fail(error);
}

// The settings of the demonstration's first line plot: solid lines, no
// markers, the grid on (its default); Plot returns right after drawing.
void PlotSettings(const char* title) {
  StatusLineOn = false;
  SetMarkerTypes("1..16", "0");
  SetCurveStyles("1..16", "1");
  SetLabels(title, "Label X", "Label Y");
}

// The file's points in place, mapped from the page cache: (x, y) pairs.
struct PointFile {
  const double* Pairs = nullptr;
  std::int32_t Count = 0;
};
std::int32_t OneColumn(const void*) { return 1; }
std::int32_t FileRows(const void* d, std::int32_t) {
  return static_cast<const PointFile*>(d)->Count;
}
Real FileX(const void* d, std::int32_t row, std::int32_t) {
  return static_cast<const PointFile*>(d)->Pairs[2 * static_cast<std::size_t>(row - 1)];
}
Real FileY(const void* d, std::int32_t row, std::int32_t) {
  return static_cast<const PointFile*>(d)->Pairs[2 * static_cast<std::size_t>(row - 1) + 1];
}
// The same values as runs of stride two: the X and the Y halves of the pairs
// from row on.
ValueRun FileXs(const void* d, std::int32_t row, std::int32_t) {
  const auto* f = static_cast<const PointFile*>(d);
  return {f->Pairs + 2 * static_cast<std::size_t>(row - 1), f->Count - (row - 1), 2};
}
ValueRun FileYs(const void* d, std::int32_t row, std::int32_t) {
  const auto* f = static_cast<const PointFile*>(d);
  return {f->Pairs + 2 * static_cast<std::size_t>(row - 1) + 1, f->Count - (row - 1), 2};
}

PointFile MapPoints(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) Fail(std::string("cannot read ") + path);
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size < 16 || size % 16 != 0 || size / 16 > 0x7FFFFFFF)
    Fail(std::string(path) + " does not hold (x, y) pairs of doubles");
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) Fail(std::string("cannot map ") + path);
  return PointFile{static_cast<const double*>(map), static_cast<std::int32_t>(size / 16)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) Usage();
  const std::string mode = argv[1];
  const std::string out = argv[2];

  if (mode == "one" || mode == "many") {
    RealMatrix x, y;
    MakeArray(x, 25, 16);
    MakeArray(y, 25, 16);
    for (std::uint16_t i = 1; i <= 16; ++i) {
      for (std::uint16_t j = 1; j <= 25; ++j) {
        LetA(x, j, i, 4.8 * j - 0.3 * i);
        LetA(y, j, i, 0.8 * (i + 20) * std::sin(i * j / 60.0));
      }
    }
    PlotSettings("Plot(X,Y) Procedure.      Lumaplot 3.0");
    if (mode == "many" && argc < 4) Usage();
    const int count = mode == "one" ? 1 : std::atoi(argv[3]);
    for (int k = 1; k <= count; ++k) {
      Plot(x, y);
      if (mode == "one") {
        Save(out);
      } else {
        char name[32];
        std::snprintf(name, sizeof name, "/%03d.png", k);
        Save(out + name);
      }
    }
  } else if (mode == "file") {
    if (argc < 4) Usage();
    const PointFile points = MapPoints(argv[3]);
    NColX = NColY = OneColumn;
    NRowX = NRowY = FileRows;
    GetMX = FileX;
    GetMY = FileY;
    GetRunMX = {FileX, FileXs};
    GetRunMY = {FileY, FileYs};
    PlotSettings("One Curve From A Binary File.   Lumaplot 3.0");
    Plot(points, points);
    Save(out);
  } else {
    Usage();
  }
  CloseGraphMode();
  return 0;
}
