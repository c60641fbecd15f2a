// Run-length packing: the packed forms of the format's examples, pack then
// unpack over random blocks, and unpacking hostile blocks without ever writing
// outside the destination.
#include "lumaplot/screen/run_length.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace lumaplot {
namespace {

using Bytes = std::vector<Byte>;

// Goes through std::string, so the literal's closing zero is not part of the block: "AAAB" gives 4
// bytes.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Takes the block by value because PackRuns overwrites the last byte of its source, and callers
// still compare against their own block. The destination starts at the largest packed size and is
// then shrunk to the length reported.
Bytes Pack(Bytes src) {
  Bytes dst(PackedCapacity(src.size()));
  std::uint16_t length = 0;
  PackRuns(dst.data(), src.data(), static_cast<std::uint16_t>(src.size()), length);
  dst.resize(length);
  return dst;
}

// Unpacks into a destination of `capacity` bytes followed by guard bytes that
// must stay untouched.
struct Unpacked {
  bool Ok;
  // Empty whenever Ok is false, so a refused block shows no partial output here.
  Bytes Block;
  bool GuardIntact;
};

// The source is a copy here too, since unpacking puts a marker in its last byte.
Unpacked Unpack(Bytes src, std::size_t capacity) {
  // Longer than the 256 bytes one run can expand to, so a whole run written from the very end of
  // the destination still lands in the guard.
  constexpr std::size_t Guard = 300;
  constexpr Byte GuardByte = 0xA5;
  Bytes dst(capacity + Guard, GuardByte);
  std::size_t length = 0;
  const bool ok =
      UnpackRuns(src.data(), dst.data(), static_cast<std::uint16_t>(src.size()), capacity, length);
  bool intact = true;
  for (std::size_t i = capacity; i < dst.size(); ++i) intact = intact && dst[i] == GuardByte;
  // Holds for refused blocks as well: the reported length may not pass the capacity even on
  // failure.
  EXPECT_LE(length, capacity);
  dst.resize(ok ? length : 0);
  return {ok, dst, intact};
}

struct PackCase {
  const char* Name;
  Bytes Block;
  Bytes Packed;
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.Name; }

class PackExamplesTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackExamplesTest, PacksAndUnpacksByteForByte) {
  const PackCase& c = GetParam();
  EXPECT_EQ(Pack(c.Block), c.Packed);
  // The capacity is exactly the block's size, so unpacking must manage without a spare byte.
  const Unpacked u = Unpack(c.Packed, c.Block.size());
  EXPECT_TRUE(u.Ok);
  EXPECT_EQ(u.Block, c.Block);
}

Bytes Run(std::size_t n, Byte x) { return Bytes(n, x); }
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A run is written as its byte twice and then a count of the copies after the first: the three A
// of "AAAB" become A, A, 2. In CountEqualsNext the 2 that counts the sevens is followed by a run
// of twos; taking that count as the first byte of a pair would put every later group out of step.
INSTANTIATE_TEST_SUITE_P(
    Examples, PackExamplesTest,
    ::testing::Values(
        PackCase{"RunThenOther", B("AAAB"), Bytes{'A', 'A', 2, 'B'}},
        PackCase{"NoRuns", B("ABCD"), B("ABCD")},
        // The last byte is never part of a run.
        PackCase{"AllEqual", B("AAAA"), Bytes{'A', 'A', 2, 'A'}},
        PackCase{"TwoBytes", B("AB"), B("AB")}, PackCase{"TwoEqualBytes", B("AA"), B("AA")},
        PackCase{"PairBeforeLast", B("AAB"), Bytes{'A', 'A', 1, 'B'}},
        // 256 + 44 copies: runs are cut at 256 from their start.
        PackCase{"Run300", Cat(Run(300, 'x'), B("y")), Bytes{'x', 'x', 255, 'x', 'x', 43, 'y'}},
        PackCase{"Run256", Cat(Run(256, 'x'), B("y")), Bytes{'x', 'x', 255, 'y'}},
        // A single byte left over after a cut run is a group of its own.
        PackCase{"Run257", Cat(Run(257, 'x'), B("y")), Bytes{'x', 'x', 255, 'x', 'y'}},
        PackCase{"Run257ThenSame", Run(258, 'x'), Bytes{'x', 'x', 255, 'x', 'x'}},
        // A count byte equal to the next byte is still only a count.
        PackCase{"CountEqualsNext", Bytes{7, 7, 7, 2, 2, 2, 9}, Bytes{7, 7, 2, 2, 2, 2, 9}},
        PackCase{"EndsInFF", Bytes{0xFF, 0xFF, 0xFF}, Bytes{0xFF, 0xFF, 1, 0xFF}},
        PackCase{"FEBeforeFF", Bytes{0xFE, 0xFE, 0xFF}, Bytes{0xFE, 0xFE, 1, 0xFF}},
        // Pairs grow by half: the largest packed form.
        PackCase{"Pairs", B("aabbccd"), Bytes{'a', 'a', 1, 'b', 'b', 1, 'c', 'c', 1, 'd'}}),
    testing::NamedBy([](const auto& c) { return c.Name; }));

