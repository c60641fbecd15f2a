// The command's data: columns of numbers of its own, read by the library
// through the data-access hooks (no RealMatrix, so no limit on their size).
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "lumaplot/platform/types.h"

namespace lumaplot::cli {

// A column of values, kept in blocks of 256 Ki values (2 MiB) so that growing
// it never copies what it holds: 8 bytes a value, and of the last block only
// the pages written to. (Not huge pages: where the system hands memory that
// has lain unused back to its host, a fresh huge page costs more than the 512
// small ones it replaces.)
// Missing values are stored as MissingValue. A column of row numbers holds
// nothing and answers r + 1 for index r.
class Column {
 public:
  static Column RowNumbers() {
    Column c;
    c.rowNumbers_ = true;
    return c;
  }

  void Push(Real v) {
    if (!rest_.empty()) {
      rest_.back().Push(v);
      ++size_;
      lo_ = std::min(lo_, rest_.back().lo_);
      hi_ = std::max(hi_, rest_.back().hi_);
      return;
    }
    if (tailLeft_ == 0) NewTail();
    *tail_++ = v;
    --tailLeft_;
    ++size_;
    if (v != MissingValue) {
      lo_ = v < lo_ ? v : lo_;
      hi_ = v > hi_ ? v : hi_;
    }
  }
  // Room at the end for values written in place (a reader's loop that keeps
  // its own extremes): where the next value goes and how many fit before the
  // column needs a new block (at least one). Wrote(n, lo, hi) then takes the
  // first n of them, lo and hi their extremes without the missing ones.
  Real* Room(std::size_t& room) {
    assert(rest_.empty() && !rowNumbers_);
    if (tailLeft_ == 0) NewTail();
    room = tailLeft_;
    return tail_;
  }
  void Wrote(std::size_t n, Real lo, Real hi) {
    assert(n <= tailLeft_);
    tail_ += n;
    tailLeft_ -= n;
    size_ += n;
    lo_ = std::min(lo_, lo);
    hi_ = std::max(hi_, hi);
  }
  // The smallest and largest value pushed that is not missing; lo > hi when
  // there is none. Slot writes are not counted.
  Real PushedMin() const { return lo_; }
  Real PushedMax() const { return hi_; }
  // Takes other's values after its own without copying them (the later
  // pieces of a file read by several threads): the column goes on in
  // other's blocks.
  void Append(Column&& other) {
    if (other.size_ == 0) return;
    std::vector<Column> parts = std::move(other.rest_);
    std::vector<std::size_t> starts = std::move(other.restStart_);
    const std::size_t own = parts.empty() ? other.size_ : starts.front();
    other.rest_.clear();
    other.restStart_.clear();
    other.size_ = own;
    const std::size_t at = size_;
    if (own > 0) {
      restStart_.push_back(at);
      rest_.push_back(std::move(other));
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
      restStart_.push_back(at + starts[k]);
      rest_.push_back(std::move(parts[k]));
    }
    size_ = at + (parts.empty() ? own : starts.back() + rest_.back().size_);
    for (const Column& c : rest_) {
      lo_ = std::min(lo_, c.lo_);
      hi_ = std::max(hi_, c.hi_);
    }
  }
  // Row numbers: the column answers for rows 0..n-1.
  void SetRowCount(std::size_t n) { size_ = n; }

