#include "platform/program.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/display.h"
#include "platform/printer_port.h"
#include "platform/terminal_keys.h"
#include "platform/text_console.h"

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
