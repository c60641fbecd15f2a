// [SECTION] Tables of the format (RFC 1951, 3.2.5)
// [SECTION] Huffman code lengths, limited
// [SECTION] Bits out
// [SECTION] Blocks
// [SECTION] Matching
// [SECTION] The stream
#include "lumaplot/platform/row_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if LUMAPLOT_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include "lumaplot/platform/scratch.h"

namespace lumaplot {
namespace {

// [SECTION] Tables of the format (RFC 1951, 3.2.5)

constexpr std::size_t MinMatch = 3;
constexpr std::size_t MaxMatch = 258;
constexpr std::size_t Window = 32768;
constexpr int LitLenSymbols = 286;  // 0-255 bytes, 256 end of block, 257-285 lengths
constexpr int DistanceSymbols = 30;
constexpr int CodeLengthSymbols = 19;
constexpr int EndOfBlock = 256;
constexpr int MaxCodeLength = 15;
constexpr int MaxCodeLengthCodeLength = 7;

constexpr std::array<std::uint16_t, 29> LengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> DistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> DistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                        4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                        9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block lists the code-length code's lengths.
constexpr std::array<std::uint8_t, CodeLengthSymbols> CodeLengthOrder = {
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Length - 3 to its symbol's index (symbol - 257).
constexpr std::array<std::uint8_t, 256> LengthSymbolTable = [] {
  std::array<std::uint8_t, 256> t{};
  for (std::size_t s = 0; s < LengthBase.size(); ++s)
    for (std::size_t len = LengthBase[s];
         len < 259 && (s + 1 == LengthBase.size() || len < LengthBase[s + 1]); ++len)
      t[len - 3] = static_cast<std::uint8_t>(s);
  t[255] = 28;  // 258 has a symbol of its own, not 227's with extra bits 31
  return t;
}();

// Distance - 1 to its symbol: below 256 directly, above by (distance - 1) >> 7.
constexpr std::array<std::uint8_t, 512> DistanceSymbolTable = [] {
  std::array<std::uint8_t, 512> t{};
  for (std::size_t s = 0; s < DistanceBase.size(); ++s) {
    const std::size_t end = s + 1 < DistanceBase.size() ? DistanceBase[s + 1] : Window + 1;
    for (std::size_t d = DistanceBase[s]; d < end; ++d) {
      if (d <= 256)
        t[d - 1] = static_cast<std::uint8_t>(s);
      else
        t[256 + ((d - 1) >> 7)] = static_cast<std::uint8_t>(s);
    }
  }
  return t;
}();

int DistanceSymbol(std::size_t distance) {
  return distance <= 256 ? DistanceSymbolTable[distance - 1]
                         : DistanceSymbolTable[256 + ((distance - 1) >> 7)];
}

// [SECTION] Huffman code lengths, limited

// Code lengths for the symbols of freq (count of them) no longer than limit,
// with at least two codes, so that every code is complete (some decoders
// refuse a lone code or an empty set).
//   1. Sort the used symbols by frequency and find the optimal lengths in
//      place (Moffat and Katajainen, 1995): the array holds frequencies, then
//      parent indices, then depths.
//   2. Codes deeper than limit move up to it; the Kraft sum K = sum 2^(limit - l)
//      then exceeds 2^limit, and each step takes one code off the deepest
//      level and splits the deepest shorter code into two, lowering K by 1,
//      until K = 2^limit again (a complete code).
//   3. The shortest lengths go to the most frequent symbols.
void BuildLengths(const std::uint32_t* freq, int count, int limit, std::uint8_t* lengths) {
  std::array<std::uint32_t, LitLenSymbols> sorted;  // frequency << 9 | symbol
  int n = 0;
  for (int s = 0; s < count; ++s) {
    lengths[s] = 0;
    if (freq[s] != 0)
      sorted[static_cast<std::size_t>(n++)] = freq[s] << 9 | static_cast<std::uint32_t>(s);
  }
  // Too few symbols: a used symbol (or none) and the first unused ones get 1 bit.
  if (n < 2) {
    int given = 0;
    if (n == 1) {
      lengths[sorted[0] & 511] = 1;
      ++given;
    }
    for (int s = 0; s < count && given < 2; ++s)
      if (lengths[s] == 0) {
        lengths[s] = 1;
        ++given;
      }
    return;
  }
  std::sort(sorted.begin(), sorted.begin() + n);
  std::array<std::uint32_t, LitLenSymbols> a;
  for (int i = 0; i < n; ++i)
    a[static_cast<std::size_t>(i)] = sorted[static_cast<std::size_t>(i)] >> 9;

  // Step 1, first pass: combine the two smallest of leaves and internal nodes;
  // internal node `next` takes slot next, each absorbed one its parent's index.
  std::size_t leaf = 2, root = 0;
  a[0] += a[1];
  for (std::size_t next = 1; next + 1 < static_cast<std::size_t>(n); ++next) {
    for (int pick = 0; pick < 2; ++pick) {
      std::uint32_t w;
      if (leaf >= static_cast<std::size_t>(n) || (root < next && a[root] < a[leaf])) {
        w = a[root];
        a[root++] = static_cast<std::uint32_t>(next);
      } else {
        w = a[leaf++];
      }
      a[next] = pick == 0 ? w : a[next] + w;
    }
  }
  // Second pass: the depth of each internal node from its parent's.
  a[static_cast<std::size_t>(n - 2)] = 0;
  for (int next = n - 3; next >= 0; --next)
    a[static_cast<std::size_t>(next)] = a[a[static_cast<std::size_t>(next)]] + 1;
  // Third pass: leaf depths, level by level, deepest at the low end.
  std::array<int, 33> levels{};
  {
    int available = 1, used = 0, depth = 0, node = n - 2;
    while (available > 0) {
      while (node >= 0 && static_cast<int>(a[static_cast<std::size_t>(node)]) == depth) {
        ++used;
        --node;
      }
      while (available > used) {
        ++levels[static_cast<std::size_t>(std::min(depth, 32))];
        --available;
      }
      available = 2 * used;
      ++depth;
      used = 0;
    }
  }

  // Step 2.
  for (int l = limit + 1; l <= 32; ++l) {
    levels[static_cast<std::size_t>(limit)] += levels[static_cast<std::size_t>(l)];
    levels[static_cast<std::size_t>(l)] = 0;
  }
  std::uint32_t kraft = 0;
  for (int l = 1; l <= limit; ++l)
    kraft += static_cast<std::uint32_t>(levels[static_cast<std::size_t>(l)]) << (limit - l);
  for (; kraft > (1u << limit); --kraft) {
    --levels[static_cast<std::size_t>(limit)];
    for (int l = limit - 1; l > 0; --l)
      if (levels[static_cast<std::size_t>(l)] != 0) {
        --levels[static_cast<std::size_t>(l)];
        levels[static_cast<std::size_t>(l + 1)] += 2;
        break;
      }
  }

  // Step 3: sorted[0] is the rarest.
  int i = 0;
  for (int l = limit; l >= 1; --l)
    for (int k = 0; k < levels[static_cast<std::size_t>(l)]; ++k)
      lengths[sorted[static_cast<std::size_t>(i++)] & 511] = static_cast<std::uint8_t>(l);
}

// Canonical codes of the lengths (RFC 1951, 3.2.2), bit-reversed: the
// format sends Huffman codes from their top bit, everything else from the
// bottom, and the writer below only does the latter.
void BuildCodes(const std::uint8_t* lengths, int count, std::uint16_t* codes) {
  std::array<std::uint16_t, MaxCodeLength + 2> next{};
  std::array<std::uint16_t, MaxCodeLength + 1> perLength{};
  for (int s = 0; s < count; ++s) ++perLength[lengths[s]];
  perLength[0] = 0;
  std::uint16_t code = 0;
  for (int l = 1; l <= MaxCodeLength; ++l) {
    code = static_cast<std::uint16_t>((code + perLength[static_cast<std::size_t>(l - 1)]) << 1);
    next[static_cast<std::size_t>(l)] = code;
  }
  for (int s = 0; s < count; ++s) {
    const int l = lengths[s];
    if (l == 0) continue;
    const unsigned c = next[static_cast<std::size_t>(l)]++;
    unsigned reversed = 0;
    for (int b = 0; b < l; ++b) reversed |= ((c >> b) & 1u) << (l - 1 - b);
    codes[s] = static_cast<std::uint16_t>(reversed);
  }
}

// [SECTION] Bits out

// Bits gathered from the bottom of a 64-bit word and stored 8 bytes at a
// time; Flush keeps the part-filled byte in the word (and rewrites it next
// time). At most 56 bits may be put between flushes, and the buffer needs 8
// bytes of slack past the last byte written.
class BitWriter {
 public:
  explicit BitWriter(std::uint8_t* out) : out_(out) {}

  void Put(std::uint64_t value, unsigned bits) {
    word_ |= value << count_;
    count_ += bits;
  }
  void Flush() {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out_, &word_, 8);
    } else {
      for (int i = 0; i < 8; ++i) out_[i] = static_cast<std::uint8_t>(word_ >> (8 * i));
    }
    out_ += count_ >> 3;
    word_ = (count_ & ~7u) == 64 ? 0 : word_ >> (count_ & ~7u);
    count_ &= 7;
  }
  // Pads with zeros to the next byte, then flushes: Bytes may follow.
  void Align() {
    if (count_ & 7) count_ = (count_ + 7) & ~7u;
    Flush();
  }
  void Bytes(const std::uint8_t* p, std::size_t n) {
    std::memcpy(out_, p, n);
    out_ += n;
  }
  unsigned Pending() const { return count_; }
  std::uint8_t* End() {
    Align();
    return out_;
  }