  Real operator[](std::size_t i) const {
    if (rowNumbers_) return static_cast<Real>(i + 1);
    if (!rest_.empty() && i >= restStart_.front()) {
      const std::size_t k = PartOf(i);
      return rest_[k][i - restStart_[k]];
    }
    return blocks_[i >> Shift][i & Mask];
  }
  // The values from index i on that lie one after another, up to the end of
  // their block (the caller knows how many of them are the column's): where
  // they are, and in count how many (at least one).
  const Real* Run(std::size_t i, std::size_t& count) const {
    assert(!rowNumbers_);
    if (!rest_.empty() && i >= restStart_.front()) {
      // A part's run ends with the part.
      const std::size_t k = PartOf(i), at = i - restStart_[k];
      const Real* values = rest_[k].Run(at, count);
      count = std::min(count, rest_[k].size_ - at);
      return values;
    }
    const std::size_t end = !rest_.empty() ? restStart_.front() : blocks_.size() * BlockSize;
    assert(i < end);
    const std::size_t at = i & Mask;
    count = std::min(BlockSize - at, end - i);
    return blocks_[i >> Shift].get() + at;
  }
  Real& Slot(std::size_t i) {
    assert(rest_.empty());  // rings are never appended to
    return blocks_[i >> Shift][i & Mask];
  }
  std::size_t Size() const { return size_; }
  bool IsRowNumbers() const { return rowNumbers_; }
  void Clear() {
    blocks_.clear();
    rest_.clear();
    restStart_.clear();
    size_ = 0;
    lo_ = std::numeric_limits<Real>::infinity();
    hi_ = -std::numeric_limits<Real>::infinity();
    tail_ = nullptr;
    tailLeft_ = 0;
  }
  // Room for n values at once (a ring of kept stream points, written with
  // Slot).
  void Reserve(std::size_t n) {
    while (blocks_.size() * BlockSize < n) blocks_.push_back(NewBlock());
  }

 private:
  static constexpr int Shift = 18;
  static constexpr std::size_t BlockSize = std::size_t{1} << Shift;
  static constexpr std::size_t Mask = BlockSize - 1;

  struct FreeBlock {
    void operator()(Real* p) const { std::free(p); }
  };
  using Block = std::unique_ptr<Real[], FreeBlock>;
  static Block NewBlock();

  void NewTail() {
    const std::size_t b = size_ >> Shift;
    if (b == blocks_.size()) blocks_.push_back(NewBlock());
    tail_ = blocks_[b].get() + (size_ & Mask);
    tailLeft_ = BlockSize - (size_ & Mask);
  }

  std::vector<Block> blocks_;
  std::size_t size_ = 0;
  Real* tail_ = nullptr;  // where the next value goes
  Real lo_ = std::numeric_limits<Real>::infinity();
  Real hi_ = -std::numeric_limits<Real>::infinity();
  std::size_t tailLeft_ = 0;
  bool rowNumbers_ = false;
  // The values from restStart_[k] on live in rest_[k] (Append); the first
  // restStart_.front() in blocks_.
  std::vector<std::size_t> restStart_;
  std::vector<Column> rest_;
  // The appended part holding value i (at least restStart_.front()).
  std::size_t PartOf(std::size_t i) const {
    return static_cast<std::size_t>(std::upper_bound(restStart_.begin(), restStart_.end(), i) -
                                    restStart_.begin()) -
           1;
  }
};

// What a drawing routine is handed as its X or Y data: one column per curve
// (or one X column shared by every curve). Row r of column c (both from 1)
// is (*Cols[c - 1])[First + r - 1 modulo Ring] when Ring is set, so that the
// kept points of a stream can be a ring.
struct ColumnSet {
  std::vector<const Column*> Cols;
  std::vector<std::size_t> Rows;  // rows of each column
  std::size_t First = 0;          // ring start
  std::size_t Ring = 0;           // ring capacity; 0: plain columns
  // Runs of row numbers are made here (Run): each set its own, so that an X
  // and a Y run of them can be read side by side.
  mutable std::vector<Real> RowNumberRun;

  Real At(std::int32_t row, std::int32_t col) const {
    const auto c = static_cast<std::size_t>(col - 1);
    const auto r = static_cast<std::size_t>(row - 1);
    if (c >= Cols.size() || r >= Rows[c]) return MissingValue;
    if (Ring == 0) return (*Cols[c])[r];
    std::size_t i = First + r;
    if (i >= Ring) i -= Ring;
    return (*Cols[c])[i];
  }
  // The values of rows row, row + 1, ... of column col (both from 1) that
  // lie one after another (the data hooks' runs): where, and in count how
  // many; nullptr and 0 outside the set.
  const Real* Run(std::int32_t row, std::int32_t col, std::size_t& count) const;
  void Add(const Column& column) { Add(column, column.Size()); }
  void Add(const Column& column, std::size_t rows) {
    Cols.push_back(&column);
    Rows.push_back(rows);
  }
};

// Installs the data-access hooks that read ColumnSet data (the six, and the
// run hooks beside GetMX and GetMY).
void InstallColumnHooks();

}  // namespace lumaplot::cli
