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

// A column of values, kept in blocks of 256 Ki values (2 MiB, one huge page
// where the system gives them: a large file's columns cost a few page faults,
// not one per 4 KiB) so that growing it never copies what it holds: 8 bytes a
// value plus at most one block of slack.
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
    if (rest_ != nullptr) {
      rest_->Push(v);
      ++size_;
      lo_ = std::min(lo_, rest_->lo_);
      hi_ = std::max(hi_, rest_->hi_);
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
  // The smallest and largest value pushed that is not missing; lo > hi when
  // there is none. Slot writes are not counted.
  Real PushedMin() const { return lo_; }
  Real PushedMax() const { return hi_; }
  // Takes other's values after its own without copying them (the second half
  // of a file read by two threads): the column goes on in other's blocks.
  void Append(Column&& other) {
    if (other.size_ == 0) return;
    if (rest_ != nullptr) {
      rest_->Append(std::move(other));
    } else {
      restFrom_ = size_;
      rest_ = std::make_unique<Column>(std::move(other));
    }
    size_ += rest_->size_ - (size_ - restFrom_);
    lo_ = std::min(lo_, rest_->lo_);
    hi_ = std::max(hi_, rest_->hi_);
  }
  // Row numbers: the column answers for rows 0..n-1.
  void SetRowCount(std::size_t n) { size_ = n; }

  Real operator[](std::size_t i) const {
    if (rowNumbers_) return static_cast<Real>(i + 1);
    if (i >= restFrom_) return (*rest_)[i - restFrom_];
    return blocks_[i >> Shift][i & Mask];
  }
  Real& Slot(std::size_t i) {
    assert(rest_ == nullptr);  // rings are never appended to
    return blocks_[i >> Shift][i & Mask];
  }
  std::size_t Size() const { return size_; }
  bool IsRowNumbers() const { return rowNumbers_; }
  void Clear() {
    blocks_.clear();
    rest_.reset();
    restFrom_ = static_cast<std::size_t>(-1);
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
  // The values from restFrom_ on live in rest_ (Append).
  std::size_t restFrom_ = static_cast<std::size_t>(-1);
  std::unique_ptr<Column> rest_;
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

  Real At(std::int32_t row, std::int32_t col) const {
    const auto c = static_cast<std::size_t>(col - 1);
    const auto r = static_cast<std::size_t>(row - 1);
    if (c >= Cols.size() || r >= Rows[c]) return MissingValue;
    if (Ring == 0) return (*Cols[c])[r];
    std::size_t i = First + r;
    if (i >= Ring) i -= Ring;
    return (*Cols[c])[i];
  }
  void Add(const Column& column) { Add(column, column.Size()); }
  void Add(const Column& column, std::size_t rows) {
    Cols.push_back(&column);
    Rows.push_back(rows);
  }
};

// Installs the six data-access hooks that read ColumnSet data.
void InstallColumnHooks();

}  // namespace lumaplot::cli