 private:
  std::uint8_t* out_;
  std::uint64_t word_ = 0;
  unsigned count_ = 0;
};

// [SECTION] Blocks

// One LZ77 symbol: a byte (below 256) or a match, whose length symbol
// (257-285, bits 0-8), length extra bits (9-13), distance symbol (14-18)
// and distance extra bits (19-31) are worked out once, when it is found.
using Item = std::uint32_t;

constexpr std::size_t BlockItems = 16384;  // a block's symbols at most

struct Tree {
  std::array<std::uint8_t, LitLenSymbols> LitLenLength;
  std::array<std::uint16_t, LitLenSymbols> LitLenCode;
  std::array<std::uint8_t, DistanceSymbols> DistanceLength;
  std::array<std::uint16_t, DistanceSymbols> DistanceCode;
};

const Tree& FixedTree() {
  static const Tree fixed = [] {
    Tree t{};
    // All 288 of the fixed code's lengths, though 286 and 287 never occur:
    // the 9-bit codes come after all the 8-bit ones.
    std::array<std::uint8_t, 288> lengths;
    std::array<std::uint16_t, 288> codes;
    for (std::size_t s = 0; s < lengths.size(); ++s)
      lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    BuildCodes(lengths.data(), static_cast<int>(lengths.size()), codes.data());
    std::copy_n(lengths.begin(), LitLenSymbols, t.LitLenLength.begin());
    std::copy_n(codes.begin(), LitLenSymbols, t.LitLenCode.begin());
    t.DistanceLength.fill(5);
    BuildCodes(t.DistanceLength.data(), DistanceSymbols, t.DistanceCode.data());
    return t;
  }();
  return fixed;
}

// The symbols of a block and their counts.
struct BlockSymbols {
  std::array<std::uint32_t, LitLenSymbols> LitLenCount{};
  std::array<std::uint32_t, DistanceSymbols> DistanceCount{};
  std::size_t Count = 0;
  Item Items[BlockItems];
};

// Bits the symbols take with the lengths given (extra bits included).
std::uint64_t SymbolBits(const BlockSymbols& b, const std::uint8_t* litLen,
                         const std::uint8_t* dist) {
  std::uint64_t bits = 0;
  for (int s = 0; s < LitLenSymbols; ++s) {
    const unsigned extra = s > EndOfBlock ? LengthExtra[static_cast<std::size_t>(s - 257)] : 0;
    bits += std::uint64_t{b.LitLenCount[static_cast<std::size_t>(s)]} * (litLen[s] + extra);
  }
  for (int s = 0; s < DistanceSymbols; ++s)
    bits += std::uint64_t{b.DistanceCount[static_cast<std::size_t>(s)]} *
            (dist[s] + DistanceExtra[static_cast<std::size_t>(s)]);
  return bits;
}

void PutSymbols(BitWriter& w, const BlockSymbols& b, const Tree& t) {
  for (std::size_t i = 0; i < b.Count; ++i) {
    const Item item = b.Items[i];
    const unsigned sym = item & 511;
    w.Put(t.LitLenCode[sym], t.LitLenLength[sym]);
    if (sym > EndOfBlock) {
      w.Put((item >> 9) & 31, LengthExtra[sym - 257]);
      const unsigned d = (item >> 14) & 31;
      w.Put(t.DistanceCode[d], t.DistanceLength[d]);
      w.Put(item >> 19, DistanceExtra[d]);
    }
    w.Flush();
  }
  w.Put(t.LitLenCode[EndOfBlock], t.LitLenLength[EndOfBlock]);
  w.Flush();
}

// A dynamic block's description of its two codes: the lengths of both, run
// length coded (16 repeats the last length 3-6 times, 17 and 18 give 3-10
// and 11-138 zeros), in a code of their own.
struct DynamicHeader {
  int LitLenUsed = 257, DistanceUsed = 1, CodeLengthUsed = 4;
  std::array<std::uint8_t, LitLenSymbols + DistanceSymbols> Runs;      // symbols 0-18
  std::array<std::uint8_t, LitLenSymbols + DistanceSymbols> RunExtra;  // their extra bits
  std::size_t RunCount = 0;
  std::array<std::uint8_t, CodeLengthSymbols> Length{};
  std::array<std::uint16_t, CodeLengthSymbols> Code{};