TEST(PackRuns, LeavesTheMarkerInTheSourcesLastByte) {
  struct Case {
    Bytes Block;
    Byte Marker;
  };
  // The marker is the byte before the last plus one, except that 0xFF gives 0xFE, so it always
  // differs from its neighbour and ends any run there. The last block covers a final byte that
  // equals its neighbour.
  for (const Case& c : {Case{B("AAAB"), 'A' + 1}, Case{Bytes{1, 0xFF, 3}, 0xFE},
                        Case{Bytes{1, 0xFE, 3}, 0xFF}, Case{Bytes{9, 0, 0}, 1}}) {
    Bytes src = c.Block;
    Bytes dst(PackedCapacity(src.size()));
    std::uint16_t length = 0;
    PackRuns(dst.data(), src.data(), static_cast<std::uint16_t>(src.size()), length);
    EXPECT_EQ(src.back(), c.Marker);
    EXPECT_EQ(dst[length - 1], c.Block.back());  // the kept byte
    Bytes packed(dst.begin(), dst.begin() + length);
    std::size_t unpacked = 0;
    Bytes out(c.Block.size());
    ASSERT_TRUE(UnpackRuns(packed.data(), out.data(), length, out.size(), unpacked));
    // Unpacking takes its marker from the packed neighbour, which may be a count: "AAAB" is packed
    // as A, A, 2, B, so the marker comes from 2, not from A.
    EXPECT_EQ(packed.back(), RunMarker(packed[length - 2]));
  }
}

// Random blocks of every kind that matters: noise, long runs, pairs, a last
// byte equal to the one before, 0FFh at the end.
Bytes RandomBlock(std::mt19937& rng, int kind) {
  // At least 2, because kind 1 reads b[n - 2] below. At most 3000, so even the largest packed form
  // fits the 16-bit lengths.
  std::uniform_int_distribution<int> length(2, 3000);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> small(0, 2);
  const auto n = static_cast<std::size_t>(length(rng));
  Bytes b;
  while (b.size() < n) {
    switch (kind) {
      case 0:
        b.push_back(static_cast<Byte>(byte(rng)));
        break;
      case 1:
        // 1 to 766 copies, enough to pass the cut at 256 more than once. Neighbouring chunks may
        // draw the same value and join into a longer run.
        b.insert(b.end(), static_cast<std::size_t>(byte(rng) * 3 + 1),
                 static_cast<Byte>(small(rng)));
        break;
      case 2:
        b.insert(b.end(), 2, static_cast<Byte>(byte(rng)));
        break;
      default:
        b.push_back(static_cast<Byte>(0xFD + small(rng)));
        break;  // FD, FE, FF
    }
  }
  // Kinds 1 and 2 can overshoot n, so the last run or pair may be cut short here.
  b.resize(n);
  if (kind == 3) b.back() = 0xFF;
  if (kind == 1) b.back() = b[n - 2];
  return b;
}

TEST(RunLengthProperty, UnpackGivesThePackedBlockBackWithinTheSizeBound) {
  // The fixed seed repeats the same blocks on each run with the same standard library, so a
  // failing round can be found again by its number.
  std::mt19937 rng(1234);
  for (int round = 0; round < 400; ++round) {
    const Bytes block = RandomBlock(rng, round % 4);
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(block.size()) + " bytes");
    const Bytes packed = Pack(block);
    ASSERT_LE(packed.size(), block.size() + block.size() / 2 + 1);
    // The last byte is stored as it was, not as the marker that replaced it in the source.
    EXPECT_EQ(packed.back(), block.back());
    const Unpacked u = Unpack(packed, block.size());
    ASSERT_TRUE(u.Ok);
    ASSERT_EQ(u.Block, block);
  }
}

