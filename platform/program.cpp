#include "lumaplot/platform/program.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "lumaplot/platform/display.h"
#include "lumaplot/platform/printer_port.h"
#include "lumaplot/platform/terminal_keys.h"
#include "lumaplot/platform/text_console.h"

namespace lumaplot {
namespace {

// A host's C++ streams need nothing here: in step with stdio (the default)
// they write through it, and buffers of their own are flushed by the streams'
// clean-up as exit runs. Naming them would set the C++ streams up at the start
// of every program, a tenth of a millisecond.
void LeaveTerminalAndFiles() {
  RestoreTerminal();
  NormVideo();
  PrinterPortClose();
  std::fflush(nullptr);
}

}  // namespace

void EndProgram(int status) {
  // A second ending while the first one closes things (a close that fails and
  // reports it) only flushes and leaves: exit() must not run twice.
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  CloseDisplay();
  LeaveTerminalAndFiles();
  std::exit(status);
}

void EndProgramWithoutDisplay(int status) {
  LeaveTerminalAndFiles();
  std::_Exit(status);
}

}  // namespace lumaplot