  std::uint64_t Bits() const {
    static constexpr std::array<std::uint8_t, 19> extra = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                           0, 0, 0, 0, 0, 0, 2, 3, 7};
    std::uint64_t bits = 5 + 5 + 4 + 3 * static_cast<std::uint64_t>(CodeLengthUsed);
    for (std::size_t i = 0; i < RunCount; ++i) bits += Length[Runs[i]] + extra[Runs[i]];
    return bits;
  }
};

void DescribeTree(const Tree& t, DynamicHeader& h) {
  h.LitLenUsed = LitLenSymbols;
  while (h.LitLenUsed > 257 && t.LitLenLength[static_cast<std::size_t>(h.LitLenUsed - 1)] == 0)
    --h.LitLenUsed;
  h.DistanceUsed = DistanceSymbols;
  while (h.DistanceUsed > 1 && t.DistanceLength[static_cast<std::size_t>(h.DistanceUsed - 1)] == 0)
    --h.DistanceUsed;
  // Both lists as one: a run may cross from one into the other.
  std::array<std::uint8_t, LitLenSymbols + DistanceSymbols> all;
  const std::size_t total = static_cast<std::size_t>(h.LitLenUsed + h.DistanceUsed);
  std::memcpy(all.data(), t.LitLenLength.data(), static_cast<std::size_t>(h.LitLenUsed));
  std::memcpy(all.data() + h.LitLenUsed, t.DistanceLength.data(),
              static_cast<std::size_t>(h.DistanceUsed));
  h.RunCount = 0;
  auto emit = [&h](int sym, int extra) {
    h.Runs[h.RunCount] = static_cast<std::uint8_t>(sym);
    h.RunExtra[h.RunCount++] = static_cast<std::uint8_t>(extra);
  };
  for (std::size_t i = 0; i < total;) {
    const std::uint8_t v = all[i];
    std::size_t run = 1;
    while (i + run < total && all[i + run] == v) ++run;
    i += run;
    if (v == 0) {
      for (; run >= 11; run -= std::min<std::size_t>(run, 138))
        emit(18, static_cast<int>(std::min<std::size_t>(run, 138) - 11));
      if (run >= 3) {
        emit(17, static_cast<int>(run - 3));
        run = 0;
      }
    } else {
      emit(v, 0);
      --run;
      for (; run >= 3; run -= std::min<std::size_t>(run, 6))
        emit(16, static_cast<int>(std::min<std::size_t>(run, 6) - 3));
    }
    for (; run > 0; --run) emit(v, 0);
  }
  std::array<std::uint32_t, CodeLengthSymbols> count{};
  for (std::size_t i = 0; i < h.RunCount; ++i) ++count[h.Runs[i]];
  BuildLengths(count.data(), CodeLengthSymbols, MaxCodeLengthCodeLength, h.Length.data());
  BuildCodes(h.Length.data(), CodeLengthSymbols, h.Code.data());
  h.CodeLengthUsed = CodeLengthSymbols;
  while (h.CodeLengthUsed > 4 &&
         h.Length[CodeLengthOrder[static_cast<std::size_t>(h.CodeLengthUsed - 1)]] == 0)
    --h.CodeLengthUsed;
}

