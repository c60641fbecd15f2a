// The demonstration's start-up and its tour of the library, one page after
// another, each announced by an explanation box from "Demoe.txt".
#pragma once

#include <string>

namespace lumaplot {

// Everything before the first explanation box: the driver directory
// (LUMAPLOT_DRIVER_PATH, else the current directory), "Demoe.txt" (in the
// current directory, else in shareDir; missing: fatal error 8 on the text
// screen), the data sets, graphics mode and the warning on a display other than
// EGA.
void StartDemo(const std::string& shareDir);

// The tour's 18 steps; ends the program with status 0 after the last box.
[[noreturn]] void RunTour();

}  // namespace lumaplot
