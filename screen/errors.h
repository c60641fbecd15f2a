// Error reporting: one routine formats a coded message, shows it in the status
// line (or on line 25 of the text screen before graphics mode), waits for a key
// and, for a fatal error, leaves graphics mode and ends the program.
// Also the guarded heap allocation and the routine that leaves graphics mode.
#pragma once

#include <cstdint>
#include <string>

namespace lumaplot {

inline bool GraphicsActive = false;   // set by InitGraphMode, cleared by CloseGraphics

// Returns only when fatal is false.
void NewError(bool fatal, const std::string& procName, const std::string& param,
              std::uint16_t code);

// The message of codes 1 to 33 ("#" stands for the parameter).
std::string ErrorText(std::uint16_t code);

// p := a new block of size bytes; fatal error 31 from "GetMemory" when the
// largest free block is smaller. Release it with FreeMemory and the same size.
void GetMemory(void*& p, std::uint16_t size);
void FreeMemory(void*& p, std::uint16_t size);

// GraphicsActive := false; the graphic text buffer is freed; CloseGraph.
void CloseGraphics();

}  // namespace lumaplot
