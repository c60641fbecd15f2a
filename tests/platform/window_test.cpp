// The real window, under Xvfb: window_probe runs in window mode on a private X
// server; xdotool presses keys, xwd photographs the window, and the photograph
// is compared with the framebuffer the probe wrote. Closing the window (the
// message a window manager sends) ends the program with status 0.
//
// Skipped, with a message, only when Xvfb is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/case_names.h"
#include "support/child_process.h"
#include "support/png_reader.h"

// Last: Xlib's macros (None, Status, True ...) would break the headers above.
#include <X11/Xlib.h>

#ifndef LUMAPLOT_WINDOW_PROBE
#error "LUMAPLOT_WINDOW_PROBE (the path of window_probe) is set by tests/platform/extra.cmake"
#endif

namespace lumaplot {
namespace {

namespace fs = std::filesystem;

using testing::ReadPng;
using Clock = std::chrono::steady_clock;
constexpr auto Patience = std::chrono::seconds(20);

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

// Reads from fd until `until` appears in what was read, or the time is up.
bool ReadUntil(int fd, std::string& seen, const std::string& until) {
  const auto deadline = Clock::now() + Patience;
  std::size_t searchFrom = 0;
  while (seen.find(until, searchFrom) == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buf[512];
    const ssize_t got = read(fd, buf, sizeof buf);
    if (got <= 0) return false;
    seen.append(buf, static_cast<std::size_t>(got));
  }
  return true;
}

// A process of our own, ended by its id when the test is done with it.
struct Process {
  pid_t Pid = -1;
  int Out = -1;         // its standard output
  int Err = -1;         // its standard error, when captured
  std::string Seen;     // read, not yet expected
  std::string History;  // expected already

