// lumaplot --stream end to end, through a pipe the test writes at its own
// pace: the pictures after N lines against the same lines plotted from a file
// with the same limits, re-ranging, --last, keys while the pipe is silent,
// Esc then N or Y, the end of the input, bad lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_cases.h"
#include "plot/plot_test_support.h"  // ReadPngRgb
#include "support/child_process.h"

namespace lumaplot::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using cli::Num;

// The command with standard input a pipe the test holds.
class PipedRun {
 public:
  // Starts the command in `dir` with the pipe as its standard input. Errors go to stderr.txt,
  // where Stderr() reads them, and standard output is dropped. The parent keeps just the write
  // end, so the test decides when lines arrive and when the input ends.
  PipedRun(const std::vector<std::string>& args, const std::vector<std::string>& env,
           const fs::path& dir)
      : dir_(dir) {
    int in[2];
    EXPECT_EQ(::pipe(in), 0);
    pid_ = ::fork();
    // The child must close its own copy of the write end too. While it held one, its standard
    // input would not reach the end even after the test called Close().
    if (pid_ == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::close(in[0]);
      ::close(in[1]);
      const int err = ::open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(err, STDERR_FILENO);
      const int out = ::open("/dev/null", O_WRONLY);
      ::dup2(out, STDOUT_FILENO);
      // Status 98 means the directory could not be entered, 97 that the program could not be
      // started. _exit leaves without running the exit handlers copied from the test process.
      if (::chdir(dir.c_str()) != 0) ::_exit(98);
      // putenv keeps the pointer instead of copying the text. The strings in `env` outlive the
      // call, as execv or _exit follows at once.
      for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> argv = {const_cast<char*>(LUMAPLOT_CLI)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      // execv finds the end of the arguments by this null pointer.
      argv.push_back(nullptr);
      ::execv(LUMAPLOT_CLI, argv.data());
      ::_exit(97);
    }
    ::close(in[0]);
    writer_ = in[1];
  }
  // Collects a child that Wait has not, for instance when an assertion left the test early or Wait
  // ran out of time. Without the kill, waitpid could block for as long as the program runs.
  ~PipedRun() {
    Close();
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  // A pipe may accept fewer bytes than offered, so the loop goes on from `done` until the whole
  // text is written.
  void Write(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(writer_, text.data() + done, text.size() - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }
  // Ends the program's input. The descriptor is set to -1 so that the destructor, which calls this
  // again, does not close a number that may since belong to another file.
  void Close() {
    if (writer_ >= 0) ::close(writer_);
    writer_ = -1;
  }

  // The exit status, or -1 when the program has not ended within the time.
  int Wait(std::chrono::milliseconds limit = 30s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      rusage usage{};
      if (::wait4(pid_, &status, WNOHANG, &usage) == pid_) {
        waited_ = true;
        peakKb_ = usage.ru_maxrss;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(5ms);
    }
    return -1;
  }
  bool Running() {
    int status = 0;
    return ::waitpid(pid_, &status, WNOHANG) == 0;
  }

  // Peak resident memory in KiB, once Wait has seen the end (with the pages
  // the child shared with the test before its exec).
  long PeakKb() const { return peakKb_; }

  // Reads the file afresh at each call, so it can also be used in a failure message while the
  // program is still running.
  std::string Stderr() const {
    std::ifstream in(dir_ / "stderr.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  fs::path dir_;
  pid_t pid_ = -1;
  int writer_ = -1;
  bool waited_ = false;
  long peakKb_ = 0;
};

// Gives false at the time limit, so a picture that never comes fails the test instead of hanging
// it.
bool WaitForFile(const fs::path& p, std::chrono::milliseconds limit = 20s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (fs::exists(p)) {
      std::this_thread::sleep_for(50ms);  // written whole
      return true;
    }
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

// Pixel rows 0..lastRow of two pictures the same.
::testing::AssertionResult SameRows(const fs::path& a, const fs::path& b, int lastRow = 1 << 30) {
  int aw = 0, ah = 0, bw = 0, bh = 0;
  const std::vector<std::uint8_t> pa = ReadPngRgb(a.string(), aw, ah);
  const std::vector<std::uint8_t> pb = ReadPngRgb(b.string(), bw, bh);
  if (pa.empty() || pb.empty())
    return ::testing::AssertionFailure() << "cannot read " << a << " or " << b;
  if (aw != bw || ah != bh) return ::testing::AssertionFailure() << "sizes differ";
  // lastRow is inclusive: 337 compares 338 rows. The default of 1 << 30 is beyond the height of
  // these pictures, so min picks the whole picture, and adding 1 to it does not overflow.
  const int rows = std::min(ah, lastRow + 1);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < aw; ++x) {
      // Three bytes a pixel, row after row. In a picture 640 wide, pixel (2, 1) starts at 3 * (640
      // + 2) = 1926.
      const std::size_t i = 3 * (static_cast<std::size_t>(y) * aw + x);
      if (pa[i] != pb[i] || pa[i + 1] != pb[i + 1] || pa[i + 2] != pb[i + 2]) {
        return ::testing::AssertionFailure()
               << a << " differs from " << b << " first at (" << x << ", " << y << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lumaplot-stream-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs a writable string, and dir_
    // can be set only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (!HasFailure()) {
      // With an error code, remove_all reports a failed cleanup there instead of throwing out of
      // TearDown.
      std::error_code ignored;
      fs::remove_all(dir_, ignored);
    }
  }
  fs::path Path(const std::string& n) const { return dir_ / n; }
  ChildResult Run(const std::vector<std::string>& args, const std::string& input = "",
                  const std::vector<std::string>& env = {}) const {
    std::vector<std::string> e = {"LUMAPLOT_DISPLAY=headless"};
    e.insert(e.end(), env.begin(), env.end());
    return RunProgram(LUMAPLOT_CLI, args, e, input, 60, dir_.string());
  }
  // The file plot of lines first..last (from 1) of `text`, numbered from
  // `first`, with the given limits.
  void FilePlot(const std::string& name, const std::vector<std::string>& lines, int first, int last,
                const std::string& xrange, const std::string& yrange,
                const std::vector<std::string>& extra = {}) const {
    std::string text;
    // The number written in front is the line's place in the stream, not in this file. For first =
    // 201 the file starts with "201 ...", so its points keep the X they had in the stream.
    for (int i = first; i <= last; ++i) text += std::to_string(i) + " " + lines[i - 1] + "\n";
    std::ofstream(Path(name + ".txt")) << text;
    std::vector<std::string> args = {"-o", name + ".png", "--xrange", xrange, "--yrange", yrange};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(name + ".txt");
    const ChildResult r = Run(args);
    ASSERT_EQ(r.ExitStatus, 0) << r.Stderr;
  }
  fs::path dir_;
};

std::string Join(const std::vector<std::string>& lines, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += lines[i] + "\n";
  return s;
}

// The re-ranging rule, written out for the test: a point outside the limits
// gives X from the first kept point (line numbers: a span of 10 at least)
// to the last plus a quarter of the span, Y the kept extremes with a tenth
// of their span above and below.
struct Limits {
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  // False until the first point, which therefore sets the limits whatever its value.
  bool Set = false;
};
// Replays the points in order, because the limits depend on when a point last fell outside, not
// just on the points kept. A first point of 2 gives X 1 to 13.5 (span 10, plus 2.5) and Y 1.98 to
// 2.02 (span taken as 0.2).
Limits Model(const std::vector<double>& ys, std::size_t n, std::size_t last = 0) {
  Limits l;
  for (std::size_t p = 1; p <= n; ++p) {
    const double x = static_cast<double>(p);
    const double y = ys[p - 1];
    // A point exactly on a limit counts as inside and changes nothing.
    if (l.Set && x >= l.XMin && x <= l.XMax && y >= l.YMin && y <= l.YMax) continue;
    // The first point still kept: with last = 100, point 300 gives 201, while up to point 100
    // nothing has been dropped. Zero for `last` keeps them all.
    const std::size_t from = last != 0 && p > last ? p - last + 1 : 1;
    double lo = ys[from - 1], hi = lo;
    for (std::size_t k = from; k <= p; ++k) {
      lo = std::min(lo, ys[k - 1]);
      hi = std::max(hi, ys[k - 1]);
    }
    const double xs = std::max(x - static_cast<double>(from), 10.0);
    l.XMin = static_cast<double>(from);
    // For point 60 with all points kept, the span is 59 and the axis ends at 60 + 14.75 = 74.75.
    // While the span is held at 10, XMin + 10 is beyond x and is taken instead.
    l.XMax = std::max(x, l.XMin + xs) + xs * 0.25;
    // Equal values have no span, so a tenth of the value stands in, or 1 when the value is 0.
    // Otherwise YMin and YMax would coincide.
    const double s = hi - lo == 0 ? (lo == 0 ? 1 : std::fabs(lo) / 10) : hi - lo;
    l.YMin = lo - s * 0.1;
    l.YMax = hi + s * 0.1;
    l.Set = true;
  }
  return l;
}
std::string R(double a, double b) { return Num(a) + ":" + Num(b); }

// [SECTION] Pictures against the file's

TEST_F(StreamTest, ThePictureAfterNLinesIsTheFilesWithTheSameLimits) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 60; ++i) lines.push_back(Num(std::sin(i / 7.0) * 3) + " " + Num(i * 0.1));
  const ChildResult r = Run({"--stream", "-o", "live.png", "--every", "20", "-y", "1,2", "--xrange",
                             "0:70", "--yrange", "-4:7"},
                            Join(lines, lines.size()));
  ASSERT_EQ(r.ExitStatus, 0) << r.Stderr;
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    FilePlot("file" + std::to_string(k), lines, 1, 20 * k, "0:70", "-4:7");
    char frame[32];
    std::snprintf(frame, sizeof frame, "live-%04d.png", k);
    EXPECT_TRUE(SameRows(Path(frame), Path("file" + std::to_string(k) + ".png")));
  }
  EXPECT_TRUE(SameRows(Path("live.png"), Path("file3.png")));
  // 60 lines at 20 a frame make three frames. The end of the input must not add a fourth.
  EXPECT_FALSE(fs::exists(Path("live-0004.png")));
}

TEST_F(StreamTest, APointLeavingTheAxesRangesThemAnewWithAMargin) {
  std::vector<std::string> lines;
  std::vector<double> ys;
  for (int i = 1; i <= 90; ++i) {
    ys.push_back(i < 50 ? std::sin(i / 5.0) : (i - 45) * 0.5);  // climbs away after line 50
    lines.push_back(Num(ys.back()));
  }
  const ChildResult r = Run({"--stream", "-o", "live.png", "--every", "30"}, Join(lines, 90));
  ASSERT_EQ(r.ExitStatus, 0) << r.Stderr;
  Limits before = Model(ys, 30);
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const Limits l = Model(ys, 30 * static_cast<std::size_t>(k));
    if (k > 1) {
      EXPECT_GT(l.YMax, before.YMax);  // ranged anew, not for each point
    }
    before = l;
    FilePlot("file" + std::to_string(k), lines, 1, 30 * k, R(l.XMin, l.XMax), R(l.YMin, l.YMax));
    char frame[32];
    std::snprintf(frame, sizeof frame, "live-%04d.png", k);
    EXPECT_TRUE(SameRows(Path(frame), Path("file" + std::to_string(k) + ".png")));
  }
}

TEST_F(StreamTest, LastKeepsARollingWindowThatTheXAxisFollows) {
  std::vector<std::string> lines;
  std::vector<double> ys;
  for (int i = 1; i <= 300; ++i) {
    ys.push_back(std::cos(i / 20.0) * i);
    lines.push_back(Num(ys.back()));
  }
  const ChildResult r = Run({"--stream", "-o", "live.png", "--last", "100"}, Join(lines, 300));
  ASSERT_EQ(r.ExitStatus, 0) << r.Stderr;
  const Limits l = Model(ys, 300, 100);
  // Limits set at point p end at p + 24.75, so they are renewed by p + 25 at the latest. The last
  // renewal is thus at point 276 or later, which puts XMin at 177 or more. A window that never
  // moved would leave it at 1.
  EXPECT_GT(l.XMin, 150);
  FilePlot("file", lines, 201, 300, R(l.XMin, l.XMax), R(l.YMin, l.YMax), {"--x", "1"});
  EXPECT_TRUE(SameRows(Path("live.png"), Path("file.png")));
}

TEST_F(StreamTest, BadLinesAreReportedOnceCountedAndSkipped) {
  const ChildResult r = Run({"--stream", "-o", "live.png", "--xrange", "0:5", "--yrange", "0:4"},
                            "1\n2\nxx\n# a comment\n3 \n4,5\n");
  ASSERT_EQ(r.ExitStatus, 0) << r.Stderr;
  EXPECT_NE(r.Stderr.find("standard input:3:1: \"xx\" is not a number"), std::string::npos)
      << r.Stderr;
  EXPECT_NE(r.Stderr.find("standard input: 2 bad lines skipped of 6"), std::string::npos)
      << r.Stderr;
  // "4,5" is a line of the first separator's file: blanks, so one field "4,5".
  EXPECT_NE(r.Stderr.find("standard input:6:1: \"4,5\" is not a number"), std::string::npos);
  std::ofstream(Path("file.txt")) << "1\n2\n3\n";
  ASSERT_EQ(Run({"-o", "file.png", "--xrange", "0:5", "--yrange", "0:4", "file.txt"}).ExitStatus,
            0);
  EXPECT_TRUE(SameRows(Path("live.png"), Path("file.png")));
}

// [SECTION] Memory

// With --last the kept points are a ring, and a line that has no end is
// dropped past a limit: two million lines with 8 MiB of one line among them
// take the memory of a short run. The line is a bad line like any other.
TEST_F(StreamTest, LastBoundsMemoryThroughAnyInputEvenALineWithoutAnEnd) {
  PipedRun run({"--stream", "-o", "live.png", "--last", "1000", "--x", "1", "--y", "2"},
               {"LUMAPLOT_DISPLAY=headless"}, dir_);
  std::string chunk;
  const auto lines = [&](int from, int to) {
    for (int i = from; i <= to; ++i) {
      chunk += std::to_string(i) + " " + std::to_string(i % 97) + "\n";
      if (chunk.size() >= (1u << 16)) {
        run.Write(chunk);
        chunk.clear();
      }
    }
    run.Write(chunk);
    chunk.clear();
  };
  lines(1, 1'000'000);
  run.Write(std::string(8u << 20, 'x') + "\n");
  lines(1'000'002, 2'000'001);
  run.Close();
  ASSERT_EQ(run.Wait(), 0) << run.Stderr();
  EXPECT_NE(run.Stderr().find("standard input:1000001:1: a line longer than 1 MiB (skipped)"),
            std::string::npos)
      << run.Stderr();
  EXPECT_NE(run.Stderr().find("1 bad line skipped of 2000001"), std::string::npos) << run.Stderr();
#ifndef LUMAPLOT_SANITIZED  // the sanitizers' own memory would hide the program's
  // Keeping every point (32 MB) or the whole line (8 MiB and more) would each go past this.
  EXPECT_LT(run.PeakKb(), 12 * 1024);
#endif
}

// [SECTION] Keys while the stream runs

// The live picture is DPlot's: each marker is drawn before the next segment
// (Plot draws every line first), so these pictures have no markers.
TEST_F(StreamTest, KeysWorkWhileThePipeIsSilentAndEscNGoesOn) {
  PipedRun run({"--stream", "--markers", "0", "--xrange", "0:12", "--yrange", "0:12"},
               {"LUMAPLOT_DISPLAY=headless", "LUMAPLOT_SNAPSHOTS=" + Path("shots").string(),
                "LUMAPLOT_KEYS=after:200 +Esc N Enter"},
               dir_);
  run.Write("1\n2\n3\n4\n5\n");
  // Nothing more comes: the question must appear all the same.
  ASSERT_TRUE(WaitForFile(Path("shots/0001.png"))) << run.Stderr();
  EXPECT_TRUE(run.Running());
  // Sent only after the first snapshot exists, so that picture can hold no more than the first
  // five points.
  run.Write("6\n7\n8\n9\n10\n");
  run.Close();
  ASSERT_EQ(run.Wait(), 0) << run.Stderr();
  // The question over the five points, then the plot menu over all ten.
  std::ofstream(Path("five.txt")) << "1\n2\n3\n4\n5\n";
  std::ofstream(Path("ten.txt")) << "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";
  for (const char* n : {"five", "ten"}) {
    ASSERT_EQ(Run({"-o", std::string(n) + ".png", "--markers", "0", "--xrange", "0:12", "--yrange",
                   "0:12", std::string(n) + ".txt"})
                  .ExitStatus,
              0);
  }
  // Only rows 0 to 337 are compared, as the question and the menu are absent from the file's
  // picture.
  EXPECT_TRUE(SameRows(Path("shots/0001.png"), Path("five.png"), 337));
  EXPECT_TRUE(SameRows(Path("shots/0002.png"), Path("ten.png"), 337));
  EXPECT_FALSE(fs::exists(Path("shots/0003.png")));
}

TEST_F(StreamTest, EscYStopsReadingAndTheMenuFollowsWhileThePipeStaysOpen) {
  PipedRun run({"--stream", "--xrange", "0:12", "--yrange", "0:12"},
               {"LUMAPLOT_DISPLAY=headless", "LUMAPLOT_SNAPSHOTS=" + Path("shots").string(),
                "LUMAPLOT_KEYS=after:200 +Esc Y Enter"},
               dir_);
  run.Write("1\n2\n3\n");
  ASSERT_EQ(run.Wait(), 0) << run.Stderr();  // the pipe is still open: reading had stopped
  std::ofstream(Path("three.txt")) << "1\n2\n3\n";
  ASSERT_EQ(
      Run({"-o", "three.png", "--xrange", "0:12", "--yrange", "0:12", "three.txt"}).ExitStatus, 0);
  // Snapshot 1 is the question, so the menu is number 2.
  EXPECT_TRUE(SameRows(Path("shots/0002.png"), Path("three.png"), 337));  // the plot menu
  EXPECT_FALSE(fs::exists(Path("shots/0003.png")));
}

TEST_F(StreamTest, TheEndOfInputShowsTheBadLinesCountThenTheMenu) {
  // Two Enters are scripted, one for the message and one for the menu. Exactly two snapshots show
  // that neither was skipped and nothing else asked for a key.
  const ChildResult r =
      Run({"--stream"}, "1\n2\nbad\n3\n",
          {"LUMAPLOT_SNAPSHOTS=" + Path("shots").string(), "LUMAPLOT_KEYS=Enter Enter"});
  ASSERT_EQ(r.ExitStatus, 0) << r.Stderr;
  EXPECT_TRUE(fs::exists(Path("shots/0002.png")));  // the count's message, then the menu
  EXPECT_FALSE(fs::exists(Path("shots/0003.png")));
}

TEST_F(StreamTest, WrongStreamCommandLines) {
  // Status 2 goes with options that do not fit together, 1 with values out of range or a failure
  // to start. The last row is a valid command line: it fails because Run sets the headless display
  // and, unlike the test above, no key script is given.
  for (const auto& [args, status, message] :
       std::vector<std::tuple<std::vector<std::string>, int, std::string>>{
           {{"--stream", "a.txt"}, 2, "--stream reads standard input"},
           {{"--stream", "-k", "pie"}, 2, "--stream draws lines"},
           {{"--stream", "--every", "5"}, 2, "--every needs -o FILE.png"},
           {{"--stream", "-o", "x.png", "--last", "1"}, 1, "--last \"1\": out of range"},
           {{"--stream", "-o", "x.png", "-y", "1-17"}, 1, "--stream draws at most 16 curves"},
           {{"--stream"}, 1, "no window can be opened here"}}) {
    const ChildResult r = Run(args, "1\n");
    EXPECT_EQ(r.ExitStatus, status) << r.Stderr;
    EXPECT_NE(r.Stderr.find(message), std::string::npos) << r.Stderr;
  }
}

}  // namespace
}  // namespace lumaplot::testing
