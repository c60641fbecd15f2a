// The data-access hooks' defaults: each ends the program with code 15 under
// its own name.
#include "lumaplot/plot/data_hooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "lumaplot/platform/keyboard.h"
#include "lumaplot/screen/utils.h"
#include "plot/plot_test_support.h"
#include "support/case_names.h"

namespace lumaplot {
namespace {

// Name serves twice: as the suffix of the generated test name and as the function name expected in
// the message, so it must spell the hook exactly as its default reports it.
struct HookCase {
  const char* Name;
  std::function<void()> Call;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HookCase; otherwise a failure may show the case as raw bytes.
inline void PrintTo(const HookCase& c, std::ostream* os) { *os << c.Name; }

class DefaultHookTest : public ::testing::TestWithParam<HookCase> {};

TEST_P(DefaultHookTest, ReportsFunctionNotDefinedAndEnds) {
  const auto result = testing::RunEnding([] {
    UseKeyScript("Enter");
    GetParam().Call();
  });
  EXPECT_TRUE(result.Exited);
  // A fatal error still exits with status 0. The code 15 shows up only in the text, which is why
  // the whole line is compared below.
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_FALSE(result.ReturnedNormally);
  // For NColX the message has 49 characters, so 30 more fill it up to 79 before the line break.
  EXPECT_EQ(result.Stdout, PadRight("* Fatal error * 15 * " + std::string(GetParam().Name) +
                                        " * Function not defined",
                                    79) +
                               "\n");
}

// Static storage lets the lambdas below use its address without a capture.
const int data = 0;

INSTANTIATE_TEST_SUITE_P(Hooks, DefaultHookTest,
                         ::testing::Values(HookCase{"NColX", [] { DefaultNColX(&data); }},
                                           HookCase{"NColY", [] { DefaultNColY(&data); }},
                                           HookCase{"NRowX", [] { DefaultNRowX(&data, 1); }},
                                           HookCase{"NRowY", [] { DefaultNRowY(&data, 1); }},
                                           HookCase{"GetMX", [] { DefaultGetMX(&data, 1, 1); }},
                                           HookCase{"GetMY", [] { DefaultGetMY(&data, 1, 1); }}),
                         testing::NamedBy([](const auto& c) { return c.Name; }));

// A pointer argument yields the address it holds, not that of the pointer variable, so both calls
// must give &value.
TEST(DataAddress, GivesTheAddressOfTheHostData) {
  int value = 5;
  int* pointer = &value;
  EXPECT_EQ(DataAddress(value), static_cast<const void*>(&value));
  EXPECT_EQ(DataAddress(pointer), static_cast<const void*>(&value));
}

}  // namespace
}  // namespace lumaplot