  ~Process() { Stop(); }
  void Stop() {
    if (Pid > 0) {
      kill(Pid, SIGTERM);
      waitpid(Pid, nullptr, 0);
      Pid = -1;
    }
    for (int* fd : {&Out, &Err}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
  }
  // Waits at most `patience` for the process to end; its exit status, or -1
  // (a signal, or still running: then it is ended).
  int Wait(Clock::duration patience = Patience) {
    const auto deadline = Clock::now() + patience;
    int status = 0;
    while (Clock::now() < deadline) {
      if (waitpid(Pid, &status, WNOHANG) == Pid) {
        Pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Stop();
    return -1;
  }
  // Everything it wrote to standard error (once it has ended).
  std::string Stderr() {
    std::string text;
    char buf[512];
    ssize_t got;
    while (Err >= 0 && (got = read(Err, buf, sizeof buf)) > 0)
      text.append(buf, static_cast<std::size_t>(got));
    return text;
  }
  // The next line that starts with the text in `expected`, reading on.
  bool Expect(const std::string& text) {
    if (!ReadUntil(Out, Seen, text)) return false;
    const std::size_t end = Seen.find(text) + text.size();
    History += Seen.substr(0, end);
    Seen.erase(0, end);
    return true;
  }
};

// Starts a private X server; its display number comes back through -displayfd.
bool StartXvfb(const std::string& xvfb, Process& server, std::string& display) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  server.Pid = fork();
  if (server.Pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execl(xvfb.c_str(), xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "2048x1536x24",
          "-nolisten", "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  server.Out = fds[0];
  if (!ReadUntil(server.Out, server.Seen, "\n")) return false;
  display = ":" + server.Seen.substr(0, server.Seen.find('\n'));
  return true;
}

bool StartProbe(Process& probe, const std::vector<std::string>& env, const std::string& png,
                const std::string& polls) {
  int fds[2], errs[2];
  if (pipe(fds) != 0) return false;
  if (pipe(errs) != 0) return false;
  probe.Pid = fork();
  if (probe.Pid == 0) {
    dup2(fds[1], 1);
    dup2(errs[1], 2);
    for (int fd : {fds[0], fds[1], errs[0], errs[1]}) close(fd);
    unsetenv("LUMAPLOT_KEYS");
    unsetenv("LUMAPLOT_KEYS_FILE");
    for (const std::string& e : env) putenv(strdup(e.c_str()));
    if (polls.empty()) {
      execl(LUMAPLOT_WINDOW_PROBE, LUMAPLOT_WINDOW_PROBE, png.c_str(), static_cast<char*>(nullptr));
    } else {
      execl(LUMAPLOT_WINDOW_PROBE, LUMAPLOT_WINDOW_PROBE, png.c_str(), polls.c_str(),
            static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  close(fds[1]);
  close(errs[1]);
  probe.Out = fds[0];
  probe.Err = errs[0];
  return true;
}

// An XWD file (as xwd writes it: ZPixmap, 24 or 32 bits a pixel) as RGB.
bool ReadXwd(const std::string& path, RgbImage& image, std::string& problem) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  auto field = [&](int i) {
    const std::size_t o = static_cast<std::size_t>(i) * 4;
    return (std::uint32_t{data[o]} << 24) | (std::uint32_t{data[o + 1]} << 16) |
           (std::uint32_t{data[o + 2]} << 8) | data[o + 3];
  };
  if (data.size() < 100) {
    problem = "no XWD header";
    return false;
  }
  const std::uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5);
  const std::uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
  const std::uint32_t masks[3] = {field(14), field(15), field(16)};
  const std::uint32_t colors = field(19);
  const std::size_t pixels = headerSize + std::size_t{colors} * 12;
  if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) ||
      data.size() < pixels + std::size_t{bytesPerLine} * height) {
    problem = "unexpected XWD layout";
    return false;
  }
  image.Width = static_cast<int>(width);
  image.Height = static_cast<int>(height);
  image.Pixels.resize(std::size_t{width} * height * 3);
  const std::size_t bytes = bitsPerPixel / 8;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = data.data() + pixels + std::size_t{y} * bytesPerLine + x * bytes;
      std::uint32_t v = 0;
      for (std::size_t b = 0; b < bytes; ++b) {
        v |= std::uint32_t{p[byteOrder == 0 ? b : bytes - 1 - b]} << (8 * b);
      }
      for (int c = 0; c < 3; ++c) {
        const std::uint32_t mask = masks[c];
        image.Pixels[(std::size_t{y} * width + x) * 3 + static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>((v & mask) >> __builtin_ctz(mask));
      }
    }
  }
  return true;
}

// Sends the window the message a window manager sends when its close button
// is clicked.
bool CloseWindow(const std::string& display, unsigned long window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(x, window, False, NoEventMask, &event) != 0;
  XSync(x, False);
  XCloseDisplay(x);
  return sent;
}

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty())
      GTEST_SKIP()
          << "Xvfb is not installed (scripts/install-deps installs it): no real window test";
    xdotool_ = FindProgram("xdotool");
    xwd_ = FindProgram("xwd");
    ASSERT_FALSE(xdotool_.empty()) << "xdotool is not installed (scripts/install-deps installs it)";
    ASSERT_FALSE(xwd_.empty())
        << "xwd is not installed (x11-apps; scripts/install-deps installs it)";
    dir_ = fs::temp_directory_path() / ("lumaplot_window_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    ASSERT_TRUE(StartXvfb(xvfb, server_, display_)) << "Xvfb did not start";
  }
  void TearDown() override {
    probe_.Stop();
    server_.Stop();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Starts the probe for an adapter and waits for its window and its first
  // wait (or, with polls, for its polling).
  void StartOn(const char* adapter, const std::string& pace = "0", const std::string& polls = "",
               const std::string& scale = "1") {
    ASSERT_TRUE(StartProbe(probe_,
                           {"DISPLAY=" + display_, "LUMAPLOT_DISPLAY=window",
                            std::string("LUMAPLOT_ADAPTER=") + adapter, "LUMAPLOT_SCALE=" + scale,
                            "LUMAPLOT_PACE=" + pace},
                           Framebuffer(), polls));
    const char* until = polls.empty() ? "waiting\n" : "polling\n";
    ASSERT_TRUE(probe_.Expect(until)) << "the probe did not start: " << probe_.Seen;
    const auto found = X(xdotool_, {"search", "--sync", "--name", "^Lumaplot$"});
    ASSERT_EQ(found.ExitStatus, 0) << found.Stderr;
    window_ = std::stoul(found.Stdout);
    ASSERT_TRUE(ReadPng(Framebuffer(), framebuffer_));
  }

  testing::ChildResult X(const std::string& program, const std::vector<std::string>& args) {
    return testing::RunProgram(program, args, {"DISPLAY=" + display_}, "", 20);
  }

  // Photographs the window until it shows what `shows` accepts (the picture
  // appears at the probe's wait, a moment after it says "waiting").
  ::testing::AssertionResult Photograph(const std::function<std::string(const RgbImage&)>& shows,
                                        RgbImage& shot) {
    const std::string path = (dir_ / "shot.xwd").string();
    std::string last = "no photograph";
    for (const auto deadline = Clock::now() + std::chrono::seconds(5); Clock::now() < deadline;) {
      const auto r = X(xwd_, {"-silent", "-id", std::to_string(window_), "-out", path});
      if (r.ExitStatus != 0) return ::testing::AssertionFailure() << "xwd: " << r.Stderr;
      if (!ReadXwd(path, shot, last)) return ::testing::AssertionFailure() << last;
      last = shows(shot);
      if (last.empty()) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    WritePng((dir_ / "shot.png").string(), shot);
    return ::testing::AssertionFailure() << last;
  }

  std::string Framebuffer() const { return (dir_ / "framebuffer.png").string(); }

  std::string xdotool_, xwd_, display_;
  fs::path dir_;
  Process server_, probe_;
  unsigned long window_ = 0;
  RgbImage framebuffer_;
};

// A first differing pixel, or empty when the shot shows the framebuffer row
// for row through `rowOf` from column `left` on.
std::string Differs(const RgbImage& shot, const RgbImage& fb, int left, int width, int height,
                    const std::function<int(int)>& rowOf) {
  if (shot.Width < left + width || shot.Height != height) {
    return "the window is " + std::to_string(shot.Width) + " x " + std::to_string(shot.Height);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!(shot.At(left + x, y) == fb.At(x * fb.Width / width, rowOf(y)))) {
        return "first difference at window pixel (" + std::to_string(left + x) + ", " +
               std::to_string(y) + ")";
      }
    }
  }
  return "";
}

TEST_F(RealWindow, ShowsTheFramebufferReadsKeysAndEndsWhenClosed) {
  StartOn("vga");  // 640 x 480 is 4:3 already: the window is the framebuffer, pixel for pixel
  RgbImage shot;
  EXPECT_TRUE(Photograph(
      [&](const RgbImage& s) {
        return Differs(s, framebuffer_, 0, 640, 480, [](int y) { return y; });
      },
      shot));

  ASSERT_EQ(X(xdotool_, {"windowfocus", std::to_string(window_)}).ExitStatus, 0);
  ASSERT_EQ(X(xdotool_, {"key", "a", "Down", "alt+x", "F1", "Return"}).ExitStatus, 0);
  for (const char* key : {"key 97\n", "key 20480\n", "key 11520\n", "key 15104\n", "key 13\n"}) {
    EXPECT_TRUE(probe_.Expect(key)) << "expected " << key << "after: " << probe_.Seen;
  }
  ASSERT_TRUE(probe_.Expect("waiting\n"));

  ASSERT_TRUE(CloseWindow(display_, window_));
  EXPECT_EQ(probe_.Wait(), 0);
}

TEST_F(RealWindow, StretchesTheAdapterTo43AndLetterboxesWhenResized) {
  StartOn("ega");  // 640 x 350 pixels on a 4:3 monitor: 640 x 480 at scale 1
  // Nearest-neighbour rows: window row y shows framebuffer row (y + 1/2) * 350 / 480.
  const auto egaRow = [](int y) { return (2 * y + 1) * 350 / 960; };
  RgbImage shot;
  EXPECT_TRUE(Photograph(
      [&](const RgbImage& s) { return Differs(s, framebuffer_, 0, 640, 480, egaRow); }, shot));

  // Wider than 4:3: the picture keeps its shape in the middle, black beside it.
  ASSERT_EQ(X(xdotool_, {"windowsize", std::to_string(window_), "960", "480"}).ExitStatus, 0);
  EXPECT_TRUE(Photograph(
      [&](const RgbImage& s) {
        if (s.Width != 960) return std::string("not resized yet");
        for (int y = 0; y < s.Height; ++y) {
          for (int x : {0, 159, 800, 959}) {
            if (!(s.At(x, y) == Rgb{0, 0, 0}))
              return "no black bar at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
          }
        }
        return Differs(s, framebuffer_, 160, 640, 480, egaRow);
      },
      shot));
  ASSERT_TRUE(CloseWindow(display_, window_));
  EXPECT_EQ(probe_.Wait(), 0);
}

TEST_F(RealWindow, PacesKeyboardPolls) {
  StartOn("ega", "100", "50");  // 50 polls at 100 a second: half a second at least
  ASSERT_TRUE(probe_.Expect("waiting\n"));
  const std::string& said = probe_.History;
  const std::size_t at = said.find("polled 50 in ");
  ASSERT_NE(at, std::string::npos) << said;
  EXPECT_GE(std::stoi(said.substr(at + 13)), 480) << said;
  ASSERT_TRUE(CloseWindow(display_, window_));
  EXPECT_EQ(probe_.Wait(), 0);
}

TEST_F(RealWindow, AltDigitsAndCtrlLettersHaveCodesOfTheirOwn) {
  StartOn("vga");
  ASSERT_EQ(X(xdotool_, {"windowfocus", std::to_string(window_)}).ExitStatus, 0);
  ASSERT_EQ(X(xdotool_, {"key", "alt+1", "alt+2", "alt+3", "alt+4", "alt+5", "alt+6", "alt+7",
                         "alt+8", "alt+9", "alt+0", "ctrl+a", "ctrl+b", "ctrl+z"})
                .ExitStatus,
            0);
  // Alt-1..Alt-9 are scan codes 0x78..0x80, Alt-0 0x81; Ctrl-A..Ctrl-Z 1..26.
  for (int code :
       {0x7800, 0x7900, 0x7A00, 0x7B00, 0x7C00, 0x7D00, 0x7E00, 0x7F00, 0x8000, 0x8100, 1, 2, 26}) {
    const std::string key = "key " + std::to_string(code) + "\n";
    EXPECT_TRUE(probe_.Expect(key)) << "expected " << key << "after: " << probe_.Seen;
  }
  ASSERT_TRUE(CloseWindow(display_, window_));
  EXPECT_EQ(probe_.Wait(), 0);
}

TEST_F(RealWindow, AScaleBeyondTheScreenIsClampedToItAndSaidOnce) {
  // 16 x 640 x 480 on a 2048 x 1536 screen: the largest whole scale that fits is 3.
  StartOn("vga", "0", "", "16");
  RgbImage shot;
  EXPECT_TRUE(Photograph(
      [&](const RgbImage& s) {
        return Differs(s, framebuffer_, 0, 1920, 1440, [](int y) { return y / 3; });
      },
      shot));
  ASSERT_TRUE(CloseWindow(display_, window_));
  EXPECT_EQ(probe_.Wait(), 0);
  EXPECT_EQ(probe_.Stderr(),
            "LUMAPLOT_SCALE=16: a window of 10240 x 7680 is larger than the screen (2048 x 1536): "
            "scale 3 is used\n");
}

TEST_F(RealWindow, ARunWithAWindowLoadsSdl2ThenAndOnlyThen) {
  const auto result = testing::RunProgram(
      LUMAPLOT_DISPLAY_PROBE, {},
      {"DISPLAY=" + display_, "LUMAPLOT_DISPLAY=window", "LUMAPLOT_KEYS=Enter", "LUMAPLOT_SCALE=1"},
      "", 20);
  ASSERT_EQ(result.ExitStatus, 0) << result.Stdout << result.Stderr;
  EXPECT_EQ(result.Stdout.rfind("display window\n", 0), 0u) << result.Stdout;
  bool linked = false, loaded = false;
  std::istringstream lines(result.Stdout);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("/libSDL2-2.0.so.0") == std::string::npos) continue;
    linked = linked || line.rfind("linked ", 0) == 0;
    loaded = loaded || line.rfind("loaded ", 0) == 0;
  }
  EXPECT_FALSE(linked) << result.Stdout;
  EXPECT_TRUE(loaded) << result.Stdout;
}

