// The keyboard, as the library's code sees it: a key-pressed test and a key
// read in which an extended key reads as 0 followed by its scan code.
//
// Keys come from a key script when one is set (LUMAPLOT_KEYS or
// LUMAPLOT_KEYS_FILE, or UseKeyScript), else from the window's key events, else
// from the terminal. A read that finds no key waiting is a wait: the display is
// shown (or a snapshot written) first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumaplot {

// True when a key is waiting in the keyboard buffer. Polls the display.
bool KeyPressed();

// Reads one byte of a key; an extended key gives 0, then its scan code.
std::uint8_t ReadKey();

// Reads the key source settings (LUMAPLOT_KEYS, LUMAPLOT_KEYS_FILE) unless
// they were read already; a bad script or an unreadable script file writes a
// message naming it to standard error and ends the program with status 3.
// Every keyboard call does this first; graphics start-up does it too, so that
// such a run ends before anything is drawn.
void ConfigureKeyboard();

// Replaces the key source by a script in the token language of the README.
// A bad token writes a message naming it to standard error and ends the
// program with status 3.
void UseKeyScript(const std::string& script);

// Drops every key source setting read so far, so that the next keyboard use
// reads the environment again (tests).
void ResetKeyboard();

// Keys the keyboard buffer holds at most; keys pushed beyond are dropped, as a
// full keyboard buffer does.
inline constexpr std::size_t KeyBufferCapacity = 256;

// Puts one key into the keyboard buffer, as typed (window events, tests).
// code: a character 1..255, or scan code * 256 for an extended key.
void PushKey(std::uint16_t code);

}  // namespace lumaplot
