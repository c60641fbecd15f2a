// The demonstration's random numbers: uniform in [0, 1), seeded from the clock
// (Randomize), or from LUMAPLOT_SEED for reproducible pictures.
//
// The generator is a fixed 64-bit one of our own choice (SplitMix64), so that a
// seed gives the same data sets on every machine and standard library.
#pragma once

#include <cstdint>

#include "lumaplot/platform/types.h"

namespace lumaplot {

// Seeds the generator: from LUMAPLOT_SEED when it is set, else from the clock.
// Every call with LUMAPLOT_SEED set starts the same sequence again.
void Randomize();

// Seeds the generator with a given seed (tests).
void RandomizeWith(std::uint64_t seed);

// The next number, uniform in [0, 1): the top 53 bits of the generator's word.
Real Random();

}  // namespace lumaplot
