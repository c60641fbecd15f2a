#include "lumaplot/platform/program.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "lumaplot/platform/display.h"
#include "lumaplot/platform/printer_port.h"
#include "lumaplot/platform/terminal_keys.h"
#include "lumaplot/platform/text_console.h"

namespace lumaplot {
namespace {

void LeaveTerminalAndFiles() {
  // The standard streams exist once an Init object does: the library may end
  // the program from a host's static initialiser, before those of the streams
  // have run.
  const std::ios_base::Init streams;
  RestoreTerminal();
  NormVideo();
  PrinterPortClose();
  std::cout.flush();
  std::cerr.flush();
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
