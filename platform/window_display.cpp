// The real window (SDL2). The adapter's picture is stretched with nearest-
// neighbour pixels to the 4:3 shape of the monitor it was made for (640 x 350
// EGA pixels show as 640 x 480 at scale 1) and letterboxed when the window is
// resized to another shape. The picture is shown only when the program waits
// for a key or polls the keyboard, at most at the display's refresh rate, so
// drawing runs at full speed; keyboard polls are paced (LUMAPLOT_PACE) so that
// a person sees step-by-step pictures grow.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "lumaplot/platform/display_backend.h"
#include "lumaplot/platform/environment.h"
#include "lumaplot/platform/pc_keys.h"
#include "lumaplot/platform/program.h"

namespace lumaplot::display {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int FallbackRefreshRate = 60;  // Hz, when the display does not say
constexpr auto PumpInterval =
    std::chrono::milliseconds(1);  // unpaced polls: events at most this often
constexpr double FitShare = 0.9;   // of the usable screen, for the default scale

// The 4:3 shape of an adapter's screen at scale 1: its width, and 3/4 of it.
int ShapeWidth(const AdapterInfo& a) { return a.Width; }
int ShapeHeight(const AdapterInfo& a) { return a.Width * 3 / 4; }

double FittedScale(const AdapterInfo& adapter) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return 1;
  double s = std::min(FitShare * usable.w / ShapeWidth(adapter),
                      FitShare * usable.h / ShapeHeight(adapter));
  if (s >= 1) s = std::floor(s);  // whole multiples keep the pixels even
  return std::clamp(s, 0.25, 16.0);
}

// The key a key-down event stands for; 0 when the text event that follows it
// carries the key (letters, digits, punctuation).
// Alt is the left Alt key: the right one is AltGr on many layouts and types
// characters of its own.
bool AltHeld(Uint16 mod) { return (mod & KMOD_LALT) != 0; }
bool CtrlHeld(Uint16 mod) { return (mod & KMOD_CTRL) != 0 && (mod & KMOD_RALT) == 0; }

std::uint16_t KeyDownCode(const SDL_Keysym& key) {
  const bool alt = AltHeld(key.mod);
  const bool ctrl = CtrlHeld(key.mod);
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const bool numLock = (key.mod & KMOD_NUM) != 0;
  const SDL_Keycode sym = key.sym;
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return PcEnter;
    case SDLK_ESCAPE:
      return PcEsc;
    case SDLK_BACKSPACE:
      return PcBackspace;
    case SDLK_TAB:
      return shift ? PcShiftTab : PcTab;
    case SDLK_UP:
      return PcUp;
    case SDLK_DOWN:
      return PcDown;
    case SDLK_LEFT:
      return PcLeft;
    case SDLK_RIGHT:
      return PcRight;
    case SDLK_HOME:
      return PcHome;
    case SDLK_END:
      return PcEnd;
    case SDLK_PAGEUP:
      return PcPgUp;
    case SDLK_PAGEDOWN:
      return PcPgDn;
    case SDLK_INSERT:
      return PcIns;
    case SDLK_DELETE:
      return PcDel;
    default:
      break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12)
    return FunctionKeyCode(static_cast<int>(sym - SDLK_F1) + 1);
  if (!numLock) {
    // The keypad's second meaning, as on the PC.
    switch (sym) {
      case SDLK_KP_8:
        return PcUp;
      case SDLK_KP_2:
        return PcDown;
      case SDLK_KP_4:
        return PcLeft;
      case SDLK_KP_6:
        return PcRight;
      case SDLK_KP_7:
        return PcHome;
      case SDLK_KP_1:
        return PcEnd;
      case SDLK_KP_9:
        return PcPgUp;
      case SDLK_KP_3:
        return PcPgDn;
      case SDLK_KP_0:
        return PcIns;
      case SDLK_KP_PERIOD:
        return PcDel;
      default:
        break;
    }
  }
  const bool letter = sym >= SDLK_a && sym <= SDLK_z;
  const bool digit = sym >= SDLK_0 && sym <= SDLK_9;
  if (alt && (letter || digit)) return AltKeyCode(static_cast<char>(sym));
  if (ctrl && letter) return static_cast<std::uint16_t>(sym - SDLK_a + 1);
  return 0;
}

