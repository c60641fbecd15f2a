// The test builds keep assert() on with optimisation (LUMAPLOT_ASSERTIONS), so
// that the cheap bounds checks of the tables counted from 1 and of pixel
// access stop a test instead of letting it read past its memory.
#include <gtest/gtest.h>

#include "lumaplot/platform/device_state.h"
#include "lumaplot/platform/types.h"
#include "support/framebuffer_compare.h"

namespace lumaplot {
namespace {

#if defined(LUMAPLOT_ASSERTIONS_EXPECTED)
TEST(Assertions, StopAnIndexOutsideATableCountedFromOne) {
  OneBased<int, 3> table{};
  volatile std::size_t past = 4;
  EXPECT_DEATH(table[past] = 1, "i >= 1 && i <= N");
  volatile std::size_t zero = 0;
  EXPECT_DEATH(table[zero] = 1, "i >= 1 && i <= N");
}

TEST(Assertions, StopAPixelOutsideTheScreen) {
  testing::OpenTestScreen("ega");
  EXPECT_DEATH(*device::PixelAddress(640, 0) = 1, "x < Graph.Fb.Width");
  EXPECT_DEATH(*device::PixelAddress(0, -1) = 1, "y >= 0");
}
#else
TEST(Assertions, StopAnIndexOutsideATableCountedFromOne) {
  GTEST_SKIP() << "built without LUMAPLOT_ASSERTIONS";
}
#endif

}  // namespace
}  // namespace lumaplot
