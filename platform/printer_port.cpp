// The printer is a file opened for appending on the first byte or status
// query, so that a printer file that cannot be written shows as "not ready"
// before anything is sent.
#include "lumaplot/platform/printer_port.h"

#include <cstdio>

#include "lumaplot/platform/environment.h"

namespace lumaplot {
namespace {

constexpr std::uint8_t PrinterReadyStatus = 0x90;  // not busy, selected
constexpr std::uint8_t PrinterTimeOut = 0x01;

std::FILE* PrinterFile = nullptr;

bool EnsureOpen() {
  if (PrinterFile == nullptr) PrinterFile = std::fopen(PrinterSetting().c_str(), "ab");
  return PrinterFile != nullptr;
}

}  // namespace

std::uint8_t PrinterPortStatus(int port) {
  if (port != 1) return PrinterIoError | PrinterTimeOut;  // there is no second printer
  // What was sent so far is handed to the file first: a file on a full disk
  // (or /dev/full) opens for appending but takes no byte, and that shows here
  // as "not ready". The file is closed then, so the next query tries afresh.
  if (PrinterFile != nullptr && (std::fflush(PrinterFile) != 0 || std::ferror(PrinterFile))) {
    std::fclose(PrinterFile);
    PrinterFile = nullptr;
    return PrinterIoError;
  }
  return EnsureOpen() ? PrinterReadyStatus : PrinterIoError;
}

std::uint8_t PrinterPortWrite(int port, std::uint8_t byte) {
  if (port != 1) return PrinterIoError | PrinterTimeOut;
  if (!EnsureOpen()) return PrinterIoError;
  if (std::fputc(byte, PrinterFile) == EOF) return PrinterIoError;
  return PrinterReadyStatus;
}

bool PrinterPortClose() {
  if (PrinterFile == nullptr) return true;
  const bool written = !std::ferror(PrinterFile);
  const bool closed = std::fclose(PrinterFile) == 0;
  PrinterFile = nullptr;
  return written && closed;
}

}  // namespace lumaplot
