// Dynamic matrices of reals with guarded element access, and the adapters
// through which the plot engine reads them.
//
// Elements are stored column by column: element (I, J), counted from 1, is
// entry (I - 1) + (J - 1) * Rows of Data. Column J is curve J, row I point I.
// Every misuse ends the program with a one-line message on the text screen
// (graphics mode is left first) and exit status 0; nothing is returned.
#pragma once

#include <cstdint>

#include "lumaplot/platform/types.h"

namespace lumaplot {

inline constexpr std::int16_t MatrixMagic = 12345;  // Check of a valid matrix

// The descriptor, owned by the host; the element block belongs to the matrix
// module from MakeArray to FreeA. Any Check other than MatrixMagic means
// "not initialised", so a zero-filled descriptor is refused everywhere.
struct RealMatrix {
  std::uint16_t Rows = 0;  // elements per column
  std::uint16_t Cols = 0;  // columns
  Real* Data = nullptr;    // Rows * Cols values, column by column
  std::int16_t Check = 0;  // MatrixMagic while valid
};

// Size rules count 6 bytes an element, whatever the storage.
inline constexpr std::uint32_t MatrixElementBytes = 6;   // bytes per element
inline constexpr Real MatrixSizeLimit = 64500.0;         // largest block, bytes
inline constexpr std::uint32_t MatrixHeapReserve = 200;  // kept free for others, bytes

// Makes A a Rows x Cols matrix with undefined contents. A's previous contents
// are not looked at: making a valid matrix again does not release its block.
// Ends the program with "MakeArray Error : Array too big" when Rows * Cols * 6
// exceeds 64500, or "MakeArray Error : Not enough memory" when the heap's
// largest free block is below that size + 200. Zero rows or columns are
// accepted; every element access to such a matrix is an invalid index.
void MakeArray(RealMatrix& A, std::uint16_t Rows, std::uint16_t Cols);

// Releases A's block and sets its Check to 0.
void FreeA(RealMatrix& A);

// Element (I, J), 1 <= I <= Rows, 1 <= J <= Cols. The descriptor is checked
// before the indices.
void LetA(const RealMatrix& A, std::uint16_t I, std::uint16_t J, Real V);
Real GetA(const RealMatrix& A, std::uint16_t I, std::uint16_t J);

std::uint16_t ARow(const RealMatrix& A);
std::uint16_t ACol(const RealMatrix& A);

// [SECTION] Data-access adapters, installed into GetMX/GetMY, NColX/NColY and
// NRowX/NRowY before main. `data` is the address of a RealMatrix. Errors end
// the program with the GetA, ACol and ARow messages.
Real MatrixElement(const void* data, std::int32_t row, std::int32_t col);
std::int32_t MatrixColumnCount(const void* data);
std::int32_t MatrixRowCount(const void* data, std::int32_t col);  // col ignored

// Puts the three adapters into the six hooks again (after a host's own).
void InstallMatrixHooks();

}  // namespace lumaplot
