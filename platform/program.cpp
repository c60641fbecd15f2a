#include "lumaplot/platform/program.h"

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
  RestoreTerminal();
  NormVideo();
  PrinterPortClose();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
}

}  // namespace

void EndProgram(int status) {
  CloseDisplay();
  LeaveTerminalAndFiles();
  std::exit(status);
}

void EndProgramWithoutDisplay(int status) {
  LeaveTerminalAndFiles();
  std::_Exit(status);
}

}  // namespace lumaplot
