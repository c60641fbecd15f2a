/*
 * Hands out column-ordered matrices from a counted heap and guards every access to them. MakeArray
 * checks the size, allocates the block and marks the descriptor valid; the other public calls test
 * that mark before using the rest, and FreeA clears it. Element reads and writes share one index
 * check, and a failed check ends the program, so callers have no error value to test.
 */
#include "lumaplot/matrix/real_matrix.h"

#include <string>

#include "lumaplot/matrix/matrix_hooks.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/heap.h"
#include "lumaplot/platform/program.h"
#include "lumaplot/platform/text_console.h"

namespace lumaplot {

namespace {

// Leaves graphics mode, writes the message on the text screen and ends the program.
[[noreturn]] void ArrayHalt(const std::string& message) {
  if (GraphOpen()) RestoreCrtMode();
  WriteLine(message);
  EndProgram(0);
}

void CheckValid(const RealMatrix& A, const char* routine) {
  if (A.Check != MatrixMagic) ArrayHalt(std::string(routine) + " Error : Array not initialised");
}

std::size_t ElementIndex(const RealMatrix& A, std::uint16_t I, std::uint16_t J,
                         const char* routine) {
  CheckValid(A, routine);
  if (I == 0 || J == 0 || I > A.Rows || J > A.Cols) {
    ArrayHalt(std::string(routine) + " Error : Invalid index");
  }
  // With Rows = 10, element (3, 2) is entry 1 * 10 + 2 = 12.
  return (static_cast<std::size_t>(J) - 1) * A.Rows + (I - 1);
}

// Must give the count MakeArray charged to the heap, so Rows and Cols may not change between
// MakeArray and FreeA.
std::uint32_t CountedBytes(const RealMatrix& A) {
  return static_cast<std::uint32_t>(A.Rows) * A.Cols * MatrixElementBytes;
}

}  // namespace

void MakeArray(RealMatrix& A, std::uint16_t Rows, std::uint16_t Cols) {
  EnsureMatrixHooks();
  // In floating arithmetic, so that 65535 x 65535 cannot overflow.
  const Real size = static_cast<Real>(Rows) * static_cast<Real>(Cols) * MatrixElementBytes;
  // 100 x 107 counts 64200 bytes and passes; 100 x 108 counts 64800 and stops here. The limit also
  // keeps the 32-bit cast and the sum below from overflowing.
  if (size > MatrixSizeLimit) ArrayHalt("MakeArray Error : Array too big");
  const auto bytes = static_cast<std::uint32_t>(size);
  if (LargestFreeBlock() < bytes + MatrixHeapReserve) {
    ArrayHalt("MakeArray Error : Not enough memory");
  }
  // 6 bytes an element count against the heap; the block holds doubles.
  const std::size_t elements = static_cast<std::size_t>(Rows) * Cols;
  void* block = HeapAllocateCounted(bytes, elements * sizeof(Real));
  if (block == nullptr) ArrayHalt("MakeArray Error : Not enough memory");
  A.Rows = Rows;
  A.Cols = Cols;
  A.Data = static_cast<Real*>(block);
  A.Check = MatrixMagic;
}

void FreeA(RealMatrix& A) {
  CheckValid(A, "FreeA");
  HeapRelease(A.Data, CountedBytes(A));
  A.Data = nullptr;
  A.Check = 0;
}

void LetA(const RealMatrix& A, std::uint16_t I, std::uint16_t J, Real V) {
  A.Data[ElementIndex(A, I, J, "LetA")] = V;
}

Real GetA(const RealMatrix& A, std::uint16_t I, std::uint16_t J) {
  return A.Data[ElementIndex(A, I, J, "GetA")];
}

std::uint16_t ARow(const RealMatrix& A) {
  CheckValid(A, "ARow");
  return A.Rows;
}

std::uint16_t ACol(const RealMatrix& A) {
  CheckValid(A, "ACol");
  return A.Cols;
}

}  // namespace lumaplot
