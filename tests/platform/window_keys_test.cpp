// The window's keys: SDL's key-down and text events as PC key codes.
#include "lumaplot/platform/window_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "lumaplot/platform/pc_keys.h"
#include "support/case_names.h"

namespace lumaplot::display {
namespace {

struct KeyCase {
  const char* Name;
  SDL_Keycode Sym;
  std::uint16_t Mod;
  std::uint16_t Code;  // 0: the text event carries the key
};

// Tests are named by their case (the value itself would print as bytes).
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.Name; }

class WindowKeyDown : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeyDown, GivesThePcCode) {
  const KeyCase& c = GetParam();
  SDL_Keysym key{};
  key.sym = c.Sym;
  key.mod = c.Mod;
  EXPECT_EQ(WindowKeyDownCode(key), c.Code);
}

INSTANTIATE_TEST_SUITE_P(
    WindowKeys, WindowKeyDown,
    ::testing::Values(
        KeyCase{"Enter", SDLK_RETURN, KMOD_NONE, PcEnter},
        KeyCase{"KeypadEnter", SDLK_KP_ENTER, KMOD_NUM, PcEnter},
        KeyCase{"ShiftTab", SDLK_TAB, KMOD_LSHIFT, PcShiftTab},
        KeyCase{"F10", SDLK_F10, KMOD_NONE, 0x4400}, KeyCase{"F12", SDLK_F12, KMOD_NONE, PcF12},
        // The keypad's second meaning only without NumLock.
        KeyCase{"Keypad8IsUp", SDLK_KP_8, KMOD_NONE, PcUp},
        KeyCase{"Keypad8WithNumLockIsText", SDLK_KP_8, KMOD_NUM, 0},
        KeyCase{"KeypadPeriodIsDel", SDLK_KP_PERIOD, KMOD_NONE, PcDel},
        KeyCase{"LetterIsText", SDLK_x, KMOD_NONE, 0}, KeyCase{"AltX", SDLK_x, KMOD_LALT, 0x2D00},
        KeyCase{"Alt1", SDLK_1, KMOD_LALT, 0x7800}, KeyCase{"Alt9", SDLK_9, KMOD_LALT, 0x8000},
        KeyCase{"Alt0", SDLK_0, KMOD_LALT, 0x8100}, KeyCase{"CtrlA", SDLK_a, KMOD_LCTRL, 1},
        KeyCase{"CtrlZ", SDLK_z, KMOD_RCTRL, 26}, KeyCase{"CtrlDigitIsText", SDLK_5, KMOD_LCTRL, 0},
        // AltGr (right Alt, or Ctrl with it) types characters.
        KeyCase{"AltGrXIsText", SDLK_x, KMOD_RALT, 0},
        KeyCase{"CtrlAltGrQIsText", SDLK_q, KMOD_LCTRL | KMOD_RALT, 0}),
    testing::NamedBy([](const KeyCase& c) { return c.Name; }));

std::vector<std::uint16_t> Typed;
void Type(std::uint16_t code) { Typed.push_back(code); }

TEST(WindowKeys, TextTypesCodePage437OnlyWithoutAltOrCtrl) {
  WindowTextKeys("a\xC3\xA9\xE2\x82\xAC\xCE\xB2", KMOD_NONE, Type);  // a, e-acute, euro, beta
  EXPECT_EQ(Typed, (std::vector<std::uint16_t>{'a', 0x82, 0xE1}));   // no euro in code page 437
  Typed.clear();
  WindowTextKeys("x", KMOD_LALT, Type);
  WindowTextKeys("x", KMOD_LCTRL, Type);
  EXPECT_TRUE(Typed.empty());
  WindowTextKeys("@", KMOD_RALT, Type);  // AltGr types
  EXPECT_EQ(Typed, (std::vector<std::uint16_t>{'@'}));
}

}  // namespace
}  // namespace lumaplot::display
