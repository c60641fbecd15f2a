// The command's reader of text columns on any line: the one-pass reading of
// plain lines must agree with the general one, the fast path for plain
// decimals with std::from_chars, and nothing may read outside the line.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cli/table_reader.h"
#include "fuzz_support.h"

using namespace lumaplot;
using namespace lumaplot::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader in(data, size);
  const auto choice = in.Take<std::uint8_t>();
  const std::string text = in.Rest();
  const std::string_view line(text);

  // A field: the fast path takes only what from_chars reads to the same value.
  Real fast = 0;
  if (ReadPlainDecimal(text.data(), text.data() + text.size(), fast)) {
    Real exact = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), exact);
    if (ec != std::errc() || end != text.data() + text.size() ||
        std::memcmp(&fast, &exact, sizeof fast) != 0) {
      fuzz::Finding("ReadPlainDecimal and from_chars differ");
    }
  }
  Real v = 0;
  ReadField(line, static_cast<Separator>(choice % 4), v);

  // A row: both readers, when the one-pass reader takes the line.
  const Separator sep = FindSeparator(ContentOf(line));
  const int xColumn = choice >> 6;  // 0..3
  const std::vector<int> yColumns = {1 + (choice >> 4 & 3), 1 + (choice >> 2 & 3)};
  const RowReader reader(sep, xColumn, yColumns, false);
  Real x1 = 0, x2 = 0;
  Real y1[2] = {0, 0}, y2[2] = {0, 0};
  const bool plain = reader.ReadPlain(line, x1, y1);
  int badColumn = 0;
  std::string why;
  const bool general = reader.Read(ContentOf(line), x2, nullptr, y2, badColumn, why);
  if (plain) {
    if (!general) fuzz::Finding("ReadPlain took a line that Read refuses");
    if ((xColumn != 0 && x1 != x2) || y1[0] != y2[0] || y1[1] != y2[1]) {
      fuzz::Finding("ReadPlain and Read read different values");
    }
  }

  // Whole lines at once: every line the scanner takes, Read takes with the
  // same values, and it stops only at a line's start.
  std::string lines = text;
  if (lines.empty() || lines.back() != '\n') lines += '\n';
  const std::size_t length = lines.size();
  lines.append(16, '7');
  std::vector<Real> xs(length), ys0(length), ys1(length);
  Real* out[] = {xs.data(), ys0.data(), ys1.data()};
  Real lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  const char* p = lines.data();
  const std::size_t n = reader.ScanPlainLines(p, lines.data() + length, length, out, lo, hi);
  if (p != lines.data() && p[-1] != '\n') fuzz::Finding("ScanPlainLines stopped inside a line");
  const char* q = lines.data();
  for (std::size_t k = 0; k < n; ++k) {
    const char* end = static_cast<const char*>(
        std::memchr(q, '\n', static_cast<std::size_t>(lines.data() + length - q)));
    const std::string_view one(q, static_cast<std::size_t>(end - q));
    q = end + 1;
    Real x = 0, y[2] = {0, 0};
    if (!reader.Read(ContentOf(one), x, nullptr, y, badColumn, why)) {
      fuzz::Finding("ScanPlainLines took a line that Read refuses");
    }
    if ((xColumn != 0 && std::memcmp(&x, &xs[k], sizeof x) != 0) ||
        std::memcmp(&y[0], &ys0[k], sizeof x) != 0 || std::memcmp(&y[1], &ys1[k], sizeof x) != 0) {
      fuzz::Finding("ScanPlainLines and Read read different values");
    }
  }
  if (q != p) fuzz::Finding("ScanPlainLines left off elsewhere than after its last line");
  return 0;
}
