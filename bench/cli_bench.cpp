// The lumaplot command: reading a text file of two columns into its columns
// (in process), and the whole program with a stream of lines on a pipe
// (lines per second through --stream, headless: the live path with the
// library's dynamic drawing, and the -o path).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/table_reader.h"

namespace {

namespace fs = std::filesystem;

std::string TwoColumns(int rows) {
  std::string s;
  s.reserve(static_cast<std::size_t>(rows) * 20);
  char line[64];
  for (int i = 1; i <= rows; ++i) {
    std::snprintf(line, sizeof line, "%d %.6f\n", i, std::sin(i / 1000.0));
    s += line;
  }
  return s;
}

fs::path DataFile(int rows) {
  const fs::path p =
      fs::temp_directory_path() / ("lumaplot-bench-" + std::to_string(rows) + ".txt");
  if (!fs::exists(p)) std::ofstream(p, std::ios::binary) << TwoColumns(rows);
  return p;
}

void BM_ReadTwoColumnFile(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const fs::path file = DataFile(rows);
  lumaplot::cli::ColumnRequest request;
  for (auto _ : state) {
    lumaplot::cli::Table t = lumaplot::cli::ReadTable(file.string(), request, false);
    benchmark::DoNotOptimize(t.Rows);
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(file)));
}
BENCHMARK(BM_ReadTwoColumnFile)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The scanner of plain lines alone, on text in memory, into columns that are
// written already (no page faults): what reading costs beyond the file's
// bytes and the columns' memory.
void BM_ScanPlainLines(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::string text = TwoColumns(rows);
  const std::size_t bytes = text.size();
  text.append(16, '\0');  // the bytes after the lines that the scanner may read
  const lumaplot::cli::RowReader reader(lumaplot::cli::Separator::Blanks, 1, {2}, false);
  std::vector<lumaplot::Real> x(static_cast<std::size_t>(rows)), y(x.size());
  lumaplot::Real* out[] = {x.data(), y.data()};
  for (auto _ : state) {
    const char* p = text.data();
    lumaplot::Real lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    const std::size_t n = reader.ScanPlainLines(p, text.data() + bytes, x.size(), out, lo, hi);
    if (n != x.size()) std::abort();
    benchmark::DoNotOptimize(lo);
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ScanPlainLines)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The whole program: `lumaplot --stream ARGS` with `lines` on its standard
// input, until it ends. False when it did not end well.
bool RunStream(const std::string& input, const std::vector<std::string>& args,
               const std::vector<std::string>& env) {
  int in[2];
  if (::pipe(in) != 0) std::abort();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::close(in[0]);
    ::close(in[1]);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv = {const_cast<char*>(LUMAPLOT_CLI), const_cast<char*>("--stream")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(LUMAPLOT_CLI, argv.data());
    ::_exit(97);
  }
  ::close(in[0]);
  std::size_t done = 0;
  while (done < input.size()) {
    const ssize_t n = ::write(in[1], input.data() + done, input.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(in[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void StreamBench(benchmark::State& state, const std::vector<std::string>& args,
                 const std::vector<std::string>& env) {
  const int rows = static_cast<int>(state.range(0));
  const std::string input = TwoColumns(rows);
  for (auto _ : state) {
    if (!RunStream(input, args, env)) {
      state.SkipWithError("lumaplot --stream did not end with status 0");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * rows);  // lines per second
}

// Live: DPlot draws each line as it comes; the key script answers the menu.
void BM_StreamLive(benchmark::State& state) {
  StreamBench(state, {"--x", "1", "--y", "2"},
              {"LUMAPLOT_DISPLAY=headless", "LUMAPLOT_KEYS=Enter"});
}
BENCHMARK(BM_StreamLive)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same in a real window, which shows the picture at most at the
// display's refresh rate: set beside BM_StreamLive, what the window costs
// (a present a line would cost more than the whole headless run).
void BM_StreamLiveWindow(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    state.SkipWithError("no window: needs a display (DISPLAY, e.g. of Xvfb)");
    return;
  }
  StreamBench(state, {"--x", "1", "--y", "2"},
              {"LUMAPLOT_DISPLAY=window", "LUMAPLOT_SCALE=1", "LUMAPLOT_KEYS=Enter"});
}
BENCHMARK(BM_StreamLiveWindow)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StreamToPng(benchmark::State& state) {
  const std::string out = (fs::temp_directory_path() / "lumaplot-bench-stream.png").string();
  StreamBench(state, {"--x", "1", "--y", "2", "-o", out}, {"LUMAPLOT_DISPLAY=headless"});
}
BENCHMARK(BM_StreamToPng)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with a rolling window of the last 2000 points, redrawn as the X
// axis follows.
void BM_StreamLiveLast(benchmark::State& state) {
  StreamBench(state, {"--x", "1", "--y", "2", "--last", "2000"},
              {"LUMAPLOT_DISPLAY=headless", "LUMAPLOT_KEYS=Enter"});
}
BENCHMARK(BM_StreamLiveLast)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
