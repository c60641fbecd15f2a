// The first parallel printer port, emulated by a file (LUMAPLOT_PRINTER,
// default LPT1.prn in the current directory) to which every byte is appended.
#pragma once

#include <cstdint>

namespace lumaplot {

inline constexpr std::uint8_t PrinterIoError = 0x08;  // status bit: not ready

// Status byte of port 1 (the only one): PrinterIoError set when the printer
// file cannot be opened for appending, or when bytes sent since the last query
// could not be written (a full disk).
std::uint8_t PrinterPortStatus(int port);

// Sends one byte to the port; returns the status after it.
std::uint8_t PrinterPortWrite(int port, std::uint8_t byte);

// Closes the printer file so that everything sent is on disk (and a changed
// LUMAPLOT_PRINTER takes effect at the next byte). False when some byte sent
// could not be written.
bool PrinterPortClose();

}  // namespace lumaplot
