/*
 * Turns SDL key-down and text events into PC key codes, dividing the work between two functions.
 * WindowKeyDownCode handles named keys and Alt or Ctrl combinations, and its 0 leaves a key to the
 * text event. WindowTextKeys delivers those characters, applying the same modifier tests so that
 * both agree on what a combination is.
 */
#include "lumaplot/platform/window_keys.h"

#include "lumaplot/platform/pc_keys.h"

namespace lumaplot::display {

bool WindowAltHeld(std::uint16_t mod) { return (mod & KMOD_LALT) != 0; }

// Right Alt cancels Ctrl because AltGr can arrive as Ctrl plus right Alt; otherwise WindowTextKeys
// would drop AltGr characters.
bool WindowCtrlHeld(std::uint16_t mod) { return (mod & KMOD_CTRL) != 0 && (mod & KMOD_RALT) == 0; }

std::uint16_t WindowKeyDownCode(const SDL_Keysym& key) {
  const bool alt = WindowAltHeld(key.mod);
  const bool ctrl = WindowCtrlHeld(key.mod);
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
  // With NumLock on, keypad digits fall through to 0.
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
  // Tested before Ctrl, so left Alt wins when both are held.
  if (alt && (letter || digit)) return AltKeyCode(static_cast<char>(sym));
  // SDL's letter codes are consecutive lowercase ASCII: Ctrl-C gives 99 - 97 + 1 = 3.
  if (ctrl && letter) return static_cast<std::uint16_t>(sym - SDLK_a + 1);
  return 0;
}

void WindowTextKeys(std::string_view utf8, std::uint16_t mod, void (*typed)(std::uint16_t)) {
  if (WindowAltHeld(mod) || WindowCtrlHeld(mod)) return;
  while (!utf8.empty()) {
    char32_t c = 0;
    const std::size_t used = DecodeUtf8(utf8, c);
    // Without progress the loop would never end, so the remaining bytes are dropped.
    if (used == 0) break;
    const int code = UnicodeToCp437(c);
    // Results below 32 are skipped, but their bytes are still consumed.
    if (code >= 32) typed(static_cast<std::uint16_t>(code));
    utf8.remove_prefix(used);
  }
}

}  // namespace lumaplot::display
