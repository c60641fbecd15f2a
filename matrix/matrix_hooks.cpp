// The RealMatrix adapters of the data-access hooks and their start-up.
#include "lumaplot/matrix/matrix_hooks.h"

#include "lumaplot/matrix/real_matrix.h"
#include "lumaplot/plot/data_hooks.h"

namespace lumaplot {
namespace {

// Constant-initialised: false before any start-up code runs.
bool HooksInstalled = false;

// A null address is treated as a matrix that was never made.
const RealMatrix& AsMatrix(const void* data) {
  static const RealMatrix unmade{};
  return data == nullptr ? unmade : *static_cast<const RealMatrix*>(data);
}

// The hooks pass 32-bit indices. One beyond 16 bits would wrap into the
// matrix; it can never be valid, so it becomes index 0, which GetA refuses
// after checking the descriptor.
std::uint16_t IndexOrZero(std::int32_t i) {
  return i < 1 || i > 0xFFFF ? 0 : static_cast<std::uint16_t>(i);
}

}  // namespace

Real MatrixElement(const void* data, std::int32_t row, std::int32_t col) {
  return GetA(AsMatrix(data), IndexOrZero(row), IndexOrZero(col));
}

std::int32_t MatrixColumnCount(const void* data) { return ACol(AsMatrix(data)); }

std::int32_t MatrixRowCount(const void* data, std::int32_t /*col*/) { return ARow(AsMatrix(data)); }

void InstallMatrixHooks() {
  GetMX = MatrixElement;
  GetMY = MatrixElement;
  NColX = MatrixColumnCount;
  NColY = MatrixColumnCount;
  NRowX = MatrixRowCount;
  NRowY = MatrixRowCount;
  HooksInstalled = true;
}

// This start-up leaves alone whatever was put into the hooks since an early
// MakeArray installed the adapters.
void EnsureMatrixHooks() {
  if (!HooksInstalled) InstallMatrixHooks();
}

namespace {
// The matrix module's start-up: after the plot engine's defaults (constant
// initialisation), before main.
[[maybe_unused]] const bool MatrixStartUp = (EnsureMatrixHooks(), true);
}  // namespace

}  // namespace lumaplot