// A program linked fully static has no dynamic loader to bring SDL2 in: with
// a display there, auto says why it runs headless, and nothing is loaded.
TEST_F(RealWindow, AStaticallyLinkedProgramRunsHeadlessAndSaysWhy) {
#ifndef LUMAPLOT_STATIC_DISPLAY_PROBE
  GTEST_SKIP() << "this build links no program fully static";
#else
  const auto result = testing::RunProgram(
      LUMAPLOT_STATIC_DISPLAY_PROBE, {},
      {"DISPLAY=" + display_, "LUMAPLOT_DISPLAY=auto", "LUMAPLOT_KEYS=Enter"}, "", 20);
  ASSERT_EQ(result.ExitStatus, 0) << result.Stdout << result.Stderr;
  EXPECT_EQ(result.Stdout, "display headless\n");  // no shared object, linked or loaded
  EXPECT_EQ(result.Stderr,
            "LUMAPLOT_DISPLAY=auto: no window (SDL2 cannot be loaded: the program is linked "
            "statically): running headless\n");
#endif
}

// [SECTION] The window under faults: each ends the program by itself, within
// a bounded wait, with its exit status and what it says.

enum class Fault {
  ServerEnds,       // the X server shuts down
  ClientKilled,     // the server drops the program's connection (xdotool windowkill)
  WindowDestroyed,  // another client destroys the window (xdotool windowclose)
};