void PutHeader(BitWriter& w, const DynamicHeader& h) {
  static constexpr std::array<std::uint8_t, 19> extra = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                         0, 0, 0, 0, 0, 0, 2, 3, 7};
  w.Put(static_cast<unsigned>(h.LitLenUsed - 257), 5);
  w.Put(static_cast<unsigned>(h.DistanceUsed - 1), 5);
  w.Put(static_cast<unsigned>(h.CodeLengthUsed - 4), 4);
  w.Flush();
  for (int i = 0; i < h.CodeLengthUsed; ++i) {
    w.Put(h.Length[CodeLengthOrder[static_cast<std::size_t>(i)]], 3);
    if (i % 8 == 7) w.Flush();
  }
  w.Flush();
  for (std::size_t i = 0; i < h.RunCount; ++i) {
    const unsigned sym = h.Runs[i];
    w.Put(h.Code[sym], h.Length[sym]);
    w.Put(h.RunExtra[i], extra[sym]);
    w.Flush();
  }
}

// Stored blocks hold at most 65535 bytes each.
constexpr std::size_t StoredMax = 65535;

void PutStored(BitWriter& w, const std::uint8_t* p, std::size_t n, bool last) {
  do {
    const std::size_t part = std::min(n, StoredMax);
    const bool final = last && part == n;
    w.Put(final ? 1u : 0u, 3);  // type 00
    w.Align();
    w.Put(part | (~part & 0xFFFF) << 16, 32);
    w.Flush();
    w.Bytes(p, part);
    p += part;
    n -= part;
  } while (n > 0);
}

