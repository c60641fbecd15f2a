// Keys from the terminal, for runs that have no window and no key script:
// standard input in raw mode (no echo, no line editing), restored at exit, on
// the usual ending signals, before a line is read and when a window opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace lumaplot {

// Decodes terminal bytes into key codes: characters (UTF-8 turned into code
// page 437), Enter, Backspace, and the escape sequences of the arrows, Home,
// End, Ins, Del, PgUp, PgDn and F1..F10; Esc followed by a letter is Alt and
// that letter. Returns the bytes used; a sequence cut off at the end is left
// for the next call unless `complete` (no more bytes are coming soon), when a
// lone Esc is the Esc key.
std::size_t DecodeTerminalKeys(std::string_view bytes, bool complete,
                               std::vector<std::uint16_t>& keys);

// True when standard input is a terminal.
bool TerminalHasKeys();

// Moves the keys typed so far into the buffer; with `block`, first waits until
// at least one key comes (false when standard input ends).
bool TerminalReadKeys(std::deque<std::uint16_t>& buffer, bool block);

// Leaves raw mode (harmless when it is not on).
void RestoreTerminal();

}  // namespace lumaplot
