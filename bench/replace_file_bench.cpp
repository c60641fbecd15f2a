// What putting a whole file in place costs the file system, by the choices a
// caller makes: a new name or an existing file, left to the system's cache
// (pictures) or synced before it takes its name (the plot menu's saves). Beside
// them, for scale, rewriting the file in place with O_TRUNC, as a plain fopen
// "wb" does. The bytes are a screen image file's size; the directory is
// TMPDIR's (the disk's, /tmp, unless set).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lumaplot/platform/replace_file.h"

namespace lumaplot {
namespace {

enum class Target { New = 0, Existing = 1 };

std::string BenchFile() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp != nullptr ? tmp : "/tmp") + "/lumaplot-replace-bench-" +
         std::to_string(::getpid());
}

const std::vector<char>& ScreenFileBytes() {
  static const std::vector<char> bytes(24000, 'b');  // a plot's screen image file
  return bytes;
}

void BM_ReplaceFile(benchmark::State& state) {
  const auto target = static_cast<Target>(state.range(0));
  const auto durability = static_cast<Durability>(state.range(1));
  const std::string path = BenchFile();
  const std::vector<char>& bytes = ScreenFileBytes();
  ReplaceFile(path, bytes.data(), bytes.size(), Durability::Cached);
  for (auto _ : state) {
    if (target == Target::New) {
      state.PauseTiming();
      std::remove(path.c_str());
      state.ResumeTiming();
    }
    if (!ReplaceFile(path, bytes.data(), bytes.size(), durability)) {
      state.SkipWithError("ReplaceFile failed");
      break;
    }
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_ReplaceFile)
    ->ArgNames({"existing", "synced"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// For scale: the old file cut and written over where it is.
void BM_RewriteInPlace(benchmark::State& state) {
  const std::string path = BenchFile();
  const std::vector<char>& bytes = ScreenFileBytes();
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      state.SkipWithError("cannot write");
      break;
    }
    ::close(fd);
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_RewriteInPlace)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumaplot

BENCHMARK_MAIN();
