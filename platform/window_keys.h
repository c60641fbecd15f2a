// Keys typed in the window: SDL's key and text events turned into the PC key
// codes of the keyboard buffer (a character is its code page 437 code, an
// extended key its scan code * 256). Only SDL's types and constants are used
// here, no SDL function.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>

namespace lumaplot::display {

// Alt is the left Alt key: the right one is AltGr on many layouts and types
// characters of its own. Ctrl with AltGr is AltGr too.
bool WindowAltHeld(std::uint16_t mod);
bool WindowCtrlHeld(std::uint16_t mod);

// The key a key-down event stands for; 0 when the text event that follows it
// carries the key (letters, digits, punctuation typed without Alt or Ctrl).
// Alt with a letter or digit is its Alt code, Ctrl with a letter 1..26.
std::uint16_t WindowKeyDownCode(const SDL_Keysym& key);

// Calls typed(code) for each character of a text event (UTF-8) that code page
// 437 has; nothing while Alt or Ctrl is held (`mod`), as those combinations
// came as key-down codes already.
void WindowTextKeys(std::string_view utf8, std::uint16_t mod, void (*typed)(std::uint16_t));

}  // namespace lumaplot::display
