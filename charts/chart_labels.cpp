/*
 * Passes the installed hook's text through Cut before any chart uses it.
 */
#include "lumaplot/charts/chart_labels.h"

#include "lumaplot/screen/utils.h"

namespace lumaplot {

std::string DefaultLabel(std::int32_t n) { return std::to_string(n); }

std::string ChartLabel(std::int32_t n) { return Cut(GetLabel(n)); }

}  // namespace lumaplot