// Bits the stored blocks of n bytes take, from a writer with pending bits.
std::uint64_t StoredBits(std::size_t n, unsigned pending) {
  const std::size_t blocks = n == 0 ? 1 : (n + StoredMax - 1) / StoredMax;
  return (3 + ((8 - (pending + 3) % 8) % 8)) + 32 + 40 * (blocks - 1) + 8 * std::uint64_t{n};
}

// Writes the block of the symbols b, which stand for the n bytes at p, in
// the smallest of the three forms.
void PutBlock(BitWriter& w, BlockSymbols& b, const std::uint8_t* p, std::size_t n, bool last) {
  b.LitLenCount[EndOfBlock] = 1;
  Tree dynamic;
  BuildLengths(b.LitLenCount.data(), LitLenSymbols, MaxCodeLength, dynamic.LitLenLength.data());
  BuildLengths(b.DistanceCount.data(), DistanceSymbols, MaxCodeLength,
               dynamic.DistanceLength.data());
  BuildCodes(dynamic.LitLenLength.data(), LitLenSymbols, dynamic.LitLenCode.data());
  BuildCodes(dynamic.DistanceLength.data(), DistanceSymbols, dynamic.DistanceCode.data());
  DynamicHeader header;
  DescribeTree(dynamic, header);

  const Tree& fixed = FixedTree();
  const std::uint64_t dynamicBits =
      header.Bits() + SymbolBits(b, dynamic.LitLenLength.data(), dynamic.DistanceLength.data());
  const std::uint64_t fixedBits =
      SymbolBits(b, fixed.LitLenLength.data(), fixed.DistanceLength.data());
  const std::uint64_t storedBits = StoredBits(n, w.Pending());
  if (storedBits <= 3 + std::min(dynamicBits, fixedBits)) {
    PutStored(w, p, n, last);
  } else if (fixedBits <= dynamicBits) {
    w.Put((last ? 1u : 0u) | 1u << 1, 3);
    PutSymbols(w, b, fixed);
  } else {
    w.Put((last ? 1u : 0u) | 2u << 1, 3);
    PutHeader(w, header);
    PutSymbols(w, b, dynamic);
  }
  b.LitLenCount.fill(0);
  b.DistanceCount.fill(0);
  b.Count = 0;
}

