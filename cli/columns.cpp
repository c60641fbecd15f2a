#include "cli/columns.h"

#include <cstdlib>
#include <new>

#include "lumaplot/plot/data_hooks.h"

namespace lumaplot::cli {
namespace {

const ColumnSet& Set(const void* d) { return *static_cast<const ColumnSet*>(d); }

std::int32_t ColumnCount(const void* d) { return static_cast<std::int32_t>(Set(d).Cols.size()); }

std::int32_t RowCount(const void* d, std::int32_t col) {
  const ColumnSet& s = Set(d);
  const auto c = static_cast<std::size_t>(col - 1);
  // Column 0 or below wraps to a huge unsigned index, so this one test covers both ends.
  return c < s.Rows.size() ? static_cast<std::int32_t>(s.Rows[c]) : 0;
}

Real Element(const void* d, std::int32_t row, std::int32_t col) { return Set(d).At(row, col); }

ValueRun Run(const void* d, std::int32_t row, std::int32_t col) {
  std::size_t count = 0;
  const Real* values = Set(d).Run(row, col, count);
  return {values, static_cast<std::int32_t>(count)};
}

}  // namespace

Column::Block Column::NewBlock() {
  constexpr std::size_t bytes = BlockSize * sizeof(Real);
  void* p = std::malloc(bytes);
  if (p == nullptr) throw std::bad_alloc();
  return Block(static_cast<Real*>(p));
}

const Real* ColumnSet::Run(std::int32_t row, std::int32_t col, std::size_t& count) const {
  count = 0;
  const auto c = static_cast<std::size_t>(col - 1);
  const auto r = static_cast<std::size_t>(row - 1);
  if (c >= Cols.size() || r >= Rows[c]) return nullptr;
  std::size_t left = Rows[c] - r;
  std::size_t i = r;
  if (Ring != 0) {
    i = First + r;
    if (i >= Ring) i -= Ring;
    left = std::min(left, Ring - i);  // a run ends where the ring wraps
  }
  const Column& column = *Cols[c];
  if (column.IsRowNumbers()) {
    constexpr std::size_t RowNumberRunLength = 1024;
    count = std::min(left, RowNumberRunLength);
    RowNumberRun.resize(RowNumberRunLength);
    for (std::size_t k = 0; k < count; ++k) RowNumberRun[k] = column[i + k];
    return RowNumberRun.data();
  }
  const Real* values = column.Run(i, count);
  count = std::min(count, left);
  return values;
}

void InstallColumnHooks() {
  NColX = NColY = ColumnCount;
  NRowX = NRowY = RowCount;
  GetMX = GetMY = Element;
  GetRunMX = GetRunMY = {Element, Run};
}

}  // namespace lumaplot::cli
