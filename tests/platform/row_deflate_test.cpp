// The screen-row deflate encoder: every stream inflates (through zlib, an
// independent decoder that checks the Adler-32 too) back to its input, on
// inputs chosen for the encoder's edges: no bytes, runs and copies at the
// longest length and the farthest distance, noise (stored blocks) and enough
// symbols for several blocks.
#include "lumaplot/platform/row_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lumaplot {
namespace {

std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& stream, std::size_t expected,
                                  std::string& error) {
  std::vector<std::uint8_t> out(expected + 1);  // one more: a longer result shows
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    error = "inflateInit failed";
    return {};
  }
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&z, Z_FINISH);
  if (status != Z_STREAM_END) error = z.msg != nullptr ? z.msg : "stream not complete";
  if (z.avail_in != 0) error += " (bytes left after the stream)";
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

std::uint32_t Next(std::uint32_t& r) {
  r = r * 1664525u + 1013904223u;
  return r >> 8;
}

struct Rows {
  const char* Name;
  std::size_t RowBytes, RowCount;
  std::vector<std::uint8_t> Bytes;
  std::size_t MaxSize;  // the stream's largest size that passes
};

// A plot-like screen: a background, a frame, rows equal to the one above
// and lines that move by a byte a row.
std::vector<std::uint8_t> PlotLike(std::size_t rowBytes, std::size_t rowCount) {
  std::vector<std::uint8_t> b(rowBytes * rowCount, 0x11);
  for (std::size_t y = 0; y < rowCount; ++y) {
    std::uint8_t* row = b.data() + y * rowBytes;
    row[0] = 0;
    if (y % 50 == 10) std::fill(row + 5, row + rowBytes - 5, 0xFF);
    row[5] = row[rowBytes - 6] = 0xF1;
    row[1 + (y * 3) % (rowBytes - 1)] = 0x4E;
    if (y % 16 < 8) row[20 + y % 16] = static_cast<std::uint8_t>(0x20 + y % 5);
  }
  return b;
}

std::vector<Rows> Cases() {
  std::vector<Rows> cases;
  cases.push_back({"nothing", 321, 0, {}, 2 + 5 + 4});
  cases.push_back({"one byte", 1, 1, {0}, 2 + 6 + 4});
  cases.push_back({"one colour", 321, 350, std::vector<std::uint8_t>(321 * 350, 0x55), 400});
  cases.push_back(
      {"zeros, for runs across rows", 81, 200, std::vector<std::uint8_t>(81 * 200), 120});
  std::uint32_t r = 42;
  {
    std::vector<std::uint8_t> noise(321 * 350);
    for (std::uint8_t& v : noise) v = static_cast<std::uint8_t>(Next(r));
    // Stored: 5 bytes a block of 16383 symbols, the header and the checksum.
    cases.push_back({"noise", 321, 350, noise, noise.size() + 5 * (noise.size() / 16383 + 1) + 6});
  }
  {
    // One random row repeated: every row a copy of the one above.
    std::vector<std::uint8_t> b(321 * 350);
    for (std::size_t x = 0; x < 321; ++x) b[x] = static_cast<std::uint8_t>(Next(r));
    for (std::size_t i = 321; i < b.size(); ++i) b[i] = b[i - 321];
    cases.push_back({"a random row repeated", 321, 350, b, 321 + 2000});
  }
  for (const std::size_t len : {257u, 258u, 259u, 516u, 517u}) {
    // Runs of len bytes between distinct bytes: lengths at the top of the range.
    std::vector<std::uint8_t> b;
    for (int k = 0; k < 40; ++k) {
      b.push_back(static_cast<std::uint8_t>(Next(r)));
      b.insert(b.end(), len, static_cast<std::uint8_t>(k));
    }
    cases.push_back({"runs at the longest match", 1, b.size(), b, b.size() / 8});
  }
  for (const std::size_t distance : {32767u, 32768u, 32769u}) {
    // A random block, then the same block once more at exactly that distance.
    std::vector<std::uint8_t> b(distance + 3000);
    for (std::size_t i = 0; i < distance; ++i) b[i] = static_cast<std::uint8_t>(Next(r));
    for (std::size_t i = distance; i < b.size(); ++i) b[i] = b[i - distance];
    // A stride of distance rows: the row above is the copy to find.
    cases.push_back({"a copy at the farthest distance", distance, 1, b, b.size() + 64});
    cases.back().RowBytes = b.size();
  }
  cases.push_back({"a plot-like screen", 321, 350, PlotLike(321, 350), 6000});
  {
    // Text-like noise of 6 symbols: many short matches and literals, several blocks.
    std::vector<std::uint8_t> b(321 * 480);
    for (std::uint8_t& v : b) v = static_cast<std::uint8_t>(Next(r) % 6 * 0x11);
    cases.push_back({"few symbols at random, several blocks", 321, 480, b, b.size() / 2});
  }
  return cases;
}

TEST(DeflateRows, InflatesBackToItsInputWithinItsBound) {
  for (const RowSearch search : {RowSearch::Near, RowSearch::AlsoRowsFurtherUp})
    for (const Rows& c : Cases()) {
      SCOPED_TRACE(::testing::Message() << c.Name << ", " << c.Bytes.size() << " bytes"
                                        << (search == RowSearch::Near ? "" : ", rows further up"));
      ASSERT_EQ(c.Bytes.size(), c.RowBytes * c.RowCount);
      std::vector<std::uint8_t> stream = {7, 7};  // appended to, never replaced
      ASSERT_TRUE(DeflateRows(c.Bytes.data(), c.RowBytes, c.RowCount, stream, search));
      ASSERT_GE(stream.size(), 2u + 2 + 4);
      EXPECT_EQ(stream[0], 7);
      EXPECT_EQ(stream[1], 7);
      stream.erase(stream.begin(), stream.begin() + 2);
      EXPECT_LE(stream.size(), c.MaxSize);
      std::string error;
      const std::vector<std::uint8_t> back = Inflate(stream, c.Bytes.size(), error);
      EXPECT_EQ(error, "");
      ASSERT_EQ(back.size(), c.Bytes.size());
      std::size_t first = 0;
      while (first < back.size() && back[first] == c.Bytes[first]) ++first;
      EXPECT_EQ(first, back.size()) << "first wrong byte at " << first;
    }
}

// The tables kept from one call to the next hold positions of the last
// input: a second, shorter input must not take matches from them.
TEST(DeflateRows, KeepsNothingOfTheLastInputButItsTables) {
  std::uint32_t r = 9;
  std::vector<std::uint8_t> big(321 * 350), small(321 * 20);
  for (std::uint8_t& v : big) v = static_cast<std::uint8_t>(Next(r) % 3);
  for (std::size_t i = 0; i < small.size(); ++i) small[i] = big[big.size() - small.size() + i];
  for (const std::vector<std::uint8_t>* in : {&big, &small, &big}) {
    std::vector<std::uint8_t> stream;
    ASSERT_TRUE(DeflateRows(in->data(), 321, in->size() / 321, stream));
    std::string error;
    EXPECT_EQ(Inflate(stream, in->size(), error), *in);
    EXPECT_EQ(error, "");
  }
}

TEST(DeflateRows, RowsWithoutBytesAreRefused) {
  std::vector<std::uint8_t> stream;
  const std::uint8_t none[1] = {0};
  EXPECT_FALSE(DeflateRows(none, 0, 3, stream));
  EXPECT_TRUE(stream.empty());
}

}  // namespace
}  // namespace lumaplot
