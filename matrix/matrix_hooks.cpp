// The RealMatrix adapters of the data-access hooks and their start-up.
#include "lumaplot/matrix/real_matrix.h"
#include "lumaplot/plot/data_hooks.h"

namespace lumaplot {
namespace {

// Constant-initialised: false before any start-up code runs.
bool hooksInstalled = false;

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
  hooksInstalled = true;
}

// Installs the adapters once. A MakeArray that runs in another module's
// start-up, before this one's, installs them early; this start-up then leaves
// alone whatever was put into the hooks since.
void EnsureMatrixHooks() {
  if (!hooksInstalled) InstallMatrixHooks();
}

namespace {
// The matrix module's start-up: after the plot engine's defaults (constant
// initialisation), before main.
[[maybe_unused]] const bool matrixStartUp = (EnsureMatrixHooks(), true);
}  // namespace

}  // namespace lumaplot
