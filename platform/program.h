// Ending the program.
#pragma once

namespace lumaplot {

// "The program ends": closes the display, flushes output and ends the process.
// The library always ends with status 0; status 3 is the key script's
// "used up" ending.
[[noreturn]] void EndProgram(int status = 0);

// Ends the process at once when the display is lost: the same flushing and
// restoring as EndProgram, but nothing of the display is touched and no exit
// handler or static destructor runs (the window's libraries among them would
// talk to a display that is gone).
[[noreturn]] void EndProgramWithoutDisplay(int status);

}  // namespace lumaplot