// [SECTION] Matching
std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

std::uint32_t Load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// How many bytes from a equal those from b, up to limit.
std::size_t MatchLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t limit) {
  std::size_t len = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; len + 8 <= limit; len += 8) {
      const std::uint64_t x = Load64(a + len) ^ Load64(b + len);
      if (x != 0) return len + static_cast<std::size_t>(std::countr_zero(x) >> 3);
    }
  }
  while (len < limit && a[len] == b[len]) ++len;
  return len;
}

// Recent positions of 4-byte sequences, four a bucket, newest first. Never
// cleared: an entry left from an earlier picture, or never written, is a
// position like any other, and a candidate counts only once its bytes have
// been compared.
constexpr int HashBits = 12;
constexpr std::size_t Ways = 4;

std::uint32_t Hash(std::uint32_t fourBytes) { return (fourBytes * 0x9E3779B1u) >> (32 - HashBits); }

// Matches shorter than LazyBelow are checked against the one a byte later;
// inside those up to RememberAllBelow every position joins the table.
constexpr std::size_t LazyBelow = 8;
constexpr std::size_t RememberAllBelow = 16;

struct Match {
  std::size_t Length = 0, Distance = 0;
};

class Matcher {
 public:
  Matcher(const std::uint8_t* in, std::size_t size, std::size_t stride, bool rowsUp,
          std::array<std::uint32_t, Ways>* table)
      : in_(in), size_(size), stride_(stride), rowsUp_(rowsUp), table_(table) {}

  // The longest match at i among the candidates; position i joins the table.
  Match Find(std::size_t i) {
    Match best;
    const std::size_t limit = std::min(MaxMatch, size_ - i);
    if (limit < MinMatch) return best;
    const std::uint8_t* here = in_ + i;
    const std::size_t farthest = std::min(i, Window);
    auto consider = [&](std::size_t distance) {
      if (distance - 1 >= farthest) return;  // 0 wraps round
      const std::uint8_t* there = here - distance;
      if (there[best.Length] != here[best.Length]) return;
      const std::size_t len = MatchLength(here, there, limit);
      if (len > best.Length) best = {len, distance};
    };
    // A run of one byte, the last match's distance (the period of a pattern,
    // a line's slope), then the row above: a longer match wins, of equal
    // ones the nearer, whose distance takes fewer extra bits.
    consider(1);
    if (best.Length == limit) return best;
    if (last_ != stride_ && last_ != 1) consider(last_);
    if (best.Length == limit) return best;
    consider(stride_);
    if (best.Length == limit || limit < 4) return best;
    // A fill pattern repeats the same place two to eight rows up.
    if (rowsUp_)
      for (std::size_t k = 2; k <= 8 && best.Length < limit; ++k) consider(k * stride_);
    std::array<std::uint32_t, Ways>& bucket = table_[Hash(Load32(here))];
    for (std::size_t k = 0; k < Ways && best.Length < limit; ++k) {
      // Huge when bucket[k] >= i. One of the places above again fails at
      // its first byte: where its match ended, or at byte 0.
      consider(i - bucket[k]);
    }
    for (std::size_t k = Ways - 1; k > 0; --k) bucket[k] = bucket[k - 1];
    bucket[0] = static_cast<std::uint32_t>(i);
    // A three-byte match far away costs more than its bytes would.
    if (best.Length == MinMatch && best.Distance > 4096) best = {};
    return best;
  }

  void Took(const Match& m) { last_ = m.Distance; }

  void Remember(std::size_t i) {
    if (i + 4 > size_) return;
    std::array<std::uint32_t, Ways>& bucket = table_[Hash(Load32(in_ + i))];
    for (std::size_t k = Ways - 1; k > 0; --k) bucket[k] = bucket[k - 1];
    bucket[0] = static_cast<std::uint32_t>(i);
  }

 private:
  const std::uint8_t* in_;
  std::size_t size_, stride_;
  bool rowsUp_;
  std::array<std::uint32_t, Ways>* table_;
  std::size_t last_ = 0;
};

