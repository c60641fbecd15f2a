// Ending the program.
#pragma once

namespace lumaplot {

// "The program ends": closes the display, flushes output and ends the process.
// The library always ends with status 0; status 3 is the key script's
// "used up" ending.
[[noreturn]] void EndProgram(int status = 0);

}  // namespace lumaplot
