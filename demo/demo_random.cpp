/*
 * Keeps one 64-bit state that seeding replaces and each draw advances, so equal seeds followed by
 * equally many draws give equal numbers.
 */
#include "demo/demo_random.h"

#include <chrono>

#include "lumaplot/platform/environment.h"

namespace lumaplot {
namespace {

std::uint64_t State = 0;

// SplitMix64: a Weyl sequence passed through a bit mixer.
std::uint64_t NextWord() {
  State += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = State;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void RandomizeWith(std::uint64_t seed) { State = seed; }

void Randomize() {
  if (const auto seed = SeedSetting()) {
    RandomizeWith(*seed);
    return;
  }
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  RandomizeWith(static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

Real Random() {
  constexpr Real Unit = 1.0 / 9007199254740992.0;  // 2^-53
  // The shift leaves 53 bits, at most 2^53 - 1, so the product with 2^-53 stays below 1; a word
  // under 2^11 gives exactly 0.
  return static_cast<Real>(NextWord() >> 11) * Unit;
}

}  // namespace lumaplot