// What is kept from one call to the next, in zero pages until first used.
struct State {
  std::array<std::uint32_t, Ways> Table[std::size_t{1} << HashBits];
  BlockSymbols Block;
};

}  // namespace

// [SECTION] The stream

bool DeflateRows(const std::uint8_t* in, std::size_t rowBytes, std::size_t rowCount,
                 std::vector<std::uint8_t>& out, RowSearch search) {
  if (rowBytes == 0 && rowCount != 0) return false;
  static State state;  // in zero pages, touched as far as used
  const std::size_t size = rowBytes * rowCount;

  // Each block is at most its stored form (5 bytes a 64 KB and one more), and
  // every block but the last holds BlockItems - 1 symbols of a byte or more.
  const std::size_t blocks = size / (BlockItems - 1) + 1;
  const std::size_t bound = 2 + size + 5 * (size / StoredMax + blocks) + 1 + 4 + 8;
  static Scratch buffer;  // kept, and never cleared
  std::uint8_t* const head = buffer.Get(bound);
  head[0] = 0x78;  // deflate, 32 KB window
  head[1] = 0x5E;  // "fast" compression, and (0x785E % 31) == 0
  BitWriter w(head + 2);

  BlockSymbols& b = state.Block;
  b.LitLenCount.fill(0);
  b.DistanceCount.fill(0);
  b.Count = 0;
  Matcher matcher(in, size, rowBytes, search == RowSearch::AlsoRowsFurtherUp, state.Table);
  std::size_t blockStart = 0;
  auto literal = [&](std::uint8_t byte) {
    ++b.LitLenCount[byte];
    b.Items[b.Count++] = byte;
  };
  auto match = [&](const Match& m) {
    const unsigned ls = LengthSymbolTable[m.Length - MinMatch];
    const unsigned ds = static_cast<unsigned>(DistanceSymbol(m.Distance));
    ++b.LitLenCount[257 + ls];
    ++b.DistanceCount[ds];
    b.Items[b.Count++] = (257 + ls) | static_cast<Item>(m.Length - LengthBase[ls]) << 9 | ds << 14 |
                         static_cast<Item>(m.Distance - DistanceBase[ds]) << 19;
  };

  std::size_t i = 0;
  Match m = size > 0 ? matcher.Find(0) : Match{};
  while (i < size) {
    if (b.Count + 2 > BlockItems) {
      PutBlock(w, b, in + blockStart, i - blockStart, false);
      blockStart = i;
    }
    if (m.Length < MinMatch) {
      literal(in[i++]);
      if (i < size) m = matcher.Find(i);
      continue;
    }
    // One step of lazy matching: a short match gives way to a longer one a
    // byte later (text, mostly; longer matches seldom gain from it).
    if (m.Length < LazyBelow && i + 1 < size) {
      const Match next = matcher.Find(i + 1);
      if (next.Length > m.Length) {
        literal(in[i++]);
        m = next;
        continue;
      }
    }
    match(m);
    matcher.Took(m);
    i += m.Length;
    // Inside a short match (a glyph, a line) every position is worth
    // remembering; inside a long one (a row copied from above, a run) none
    // but the last, or copying would cost as much as searching.
    if (m.Length <= RememberAllBelow)
      for (std::size_t k = i - m.Length + 1; k < i; ++k) matcher.Remember(k);
    else
      matcher.Remember(i - 1);
    if (i < size) m = matcher.Find(i);
  }
  PutBlock(w, b, in + blockStart, size - blockStart, true);

  std::uint8_t* end = w.End();
#if LUMAPLOT_HAVE_LIBDEFLATE
  const std::uint32_t adler = libdeflate_adler32(1, in, size);
#else
  std::uint32_t adler = 1;
  for (std::size_t done = 0; done < size;) {
    const std::size_t part = std::min<std::size_t>(size - done, 1u << 30);
    adler = static_cast<std::uint32_t>(::adler32(adler, in + done, static_cast<uInt>(part)));
    done += part;
  }
#endif
  for (int k = 0; k < 4; ++k) *end++ = static_cast<std::uint8_t>(adler >> (24 - 8 * k));
  out.insert(out.end(), head, end);
  return true;
}

}  // namespace lumaplot
