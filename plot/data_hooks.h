// The data-access hooks through which every drawing routine reads its data.
// The data are passed untyped: a hook gets the address of whatever the host
// handed to the drawing routine. The plot engine's defaults report "Function
// not defined" (code 15); the matrix module replaces them at start-up with its
// RealMatrix adapters, and a host may install its own.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "lumaplot/platform/types.h"

namespace lumaplot {

using ColumnCountHook = std::int32_t (*)(const void* data);
using RowCountHook = std::int32_t (*)(const void* data, std::int32_t col);
using ElementHook = Real (*)(const void* data, std::int32_t row, std::int32_t col);

// The code-15 defaults, each reporting under its own hook name.
std::int32_t DefaultNColX(const void* data);
std::int32_t DefaultNColY(const void* data);
std::int32_t DefaultNRowX(const void* data, std::int32_t col);
std::int32_t DefaultNRowY(const void* data, std::int32_t col);
Real DefaultGetMX(const void* data, std::int32_t row, std::int32_t col);
Real DefaultGetMY(const void* data, std::int32_t row, std::int32_t col);

// Plain function pointers, constant-initialised, so that they hold their
// defaults before any start-up code of another module replaces them.
inline ColumnCountHook NColX = DefaultNColX;
inline ColumnCountHook NColY = DefaultNColY;
inline RowCountHook NRowX = DefaultNRowX;
inline RowCountHook NRowY = DefaultNRowY;
inline ElementHook GetMX = DefaultGetMX;
inline ElementHook GetMY = DefaultGetMY;

// [SECTION] Runs of values (optional)
//
// A host whose columns lie in memory value after value may also say where, so
// that a drawing routine reading a long column row after row takes runs of
// values instead of one element call each (a curve's line does). The run of
// column col from row on: Values[k * Stride] is the value of row row + k for
// k below Count. Count is at least 1 for a row the column has, and a run ends
// at the column's last row or earlier; the values are the ones the element
// hook gives. Stride is 1 for a column kept alone, 2 for either half of
// (x, y) pairs, and so on; a run with a Stride below 1 counts as none.
struct ValueRun {
  const Real* Values = nullptr;
  std::int32_t Count = 0;
  std::int32_t Stride = 1;
};
using RunHook = ValueRun (*)(const void* data, std::int32_t row, std::int32_t col);

// A run hook with the element hook it belongs to. It is used only while that
// element hook is installed in GetMX (GetMY), so that a host, or a drawing
// routine, that puts element hooks of its own there never has an earlier run
// hook read its data.
struct RunHooks {
  ElementHook Element = nullptr;
  RunHook Run = nullptr;
};
inline RunHooks GetRunMX;  // none: every value through GetMX
inline RunHooks GetRunMY;  // none: every value through GetMY

// The run hooks in force: nullptr unless they belong to GetMX, GetMY.
inline RunHook RunHookX() { return GetRunMX.Element == GetMX ? GetRunMX.Run : nullptr; }
inline RunHook RunHookY() { return GetRunMY.Element == GetMY ? GetRunMY.Run : nullptr; }
// The run hook in force that belongs to the element hook get (installed in
// GetMX or GetMY), nullptr for any other.
inline RunHook RunHookFor(ElementHook get) {
  if (get == nullptr) return nullptr;
  if (get == GetMX && RunHookX() != nullptr) return RunHookX();
  return get == GetMY ? RunHookY() : nullptr;
}

// The values of rows row.. of column col: the run hook's run, or where it
// gives none, the element hook's one value, kept in one. n is set to how
// many, stride to the step between them.
inline const Real* ValuesFrom(RunHook run, ElementHook get, const void* data, std::int32_t row,
                              std::int32_t col, Real& one, std::int32_t& n, std::int32_t& stride) {
  const ValueRun r = run(data, row, col);
  if (r.Values != nullptr && r.Count > 0 && r.Stride > 0) {
    n = r.Count;
    stride = r.Stride;
    return r.Values;
  }
  one = get(data, row, col);
  n = 1;
  stride = 1;
  return &one;
}

// The host data of the drawing routines take any type by reference; this gives
// the untyped address that the hooks receive.
template <typename T>
const void* DataAddress(T& data) {
  if constexpr (std::is_pointer_v<T>) {
    return static_cast<const void*>(data);
  } else {
    return static_cast<const void*>(std::addressof(data));
  }
}

}  // namespace lumaplot
