// The demonstration's whole tour, headless with `auto` keys: plotshow run as a
// child process (it ends the program at its last page), with and without PNG
// snapshots at its 37 waits. The time reported is the child's CPU time (user +
// system); wall time is a counter. plotshow is found beside this program's
// build directory: <build>/bench/plotshow_bench -> <build>/demo/plotshow.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path DemoDirectory() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return self.parent_path().parent_path() / "demo";
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// Runs the tour once; false when it could not be run or did not end with 0.
bool RunTour(const std::string& snapshots, double& cpu, double& wall) {
  const fs::path dir = DemoDirectory();
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("LUMAPLOT_DISPLAY", "headless", 1);
    setenv("LUMAPLOT_KEYS", "auto", 1);
    setenv("LUMAPLOT_SEED", "1", 1);
    setenv("LUMAPLOT_PRINTER", "/dev/null", 1);
    if (snapshots.empty()) {
      unsetenv("LUMAPLOT_SNAPSHOTS");
    } else {
      setenv("LUMAPLOT_SNAPSHOTS", snapshots.c_str(), 1);
    }
    if (freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
    execl((dir / "plotshow").c_str(), "plotshow", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void TimeTour(benchmark::State& state, const std::string& snapshots) {
  double wallTotal = 0;
  for (auto _ : state) {
    double cpu = 0, wall = 0;
    if (!RunTour(snapshots, cpu, wall)) {
      state.SkipWithError(
          ("plotshow did not run to its end from " + DemoDirectory().string()).c_str());
      return;
    }
    state.SetIterationTime(cpu);
    wallTotal += wall;
  }
  state.counters["wall_s"] = benchmark::Counter(wallTotal, benchmark::Counter::kAvgIterations);
}

void BM_TourWithoutSnapshots(benchmark::State& state) { TimeTour(state, ""); }
BENCHMARK(BM_TourWithoutSnapshots)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TourWithSnapshots(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("plotshow-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  TimeTour(state, dir.string());
  fs::remove_all(dir);
}
BENCHMARK(BM_TourWithSnapshots)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
