// Linked in front of the README's host program: this object's static
// initialiser runs before the library's own and before main, and already uses
// the keyboard. A key script that cannot be used ends the run right here, as
// cleanly as anywhere else (message, status 3).
#include <lumaplot.h>

namespace {

[[maybe_unused]] const bool KeyWaitingAtStart = lumaplot::KeyPressed();

}  // namespace
