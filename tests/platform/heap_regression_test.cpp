// The heap's blocks stay reachable while held: a program that a fatal error
// ends with matrices still allocated (the sanitizer build found it, in every
// such run) is no leak, and the list that keeps them does not disturb them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lumaplot/platform/heap.h"
#include "lumaplot/platform/program.h"
#include "lumaplot/platform/types.h"
#include "support/child_process.h"

namespace lumaplot {
namespace {

TEST(HeapRegression, BlocksHeldWhenTheProgramEndsAreNoLeak) {
  const auto result = testing::RunInChild([] {
    for (std::uint32_t size : {100u, 6u * 10750u, 0u}) {
      void* block = HeapAllocate(size);
      std::memset(block, 0x5A, size);  // the only pointer is dropped here
    }
    (void)HeapAllocateCounted(288, 36 * sizeof(double));
    EndProgram(0);
  });
  EXPECT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_EQ(result.Stderr.find("Sanitizer"), std::string::npos) << result.Stderr;
}

TEST(HeapRegression, BlocksReleasedInAnyOrderKeepTheOthersIntact) {
  SetHeapLimit(100000);
  const std::vector<std::uint32_t> sizes = {1, 17, 4096, 0, 333, 64};
  std::vector<Byte*> blocks;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    auto* b = static_cast<Byte*>(HeapAllocate(sizes[i]));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 16, 0u);  // aligned for any real
    std::memset(b, static_cast<int>(i + 1), sizes[i]);
    blocks.push_back(b);
  }
  EXPECT_EQ(LargestFreeBlock(), 100000u - (1 + 17 + 4096 + 0 + 333 + 64));
  for (const std::size_t i : {2u, 0u, 5u}) {
    HeapRelease(blocks[i], sizes[i]);
    blocks[i] = nullptr;
  }
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    for (std::uint32_t k = 0; blocks[i] != nullptr && k < sizes[i]; ++k) {
      ASSERT_EQ(blocks[i][k], i + 1) << "block " << i << " byte " << k;
    }
  }
  for (const std::size_t i : {4u, 1u, 3u}) HeapRelease(blocks[i], sizes[i]);
  EXPECT_EQ(LargestFreeBlock(), 100000u);
  SetHeapLimit(UnlimitedHeap);
}

}  // namespace
}  // namespace lumaplot
