// The real window (SDL2, loaded when the first window is wanted). The
// adapter's picture is one texture of the adapter's size, stretched by the
// renderer with nearest-neighbour pixels to the 4:3 shape of the monitor it was
// made for (640 x 350 EGA pixels show as 640 x 480 at scale 1) and letterboxed
// when the window is resized to another shape. The picture is shown only when
// the program waits for a key or polls the keyboard, only when it changed and
// at most at the display's refresh rate, so drawing runs at full speed;
// keyboard polls are paced (LUMAPLOT_PACE) so that a person sees step-by-step
// pictures grow.
//
// A window is a window only where a person can see it: on a video driver that
// shows one (x11, wayland ...), never on SDL's invisible ones. However the
// window goes (its close button, another client destroying it), the program
// ends as Alt-X and Yes end it; a display that is lost ends it at once.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "lumaplot/platform/display_backend.h"
#include "lumaplot/platform/environment.h"
#include "lumaplot/platform/program.h"
#include "lumaplot/platform/sdl_library.h"
#include "lumaplot/platform/window_keys.h"
#include "lumaplot/platform/window_x11.h"

namespace lumaplot::display {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int FallbackRefreshRate = 60;  // Hz, when the display does not say
constexpr auto PumpInterval =
    std::chrono::milliseconds(1);  // unpaced polls: events at most this often
constexpr double FitShare = 0.9;   // of the usable screen, for the default scale
constexpr double MinScale = 0.25;
constexpr double MaxScale = 16;

// SDL's video drivers that show nothing a person could see.
constexpr std::array<std::string_view, 3> InvisibleDrivers = {"offscreen", "dummy", "evdev"};

bool ClampSaid = false;  // a scale too large for the screen was said once

// The 4:3 shape of an adapter's screen at scale 1: its width, and 3/4 of it.
int ShapeWidth(const AdapterInfo& a) { return a.Width; }
int ShapeHeight(const AdapterInfo& a) { return a.Width * 3 / 4; }

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The video drivers of the session the program runs in (SDL_VIDEODRIVER, when
// the user sets it, wins over this); empty when there is no session.
std::string SessionDrivers() {
  std::string drivers;
  if (IsSet("DISPLAY")) drivers = "x11";
  if (IsSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

}  // namespace

bool HasGraphicalSession() { return !SessionDrivers().empty(); }

namespace {

// Whole multiples of the adapter's pixels (at 1 and above) keep them even.
double Even(double scale) { return scale >= 1 ? std::floor(scale) : scale; }

class WindowDisplay final : public Backend {
 public:
  explicit WindowDisplay(const SdlLibrary& sdl) : sdl_(sdl) {}

  ~WindowDisplay() override {
    // A window destroyed by another client is not torn down: the program is
    // ending, and SDL would only make requests about a window that is gone.
    if (X11WindowGone()) return;
    if (texture_ != nullptr) sdl_.SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) sdl_.SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) sdl_.SDL_DestroyWindow(window_);
    StopWatchingX11();
    if (videoStarted_) sdl_.SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(const AdapterInfo& adapter, std::string* why) {
    sdl_.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl-C ends the program as usual
    sdl_.SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    const std::string drivers = SessionDrivers();
    if (!drivers.empty()) sdl_.SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (sdl_.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      return Fail(why, std::string("SDL cannot start its video") +
                           (IsSet("DISPLAY") ? std::string(" on DISPLAY ") + std::getenv("DISPLAY")
                                             : std::string()) +
                           ": " + sdl_.SDL_GetError());
    }
    videoStarted_ = true;
    const char* driver = sdl_.SDL_GetCurrentVideoDriver();
    const std::string_view name = driver != nullptr ? driver : "";
    if (std::find(InvisibleDrivers.begin(), InvisibleDrivers.end(), name) !=
        InvisibleDrivers.end()) {
      return Fail(why, "SDL's \"" + std::string(name) + "\" video driver shows no window");
    }

    const double scale = WindowScale(adapter);
    const int w = std::max(1, static_cast<int>(std::lround(scale * ShapeWidth(adapter))));
    const int h = std::max(1, static_cast<int>(std::lround(scale * ShapeHeight(adapter))));
    window_ = sdl_.SDL_CreateWindow("Lumaplot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                    h, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) return Fail(why, sdl_.SDL_GetError());
    renderer_ = sdl_.SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr)
      renderer_ = sdl_.SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) return Fail(why, sdl_.SDL_GetError());
    WatchX11(sdl_, window_);
    sdl_.SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // tells when another client destroys it

    SDL_DisplayMode mode{};
    const int rate = sdl_.SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0
                         ? mode.refresh_rate
                         : FallbackRefreshRate;
    frameInterval_ =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    const double pace = PaceSetting();
    if (pace > 0) {
      pollInterval_ =
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / pace));
    }
    // Black until the program first waits or polls.
    sdl_.SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    sdl_.SDL_RenderClear(renderer_);
    sdl_.SDL_RenderPresent(renderer_);
    lastPresent_ = Clock::now();
    return true;
  }