struct FaultCase {
  const char* Name;
  Fault What;
  bool Polling;  // during a dynamic plot's polls, else at a wait for a key
};

// Tests are named by their case (the value itself would print as bytes).
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.Name; }

class WindowFault : public RealWindow, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(WindowFault, EndsTheProgramAtOnce) {
  const FaultCase& c = GetParam();
  // Polls paced at 100 a second for hours: the probe is inside them.
  StartOn("ega", "100", c.Polling ? "1000000" : "");
  const auto start = Clock::now();
  switch (c.What) {
    case Fault::ServerEnds:
      server_.Stop();
      break;
    case Fault::ClientKilled:
      ASSERT_EQ(X(xdotool_, {"windowkill", std::to_string(window_)}).ExitStatus, 0);
      break;
    case Fault::WindowDestroyed:
      ASSERT_EQ(X(xdotool_, {"windowclose", std::to_string(window_)}).ExitStatus, 0);
      break;
  }
  const int status = probe_.Wait(std::chrono::seconds(5));
  const auto took = Clock::now() - start;
  const std::string said = probe_.Stderr();
  EXPECT_LT(took, std::chrono::seconds(3));
  if (c.What == Fault::WindowDestroyed) {
    // As the close button: status 0, nothing said.
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said, "");
  } else {
    EXPECT_EQ(status, 3) << said;
    EXPECT_EQ(said, "the window's display " + display_ +
                        " is gone (its X server ended or closed the connection)\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    RealWindow, WindowFault,
    ::testing::Values(FaultCase{"ServerEndsAtAWait", Fault::ServerEnds, false},
                      FaultCase{"ServerEndsDuringPolls", Fault::ServerEnds, true},
                      FaultCase{"ClientKilledAtAWait", Fault::ClientKilled, false},
                      FaultCase{"ClientKilledDuringPolls", Fault::ClientKilled, true},
                      FaultCase{"WindowDestroyedAtAWait", Fault::WindowDestroyed, false},
                      FaultCase{"WindowDestroyedDuringPolls", Fault::WindowDestroyed, true}),
    testing::NamedBy([](const FaultCase& c) { return c.Name; }));

}  // namespace
}  // namespace lumaplot