TEST(RunLengthProperty, PackedBlocksOfPairsReachTheBound) {
  // n - 1 bytes of pairs and a last byte: (n - 1) / 2 groups of 3, then 1.
  Bytes block;
  // Neighbouring pairs need different values: 1, 1, 1, 1 would join into one group of 3 bytes
  // instead of two groups.
  for (int i = 0; i < 100; ++i) block.insert(block.end(), 2, static_cast<Byte>(i));
  block.push_back(0xEE);
  EXPECT_EQ(Pack(block).size(), 100u * 3 + 1);
}

struct HostileCase {
  const char* Name;
  Bytes Packed;
  std::size_t Capacity;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.Name; }

class UnpackHostileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(UnpackHostileTest, RefusesWithoutWritingOutside) {
  const HostileCase& c = GetParam();
  const Unpacked u = Unpack(c.Packed, c.Capacity);
  EXPECT_FALSE(u.Ok);
  EXPECT_TRUE(u.GuardIntact);
}

// ManyRuns would expand to 3 * 256 + 1 = 769 bytes: two runs fit in 700 and the third crosses the
// end. LastByteOnePast fills its 3 bytes with the run and has no room for y. The cases with 1000
// bytes of room fail because a pair needs a count and only the kept byte is left.
INSTANTIATE_TEST_SUITE_P(
    Blocks, UnpackHostileTest,
    ::testing::Values(
        HostileCase{"RunPastTheEnd", Bytes{'x', 'x', 255, 'y'}, 100},
        HostileCase{"LastByteOnePast", Bytes{'x', 'x', 2, 'y'}, 3},
        HostileCase{"PlainBytesPastTheEnd", B("ABCDEFG"), 6},
        HostileCase{"CountIsTheLastByte", Bytes{'a', 'x', 'x', 'z'}, 100},
        // With room for any count: only the rule itself refuses them.
        HostileCase{"CountIsTheLastByteWithRoom", Bytes{'a', 'x', 'x', 'z'}, 1000},
        HostileCase{"PairBeforeTheKeptByte", Bytes{'x', 'x', 3}, 1000},
        HostileCase{"RunThenPairBeforeTheKeptByte", Bytes{'a', 'a', 2, 'b', 'b', 0}, 1000},
        HostileCase{"TwoBytesNoRoom", Bytes{'x', 'x'}, 1},
        HostileCase{"ManyRuns",
                    Cat(Cat(Cat(Bytes{1, 1, 255}, Bytes{2, 2, 255}), Bytes{3, 3, 255}), Bytes{4}),
                    700},
        HostileCase{"OneByteNoRoom", Bytes{5}, 0}),
    testing::NamedBy([](const auto& c) { return c.Name; }));

TEST(UnpackRuns, TruncatedBlocksNeverGiveTheBlockBack) {
  std::mt19937 rng(99);
  for (int round = 0; round < 40; ++round) {
    const Bytes block = RandomBlock(rng, round % 4);
    const Bytes packed = Pack(block);
    // The step gives at most 37 cuts per block, starting with the empty one: 370 packed bytes are
    // cut every 11, which makes 34.
    for (std::size_t cut = 0; cut < packed.size(); cut += 1 + packed.size() / 37) {
      const Unpacked u = Unpack(Bytes(packed.begin(), packed.begin() + cut), block.size());
      EXPECT_TRUE(u.GuardIntact);
      // A shortened block may still be well formed and unpack without error, so only getting the
      // whole original back counts as a failure.
      EXPECT_FALSE(u.Ok && u.Block.size() == block.size() && u.Block == block) << "cut " << cut;
    }
  }
}

TEST(UnpackRuns, RandomBytesStayWithinTheDestination) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 600);
  for (int round = 0; round < 3000; ++round) {
    Bytes packed(static_cast<std::size_t>(length(rng)));
    // Few distinct values, so that runs and counts are common.
    const int spread = round % 3 == 0 ? 256 : 3;
    for (Byte& b : packed) b = static_cast<Byte>(byte(rng) % spread);
    const std::size_t capacity = static_cast<std::size_t>(length(rng));
    const Unpacked u = Unpack(packed, capacity);
    // Random bytes may be accepted or refused, so Ok is not checked, only the guard.
    ASSERT_TRUE(u.GuardIntact) << "round " << round;
  }
}

TEST(RunLength, BlocksOfOneByteAreCopied) {
  EXPECT_EQ(Pack(Bytes{42}), Bytes{42});
  const Unpacked u = Unpack(Bytes{42}, 1);
  EXPECT_TRUE(u.Ok);
  EXPECT_EQ(u.Block, Bytes{42});
  // An empty block succeeds with no room at all, while a single byte with no room is refused
  // above.
  EXPECT_TRUE(Unpack(Bytes{}, 0).Ok);
}

}  // namespace
}  // namespace lumaplot
