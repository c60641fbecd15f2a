/*
 * Connects the library's data hooks to ColumnSet. Once InstallColumnHooks has run, the data
 * pointer given to a hook must point to a ColumnSet.
 */
#include "cli/columns.h"

#include <sys/mman.h>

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

}  // namespace

Column::Block Column::NewBlock() {
  constexpr std::size_t bytes = BlockSize * sizeof(Real);
  // Aligned to its own size, so that a single huge page can back the block.
  void* p = std::aligned_alloc(bytes, bytes);
  if (p == nullptr) throw std::bad_alloc();
  ::madvise(p, bytes, MADV_HUGEPAGE);  // a hint: without huge pages it is plain memory
  return Block(static_cast<Real*>(p));
}

void InstallColumnHooks() {
  NColX = NColY = ColumnCount;
  NRowX = NRowY = RowCount;
  GetMX = GetMY = Element;
}

}  // namespace lumaplot::cli
