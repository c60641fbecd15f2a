// Error reporting: one routine formats a coded message, shows it in the status
// line (or on line 25 of the text screen before graphics mode), waits for a key
// and, for a fatal error, leaves graphics mode and ends the program.
// Also the guarded heap allocation and the routine that leaves graphics mode.
#pragma once

#include <cstdint>
#include <string>

namespace lumaplot {

inline bool GraphicsActive = false;  // set by InitGraphMode, cleared by CloseGraphics

// Error codes: 1..100 come from the message table (33 of them have a message),
// 101..200 show the caller's own text undecorated, 0 and above 200 are invalid
// and reported as code 1.
enum ErrorCode : std::uint16_t {
  ErrInvalidCode = 1,  // "Invalid error code"
  ErrMessage = 2,      // "#": the parameter alone
  ErrInvalidCoordinates = 3,
  ErrInvalidBorders = 4,
  ErrInvalidWindowNumber = 5,
  ErrMaxEqualsMin = 6,
  ErrMinAboveMax = 7,
  ErrFileNotFound = 8,  // "File # not found"
  ErrInvalidFile = 9,
  ErrInvalidDisplayMode = 10,
  ErrNoText = 11,
  ErrCannotRestore = 12,
  ErrColumnCount = 13,
  ErrRowCount = 14,
  ErrFunctionNotDefined = 15,
  ErrSumZero = 16,
  ErrTooManyElements = 17,
  ErrTooManyBars = 18,
  ErrTooManyDots = 19,
  ErrNoGlobalSpline = 20,
  ErrNotEnoughDots = 21,
  ErrNotAFunction = 22,
  ErrColumnLengths = 23,
  ErrTooManyWindows = 24,
  ErrInvalidFunctionNumber = 25,
  ErrNoWindowFunctions = 26,
  ErrWindowsNotInitialised = 27,
  ErrPrinterNotReady = 28,
  ErrInvalidColumn = 29,
  ErrNotCompiledIn = 30,
  ErrNotEnoughMemory = 31,
  ErrSyntax = 32,  // 'Sintax error in string "#"'
  ErrIllegalScaling = 33,
  LastErrorCode = 33,  // the last code with a message
  LastTableCode = 100,
  FirstCallerCode = 101,  // the parameter is the whole line
  LastCallerCode = 200,
};

// Returns only when fatal is false.
void NewError(bool fatal, const std::string& procName, const std::string& param,
              std::uint16_t code);

// The message of codes 1 to 33 ("#" stands for the parameter); empty for any
// other code.
std::string ErrorText(std::uint16_t code);

// The line NewError shows, at most 80 characters: "* Fatal error * 31 *
// GetMemory * Not enough memory", or the parameter alone for 101..200. An
// invalid code gives the code-1 line from "NewError"; a table code 34..100,
// which has no message, gives the code-1 message under its own number
// ("* Error * 40 * Plot * Invalid error code").
std::string ErrorLine(bool fatal, const std::string& procName, const std::string& param,
                      std::uint16_t code);

// p := a new block of size bytes, cleared; fatal error 31 from "GetMemory" when
// the largest free block is smaller (equal is enough). Release it with
// FreeMemory and the same size; FreeMemory sets p to nullptr.
void GetMemory(void*& p, std::uint16_t size);
void FreeMemory(void*& p, std::uint16_t size);

// GraphicsActive := false; the graphic text buffer is freed; CloseGraph.
void CloseGraphics();

}  // namespace lumaplot
