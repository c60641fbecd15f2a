// The charts' label hook: the text under a bar group and beside a pie sector.
// A host installs its own function of the same shape (`GetLabel = YearLabel;`).
#pragma once

#include <cstdint>
#include <string>

namespace lumaplot {

// Label of sector (or bar category) n, n counted from 1; at most 80 characters
// (the charts cut longer texts).
using LabelHook = std::string (*)(std::int32_t n);

// The decimal digits of n, with a minus sign for negative n, no blanks.
std::string DefaultLabel(std::int32_t n);

// The charts' start-up: a constant-initialised pointer, so it holds
// DefaultLabel before any host code runs.
inline LabelHook GetLabel = DefaultLabel;

// GetLabel(n) cut to 80 characters: what the charts write and measure.
std::string ChartLabel(std::int32_t n);

}  // namespace lumaplot
