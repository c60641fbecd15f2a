#include "platform/heap.h"

#include <cstdlib>

namespace lumaplot {
namespace {

std::uint32_t heapLimit = UnlimitedHeap;
std::uint32_t bytesInUse = 0;

}  // namespace

std::uint32_t LargestFreeBlock() {
  return bytesInUse >= heapLimit ? 0 : heapLimit - bytesInUse;
}

void SetHeapLimit(std::uint32_t bytes) { heapLimit = bytes; }

void* HeapAllocate(std::uint32_t size) { return HeapAllocateCounted(size, size); }

void* HeapAllocateCounted(std::uint32_t size, std::size_t storage) {
  if (size > LargestFreeBlock()) return nullptr;
  // A zero-byte block still gets its own address, so that it can be released.
  void* block = std::malloc(storage == 0 ? 1 : storage);
  if (block == nullptr) return nullptr;
  bytesInUse += size;
  return block;
}

void HeapRelease(void* block, std::uint32_t size) {
  if (block == nullptr) return;
  std::free(block);
  bytesInUse = size > bytesInUse ? 0 : bytesInUse - size;
}

}  // namespace lumaplot
