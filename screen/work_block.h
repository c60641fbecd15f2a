// A work buffer from the guarded heap (GetMemory), released when it goes out
// of scope, so that every way out of a routine frees what the routine took.
#pragma once

#include <cstdint>

#include "lumaplot/platform/types.h"
#include "lumaplot/screen/errors.h"

namespace lumaplot {

class WorkBlock {
 public:
  // Not enough heap for size bytes is fatal error 31, from GetMemory.
  explicit WorkBlock(std::uint16_t size) : size_(size) { GetMemory(block_, size_); }
  ~WorkBlock() {
    if (block_ != nullptr) FreeMemory(block_, size_);
  }
  WorkBlock(const WorkBlock&) = delete;
  WorkBlock& operator=(const WorkBlock&) = delete;

  Byte* Bytes() { return static_cast<Byte*>(block_); }
  void* Data() { return block_; }
  std::uint16_t Size() const { return size_; }

 private:
  void* block_ = nullptr;
  std::uint16_t size_;
};

}  // namespace lumaplot
