// The heap as the library's size rules see it. Memory is plentiful on the
// machines the library runs on, so the "largest free block" is emulated: a
// limit (unlimited unless set) minus the bytes the library holds now. Hosts and
// tests lower the limit to see what the library does when a block cannot be had.
// Blocks not yet released stay reachable from the heap itself, so a program
// that ends from inside the library holds them rather than leaks them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumaplot {

inline constexpr std::uint32_t UnlimitedHeap = 0x7FFFFFFF;

// Bytes that one more block may have.
std::uint32_t LargestFreeBlock();

// Sets the emulated heap size in bytes (UnlimitedHeap: no limit).
void SetHeapLimit(std::uint32_t bytes);

// A block of size bytes counted against the limit; nullptr when it does not
// fit. Release it with HeapRelease and the same size.
void* HeapAllocate(std::uint32_t size);
void HeapRelease(void* block, std::uint32_t size);

// Like HeapAllocate, but the block holds `storage` bytes while `size` bytes are
// counted (matrices count 6 bytes an element and hold doubles). Release it
// with HeapRelease and the counted size.
void* HeapAllocateCounted(std::uint32_t size, std::size_t storage);

}  // namespace lumaplot
