// Basic types shared by every module of the library.
//
// Glossary of coordinates used throughout platform/ and the modules above it:
//   screen pixels      x from 0 (left) to GetMaxX, y from 0 (top) to GetMaxY.
//   viewport relative  what drawing calls take: screen pixels minus the
//                      viewport's top-left corner.
//   box relative       pixels from the plot's axes box corner (BoxLeft, BoxTop);
//                      what XToPixel / YToPixel return.
//   world values       the host's data, in its own units (Real).
#pragma once

#include <array>
#include <bitset>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace lumaplot {

using Real = double;
using Byte = std::uint8_t;

// A data element equal to this marks a missing point; in a setting or an Axis
// limit it means "automatic".
inline constexpr Real MissingValue = 32767.0;
inline constexpr int AutomaticSetting = 32767;

// The length the library cuts most of its strings to (titles, labels, file
// names, messages, lines of text), characters: one line of the text screen.
inline constexpr std::size_t ShortStringLength = 80;

// Fixed-size array counted from 1, for the tables that the library numbers
// from 1 (LineStyles[8] is style 8, ClassCounts[1] is class 1).
template <typename T, std::size_t N>
struct OneBased {
  std::array<T, N> Items{};

  constexpr T& operator[](std::size_t i) {
    assert(i >= 1 && i <= N);
    return Items[i - 1];
  }
  constexpr const T& operator[](std::size_t i) const {
    assert(i >= 1 && i <= N);
    return Items[i - 1];
  }
  static constexpr std::size_t Size() { return N; }
  constexpr T* begin() { return Items.data(); }
  constexpr T* end() { return Items.data() + N; }
  constexpr const T* begin() const { return Items.data(); }
  constexpr const T* end() const { return Items.data() + N; }
  constexpr bool operator==(const OneBased&) const = default;
};

// A set of small numbers 0..255, assignable from a brace list:
// `ExplodedSectors = {2, 5};`
class ByteSet {
 public:
  constexpr ByteSet() = default;
  ByteSet(std::initializer_list<int> members) {
    for (int m : members) Include(m);
  }
  void Include(int m) {
    if (m >= 0 && m <= 255) bits_.set(static_cast<std::size_t>(m));
  }
  void Exclude(int m) {
    if (m >= 0 && m <= 255) bits_.reset(static_cast<std::size_t>(m));
  }
  bool Contains(long long m) const {
    return m >= 0 && m <= 255 && bits_.test(static_cast<std::size_t>(m));
  }
  bool Empty() const { return bits_.none(); }
  bool operator==(const ByteSet&) const = default;

 private:
  std::bitset<256> bits_;
};

}  // namespace lumaplot
