#include "lumaplot/platform/heap.h"

#include <cstdlib>

namespace lumaplot {
namespace {

std::uint32_t HeapLimit = UnlimitedHeap;
std::uint32_t BytesInUse = 0;

// Every block the library holds is on one list rooted in a global, so that a
// program ended from inside the library (a fatal error, Alt-X) still reaches
// its blocks: a leak checker at exit sees memory in use, not memory lost.
// The header keeps the block's own alignment (two pointers, 16 bytes).
struct alignas(16) BlockHeader {
  BlockHeader* Prev;
  BlockHeader* Next;
};
constinit BlockHeader Held{&Held, &Held};

}  // namespace

std::uint32_t LargestFreeBlock() { return BytesInUse >= HeapLimit ? 0 : HeapLimit - BytesInUse; }

void SetHeapLimit(std::uint32_t bytes) { HeapLimit = bytes; }

void* HeapAllocate(std::uint32_t size) { return HeapAllocateCounted(size, size); }

void* HeapAllocateCounted(std::uint32_t size, std::size_t storage) {
  if (size > LargestFreeBlock()) return nullptr;
  // A zero-byte block still gets its own address, so that it can be released.
  auto* header =
      static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + (storage == 0 ? 1 : storage)));
  if (header == nullptr) return nullptr;
  header->Prev = &Held;
  header->Next = Held.Next;
  Held.Next->Prev = header;
  Held.Next = header;
  BytesInUse += size;
  return header + 1;
}

void HeapRelease(void* block, std::uint32_t size) {
  if (block == nullptr) return;
  BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
  header->Prev->Next = header->Next;
  header->Next->Prev = header->Prev;
  std::free(header);
  BytesInUse = size > BytesInUse ? 0 : BytesInUse - size;
}

}  // namespace lumaplot
