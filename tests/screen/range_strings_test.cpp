// Range strings: the value lists DefAttr makes, the assignment of SetAttrTable,
// the fatal syntax errors, and random strings that must never break a table.
#include "lumaplot/screen/range_strings.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <random>
#include <vector>

#include "lumaplot/platform/keyboard.h"
#include "lumaplot/screen/utils.h"
#include "support/case_names.h"
#include "support/child_process.h"

namespace lumaplot {
namespace {

using testing::RunInChild;

// A range string in a test's name: in brackets, blanks and tabs made visible.
std::string Shown(const std::string& s) {
  std::string shown = "[";
  for (char c : s) shown += c == ' ' ? "_" : c == '\t' ? "TAB" : std::string(1, c);
  return shown + "]";
}

std::vector<int> Values(const std::string& s, int maxValue) {
  RangeValues values;
  Byte count = 0;
  DefAttr(s, values, count, static_cast<Byte>(maxValue));
  std::vector<int> list;
  for (int i = 1; i <= count; ++i) list.push_back(values[i]);
  return list;
}

std::vector<int> Sequence(int from, int to) {
  std::vector<int> list;
  for (int v = from;; v += from <= to ? 1 : -1) {
    list.push_back(v);
    if (v == to) break;
  }
  return list;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A range string as a test name, every sign spelled: "1..3,3*9" is
// 1_to_3_comma_3_times_9, "  " is blank_blank.
std::string RangeName(const std::string& text) {
  std::string spelled;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "..") == 0) {
      spelled += " to ";
      ++i;
      continue;
    }
    switch (text[i]) {
      case '.':
        spelled += " dot ";
        break;
      case ',':
        spelled += " comma ";
        break;
      case '-':
        spelled += " minus ";
        break;
      case '+':
        spelled += " plus ";
        break;
      case '*':
        spelled += " times ";
        break;
      case '$':
        spelled += " dollar ";
        break;
      case ' ':
        spelled += " blank ";
        break;
      case '\t':
        spelled += " tab ";
        break;
      default:
        spelled += text[i];
        break;
    }
  }
  return testing::CaseName(spelled);
}

struct ListCase {
  const char* Text;
  int MaxValue;
  std::vector<int> Expected;
};
inline void PrintTo(const ListCase& c, std::ostream* os) {
  *os << Shown(c.Text) << " max " << c.MaxValue;
}

class DefAttrTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(DefAttrTest, MakesTheList) {
  EXPECT_EQ(Values(GetParam().Text, GetParam().MaxValue), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DefAttrTest,
    ::testing::Values(ListCase{"1..16", 15, Sequence(1, 15)},  // upper end lowered
                      ListCase{"16..1", 15, Sequence(15, 1)},  // downwards, start lowered
                      ListCase{"1..16", 100, Sequence(1, 16)},
                      ListCase{"2..15,1", 15, Join(Sequence(2, 15), {1})},
                      ListCase{"1..3,3*9", 15, {1, 2, 3, 9, 9, 9}}, ListCase{"0", 15, {0}},
                      ListCase{"20", 15, {20}},  // a single value is not limited
                      ListCase{" 2 .. 4 , 7", 15, {2, 3, 4, 7}},
                      ListCase{"\t2\t..4", 15, {2, 3, 4}}, ListCase{"2*3", 15, {3, 3}},
                      ListCase{"0*3", 15, {}},
                      ListCase{"3*20", 15, {15, 15, 15}},  // the repeated value is lowered
                      ListCase{"5..5", 15, {5}},
                      ListCase{"0000000001..5", 15, {1}},      // cut to 10 characters first
                      ListCase{"300", 255, {44}},              // low byte of the 16-bit number
                      ListCase{"-1", 15, {255}},               // low byte before any limit
                      ListCase{"-1..2", 15, Sequence(15, 2)},  // 255 lowered to 15
                      ListCase{"+7", 15, {7}}, ListCase{"-32768", 255, {0}},
                      ListCase{"32767", 255, {255}},
                      ListCase{"1..3,10..8", 15, {1, 2, 3, 10, 9, 8}}),
    testing::NamedBy([](const ListCase& c) {
      return RangeName(c.Text) + "_max" + std::to_string(c.MaxValue);
    }));

// Lists hold at most 100 values; later items are still read.
TEST(DefAttrCap, ListsStopAt100Values) {
  EXPECT_EQ(Values("1..100,1..100", 100).size(), 100u);
  EXPECT_EQ(Values("200*5", 15), std::vector<int>(100, 5));  // n lowered to 100
  EXPECT_EQ(Values("255..0", 255), Sequence(255, 156));
  EXPECT_EQ(Values("60*1,60*2", 15), Join(std::vector<int>(60, 1), std::vector<int>(40, 2)));
}

// The line the text screen shows for error 32 naming text.
std::string SyntaxErrorLine(const std::string& text) {
  return PadRight("* Fatal error * 32 * DefAttr * Sintax error in string \"" + text + "\"", 79) +
         "\n";
}

struct SyntaxCase {
  const char* Text;
  const char* Named;  // the text the message names
};
inline void PrintTo(const SyntaxCase& c, std::ostream* os) { *os << Shown(c.Text); }

class DefAttrSyntaxTest : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(DefAttrSyntaxTest, EndsTheProgramNamingTheText) {
  const std::string text = GetParam().Text;
  const auto result = RunInChild([&] {
    UseKeyScript("Enter");
    RangeValues values;
    Byte count = 0;
    DefAttr(text, values, count, 15);
  });
  EXPECT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_FALSE(result.ReturnedNormally);
  EXPECT_EQ(result.Stdout, SyntaxErrorLine(GetParam().Named));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, DefAttrSyntaxTest,
    ::testing::Values(SyntaxCase{"1..x", "x"}, SyntaxCase{"abc", "abc"}, SyntaxCase{"", ""},
                      SyntaxCase{"   ", "   "},  // only blanks: the string itself
                      SyntaxCase{"1,,2", ""},    // an empty item
                      SyntaxCase{",", ""}, SyntaxCase{"..5", ""}, SyntaxCase{"3*", ""},
                      SyntaxCase{"1..2..3", "2..3"},  // split at the first ".."
                      SyntaxCase{"+", "+"}, SyntaxCase{"-", "-"}, SyntaxCase{"1.5", "1.5"},
                      SyntaxCase{"32768", "32768"},  // outside 16 bits
                      SyntaxCase{"-32769", "-32769"}, SyntaxCase{"0x10", "0x10"},
                      SyntaxCase{"$10", "$10"}, SyntaxCase{"1e3", "1e3"},
                      SyntaxCase{"12345678901", "1234567890"},  // cut to 10 first
                      SyntaxCase{"1*2*3", "2*3"}, SyntaxCase{"4..2*3", "2*3"},
                      SyntaxCase{"1..16,1..x", "x"}),
    testing::NamedBy([](const SyntaxCase& c) { return RangeName(c.Text); }));

RangeTable Filled(Byte v) {
  RangeTable t;
  for (int k = 1; k <= 100; ++k) t[k] = v;
  return t;
}

TEST(SetAttrTable, UsesTheValuesInTurn) {
  RangeTable t = Filled(99);
  SetAttrTable("1..100", "2..15,1", 15, t);
  EXPECT_EQ(t[1], 2);
  EXPECT_EQ(t[14], 15);
  EXPECT_EQ(t[15], 1);
  EXPECT_EQ(t[16], 2);
  EXPECT_EQ(t[100], (100 % 15) + 1);
}

struct AssignCase {
  const char* Indices;
  const char* Values;
  std::map<int, int> Changed;  // curve -> value; every other entry keeps 99
};
inline void PrintTo(const AssignCase& c, std::ostream* os) {
  *os << Shown(c.Indices) << " to " << Shown(c.Values);
}

class SetAttrTableTest : public ::testing::TestWithParam<AssignCase> {};

TEST_P(SetAttrTableTest, ChangesOnlyTheEntriesNamed) {
  RangeTable t = Filled(99);
  SetAttrTable(GetParam().Indices, GetParam().Values, 15, t);
  for (int k = 1; k <= 100; ++k) {
    const auto changed = GetParam().Changed.find(k);
    EXPECT_EQ(t[k], changed == GetParam().Changed.end() ? 99 : changed->second) << "entry " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Assignments, SetAttrTableTest,
    ::testing::Values(AssignCase{"1..3", "7", {{1, 7}, {2, 7}, {3, 7}}},
                      AssignCase{
                          "3..1", "1..3", {{3, 1}, {2, 2}, {1, 3}}},  // in the order of the indices
                      AssignCase{"5,5", "1,2", {{5, 2}}},             // the last assignment stays
                      AssignCase{"1..4", "20,1..16", {{1, 20}, {2, 1}, {3, 2}, {4, 3}}},
                      // A range of indices is lowered to 100 at its top.
                      AssignCase{"98..250", "4", {{98, 4}, {99, 4}, {100, 4}}},
                      // 0, then 1 and 2; 500 is 244 (low byte) and -1 is 255: outside, not
                      // written, but each uses up its value in turn.
                      AssignCase{"0..2,500,-1,5", "1..5", {{1, 2}, {2, 3}, {5, 1}}},
                      AssignCase{"1..100", "0*5", {}}),
    testing::NamedBy([](const AssignCase& c) {
      return RangeName(c.Indices) + "_set_" + RangeName(c.Values);
    }));  // no value: nothing to assign

// Any string of up to 255 characters gives a table or error 32: never a crash,
// a hang or a write outside the table (the sanitizer build watches the writes).
// Half the strings are random characters, half are made of well-formed items
// with numbers anywhere in the 16-bit range, so that both paths are taken.
class RandomRangeStrings {
 public:
  std::string Characters() {
    static const std::string alphabet = "0123456789..**,,+- \tx9";
    std::string s;
    const int length = static_cast<int>(random_() % 256);
    for (int k = 0; k < length; ++k) s += alphabet[random_() % alphabet.size()];
    return s;
  }
  std::string Items() {
    std::string s;
    for (;;) {
      std::string item;
      switch (random_() % 3) {
        case 0:
          item = Number() + ".." + Number();
          break;
        case 1:
          item = Number() + "*" + Number();
          break;
        default:
          item = Number();
          break;
      }
      if (s.size() + item.size() + 1 > 255) return s;
      s += (s.empty() ? "" : ",") + item;
    }
  }

 private:
  std::string Number() {
    const int kind = static_cast<int>(random_() % 4);
    const int v = kind == 0   ? static_cast<int>(random_() % 65536) - 32768
                  : kind == 1 ? static_cast<int>(random_() % 300) - 20
                              : static_cast<int>(random_() % 120);
    return std::to_string(v);
  }
  std::mt19937 random_{20240611};
};

TEST(RangeStringsFuzz, RandomStringsGiveATableOrError32) {
  RandomRangeStrings strings;
  int tables = 0;
  for (int i = 0; i < 160; ++i) {
    const bool wellFormed = i % 2 == 1;
    const std::string indices = wellFormed ? strings.Items() : strings.Characters();
    const std::string values = wellFormed ? strings.Items() : strings.Characters().substr(0, 40);
    SCOPED_TRACE("indices \"" + indices + "\" values \"" + values + "\"");
    const auto result = RunInChild(
        [&] {
          UseKeyScript("Enter");
          RangeTable guarded[3] = {Filled(77), Filled(0), Filled(77)};
          SetAttrTable(indices, values, 15, guarded[1]);
          if (!(guarded[0] == Filled(77)) || !(guarded[2] == Filled(77))) std::abort();
        },
        "", 10);
    ASSERT_TRUE(result.Exited) << "signal " << result.Signal;
    if (result.ReturnedNormally) {
      ++tables;
    } else {
      ASSERT_EQ(result.ExitStatus, 0) << result.Stderr;
      ASSERT_EQ(result.Stdout.rfind("* Fatal error * 32 * DefAttr * Sintax error in string \"", 0),
                0u)
          << result.Stdout;
    }
  }
  EXPECT_GT(tables, 40);  // the table path was really taken
}

}  // namespace
}  // namespace lumaplot