class WindowDisplay final : public Backend {
 public:
  ~WindowDisplay() override {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(const AdapterInfo& adapter, std::string* why) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl-C ends the program as usual
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(why);
    videoStarted_ = true;
    const double scale = ScaleSetting().value_or(FittedScale(adapter));
    const int w = std::max(1, static_cast<int>(std::lround(scale * ShapeWidth(adapter))));
    const int h = std::max(1, static_cast<int>(std::lround(scale * ShapeHeight(adapter))));
    window_ = SDL_CreateWindow("Lumaplot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) return Fail(why);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) return Fail(why);

    SDL_DisplayMode mode{};
    const int rate = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0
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
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
  }

  DisplayKind Kind() const override { return DisplayKind::Window; }

  void BeforeWait() override {
    HandleEvents();
    Present();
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
    if (now - lastPresent_ >= frameInterval_) Present();
  }

  void WaitEvent() override {
    SDL_Event event;
    if (SDL_WaitEvent(&event) != 0) Handle(event);
    HandleEvents();
  }

 private:
  bool Fail(std::string* why) {
    if (why != nullptr) *why = SDL_GetError();
    return false;
  }

  void HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(event);
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        EndProgram(0);  // closing the window ends the program, as Alt-X and Yes do
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) EndProgram(0);
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          Present(true);
        }
        break;
      case SDL_KEYDOWN:
        if (const std::uint16_t code = KeyDownCode(event.key.keysym)) WindowKey(code);
        break;
      case SDL_TEXTINPUT: {
        // Alt and Ctrl combinations came as key-down codes already.
        const Uint16 mod = static_cast<Uint16>(SDL_GetModState());
        if (AltHeld(mod) || CtrlHeld(mod)) break;
        std::string_view text(event.text.text);
        while (!text.empty()) {
          char32_t c = 0;
          std::size_t used = DecodeUtf8(text, c);
          if (used == 0) break;
          const int code = UnicodeToCp437(c);
          if (code >= 32) WindowKey(static_cast<std::uint16_t>(code));
          text.remove_prefix(used);
        }
        break;
      }
      default:
        break;
    }
  }

  // Copies the framebuffer through the palette into the texture and shows it.
  // A picture that has not changed since it was last shown is not shown again
  // (unless the window lost it): a still screen costs a comparison, not a frame.
  void Present(bool force = false) {
    lastPresent_ = Clock::now();
    const Framebuffer& fb = Screen();
    const bool same = shownValid_ && fb.Palette == shownPalette_ && fb.MaxColor == shownMaxColor_ &&
                      fb.Pixels == shownPixels_;
    if (same && !force) return;
    shownPixels_ = fb.Pixels;
    shownPalette_ = fb.Palette;
    shownMaxColor_ = fb.MaxColor;
    shownValid_ = true;

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (fb.Width > 0 && fb.Height > 0 && EnsureTexture(fb.Width, fb.Height)) {
      std::array<std::uint32_t, 256> argb{};
      for (int i = 0; i < 256; ++i) {
        const Rgb c = IndexToRgb(fb, static_cast<std::uint8_t>(i));
        argb[static_cast<std::size_t>(i)] =
            0xFF000000u | (std::uint32_t{c.R} << 16) | (std::uint32_t{c.G} << 8) | c.B;
      }
      void* pixels = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        const std::uint8_t* src = fb.Pixels.data();
        for (int y = 0; y < fb.Height; ++y) {
          auto* row =
              reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
          for (int x = 0; x < fb.Width; ++x) row[x] = argb[*src++];
        }
        SDL_UnlockTexture(texture_);
      }
      // Letterboxed 4:3 (the adapter's monitor shape) inside the window.
      int ow = 0, oh = 0;
      SDL_GetRendererOutputSize(renderer_, &ow, &oh);
      SDL_Rect dst{0, 0, ow, oh};
      if (static_cast<long>(ow) * 3 > static_cast<long>(oh) * 4) {
        dst.w = oh * 4 / 3;
        dst.x = (ow - dst.w) / 2;
      } else {
        dst.h = ow * 3 / 4;
        dst.y = (oh - dst.h) / 2;
      }
      SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);
  }

  bool EnsureTexture(int w, int h) {
    if (texture_ != nullptr && textureW_ == w && textureH_ == h) return true;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    textureW_ = w;
    textureH_ = h;
    if (texture_ != nullptr) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    return texture_ != nullptr;
  }

  // What the window shows now.
  std::vector<std::uint8_t> shownPixels_;
  PaletteValues shownPalette_{};
  int shownMaxColor_ = 0;
  bool shownValid_ = false;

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
  auto window = std::make_unique<WindowDisplay>();
  if (!window->Open(adapter, why)) return nullptr;
  return window;
}

}  // namespace lumaplot::display
