#include "lumaplot/platform/program.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "lumaplot/platform/display.h"
#include "lumaplot/platform/printer_port.h"
#include "lumaplot/platform/terminal_keys.h"
#include "lumaplot/platform/text_console.h"

namespace lumaplot {

void EndProgram(int status) {
  CloseDisplay();
  RestoreTerminal();
  NormVideo();
  PrinterPortClose();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::exit(status);
}

}  // namespace lumaplot
