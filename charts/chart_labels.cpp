#include "lumaplot/charts/chart_labels.h"

namespace lumaplot {

namespace {
constexpr std::size_t MaxLabelLength = 80;  // characters
}  // namespace

std::string DefaultLabel(std::int32_t n) { return std::to_string(n); }

std::string ChartLabel(std::int32_t n) {
  std::string label = GetLabel(n);
  if (label.size() > MaxLabelLength) label.resize(MaxLabelLength);
  return label;
}

}  // namespace lumaplot
