// Display names for tests of the window's faults.
#pragma once

#include <filesystem>
#include <string>

namespace lumaplot::testing {

// A display no X server answers: its number has neither a socket nor a lock
// file of a running server (as a DISPLAY left behind by a closed session).
inline std::string UnusedDisplay() {
  for (int n = 90; n < 1000; ++n) {
    const std::string number = std::to_string(n);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) &&
        !std::filesystem::exists("/tmp/.X" + number + "-lock")) {
      return ":" + number;
    }
  }
  return ":999";
}

}  // namespace lumaplot::testing