  DisplayKind Kind() const override { return DisplayKind::Window; }

  void BeforeWait() override {
    HandleEvents();
    ShowIfDue(Clock::now());
  }

  void Poll() override {
    Clock::time_point now = Clock::now();
    if (pollInterval_ > Clock::duration::zero()) {
      if (nextPoll_ > now) {
        std::this_thread::sleep_until(nextPoll_);
        now = Clock::now();
      }
      nextPoll_ = std::max(nextPoll_, now) + pollInterval_;
    }
    if (now - lastPump_ >= PumpInterval) {
      lastPump_ = now;
      HandleEvents();
    }
    ShowIfDue(now);
  }

  // Blocks until an event comes, or until a picture still to be shown is due.
  void WaitEvent() override {
    ShowIfDue(Clock::now());
    int timeoutMs = -1;
    if (NeedsShowing()) {
      const auto left = lastPresent_ + frameInterval_ - Clock::now();
      timeoutMs = std::max<int>(
          1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
    SDL_Event event;
    if (sdl_.SDL_WaitEventTimeout(&event, timeoutMs) != 0) Handle(event);
    HandleEvents();
    ShowIfDue(Clock::now());
  }

 private:
  bool Fail(std::string* why, const std::string& problem) {
    if (why != nullptr) *why = problem;
    return false;
  }

  // LUMAPLOT_SCALE, or fitted to the screen; never a window larger than the
  // screen it opens on.
  double WindowScale(const AdapterInfo& adapter) {
    SDL_Rect usable{};
    const bool known =
        sdl_.SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
    const std::optional<double> asked = ScaleSetting();
    if (!known) return asked.value_or(1);
    const double fits = std::min(static_cast<double>(usable.w) / ShapeWidth(adapter),
                                 static_cast<double>(usable.h) / ShapeHeight(adapter));
    if (!asked) return std::clamp(Even(FitShare * fits), MinScale, MaxScale);
    if (*asked <= fits) return *asked;
    const double scale = std::max(MinScale, Even(fits));
    if (!ClampSaid) {
      std::fprintf(stderr,
                   "LUMAPLOT_SCALE=%g: a window of %ld x %ld is larger than the screen (%d x %d): "
                   "scale %g is used\n",
                   *asked, std::lround(*asked * ShapeWidth(adapter)),
                   std::lround(*asked * ShapeHeight(adapter)), usable.w, usable.h, scale);
      ClampSaid = true;
    }
    return scale;
  }

  void HandleEvents() {
    SDL_Event event;
    while (sdl_.SDL_PollEvent(&event) != 0) Handle(event);
    if (X11WindowGone()) EndProgram(0);  // as the close button
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        EndProgram(0);  // closing the window ends the program, as Alt-X and Yes do
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) EndProgram(0);
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          redraw_ = true;
        }
        break;
      case SDL_SYSWMEVENT:
        NoteX11Event(event.syswm.msg);
        break;
      case SDL_KEYDOWN:
        if (const std::uint16_t code = WindowKeyDownCode(event.key.keysym)) WindowKey(code);
        break;
      case SDL_TEXTINPUT:
        WindowTextKeys(event.text.text, static_cast<std::uint16_t>(sdl_.SDL_GetModState()),
                       WindowKey);
        break;
      default:
        break;
    }
  }

  // The window must be drawn again (it lost its picture), or the screen is
  // not what the window shows.
  bool NeedsShowing() const {
    if (redraw_ || !shownValid_) return true;
    const Framebuffer& fb = Screen();
    return !(fb.Palette == shownPalette_ && fb.MaxColor == shownMaxColor_ &&
             fb.Pixels == shownPixels_);
  }

  // Shows the picture when it needs showing and a frame has passed since the
  // last one: a still screen costs a comparison, not a frame.
  void ShowIfDue(Clock::time_point now) {
    if (now - lastPresent_ < frameInterval_ || !NeedsShowing()) return;
    Present();
  }

  // Copies the framebuffer through the palette into the texture and shows it.
  void Present() {
    lastPresent_ = Clock::now();
    redraw_ = false;
    const Framebuffer& fb = Screen();
    shownPixels_ = fb.Pixels;
    shownPalette_ = fb.Palette;
    shownMaxColor_ = fb.MaxColor;
    shownValid_ = true;

    sdl_.SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    sdl_.SDL_RenderClear(renderer_);
    if (fb.Width > 0 && fb.Height > 0 && EnsureTexture(fb.Width, fb.Height)) {
      std::array<std::uint32_t, 256> argb{};
      for (int i = 0; i < 256; ++i) {
        const Rgb c = IndexToRgb(fb, static_cast<std::uint8_t>(i));
        argb[static_cast<std::size_t>(i)] =
            0xFF000000u | (std::uint32_t{c.R} << 16) | (std::uint32_t{c.G} << 8) | c.B;
      }
      void* pixels = nullptr;
      int pitch = 0;
      if (sdl_.SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        const std::uint8_t* src = fb.Pixels.data();
        for (int y = 0; y < fb.Height; ++y) {
          auto* row =
              reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
          for (int x = 0; x < fb.Width; ++x) row[x] = argb[*src++];
        }
        sdl_.SDL_UnlockTexture(texture_);
      }
      // Letterboxed 4:3 (the adapter's monitor shape) inside the window.
      int ow = 0, oh = 0;
      sdl_.SDL_GetRendererOutputSize(renderer_, &ow, &oh);
      SDL_Rect dst{0, 0, ow, oh};
      if (static_cast<long>(ow) * 3 > static_cast<long>(oh) * 4) {
        dst.w = oh * 4 / 3;
        dst.x = (ow - dst.w) / 2;
      } else {
        dst.h = ow * 3 / 4;
        dst.y = (oh - dst.h) / 2;
      }
      sdl_.SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
    sdl_.SDL_RenderPresent(renderer_);
  }

  bool EnsureTexture(int w, int h) {
    if (texture_ != nullptr && textureW_ == w && textureH_ == h) return true;
    if (texture_ != nullptr) sdl_.SDL_DestroyTexture(texture_);
    texture_ = sdl_.SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, w, h);
    textureW_ = w;
    textureH_ = h;
    if (texture_ != nullptr) sdl_.SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    return texture_ != nullptr;
  }

  const SdlLibrary& sdl_;

  // What the window shows now.
  std::vector<std::uint8_t> shownPixels_;
  PaletteValues shownPalette_{};
  int shownMaxColor_ = 0;
  bool shownValid_ = false;
  bool redraw_ = false;  // the window lost its picture (exposed, resized)

  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  Clock::duration frameInterval_{};
  Clock::duration pollInterval_{};  // zero: unpaced
  Clock::time_point nextPoll_{};
  Clock::time_point lastPump_{};
  Clock::time_point lastPresent_{};
};

}  // namespace

std::unique_ptr<Backend> OpenWindow(const AdapterInfo& adapter, std::string* why) {
  if (!HasGraphicalSession() && !IsSet("SDL_VIDEODRIVER")) {
    if (why != nullptr) {
      *why = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
    }
    return nullptr;
  }
  const SdlLibrary* sdl = LoadSdl(why);
  if (sdl == nullptr) return nullptr;
  auto window = std::make_unique<WindowDisplay>(*sdl);
  if (!window->Open(adapter, why)) return nullptr;
  return window;
}

}  // namespace lumaplot::display
