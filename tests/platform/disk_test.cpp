// File attributes and directories found without regard to letter case.
#include "lumaplot/platform/disk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace lumaplot {
namespace {

// Gives every test its own temporary tree with names in mixed case, one pair that differs in case
// alone (/x and /X) and one plain file. The tests build their paths from base_, and the tree is
// removed afterwards.
class DiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string and
    // holds the real name afterwards.
    std::string pattern = ::testing::TempDir() + "lumaplot_disk_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    // A parent comes before its child, since mkdir makes one level at a time. /x and /X can both
    // be made only on a file system that tells letter case apart; elsewhere the set-up fails here.
    for (const char* dir : {"/Alpha", "/Alpha/beta", "/x", "/X", "/Upper"}) {
      ASSERT_EQ(::mkdir((base_ + dir).c_str(), 0700), 0) << dir;
    }
    std::FILE* f = std::fopen((base_ + "/plain").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a failed clean-up does not fail the test.
    // If mkdtemp failed, base_ is still empty and nothing is removed.
    std::error_code ignored;
    std::filesystem::remove_all(base_, ignored);
  }
  std::string base_;
};

TEST_F(DiskTest, AttributesExistForFilesAndDirectories) {
  EXPECT_TRUE(PathHasAttributes(base_ + "/plain"));
  EXPECT_TRUE(PathHasAttributes(base_ + "/Alpha"));
  EXPECT_FALSE(PathHasAttributes(base_ + "/none"));
  EXPECT_FALSE(PathHasAttributes(""));
}

struct ResolveCase {
  const char* Path;      // below the test's directory
  const char* Resolved;  // "" when no directory is found
};

class ResolveTest : public DiskTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(ResolveTest, FindsTheDirectoryWhateverTheLetterCase) {
  // A marker value: when no directory is found, the output string must keep what it held.
  std::string resolved = "unchanged";
  const bool found = ResolveDirectoryIgnoringCase(base_ + GetParam().Path, &resolved);
  const std::string want = GetParam().Resolved;
  EXPECT_EQ(found, !want.empty());
  if (!want.empty()) {
    EXPECT_EQ(resolved, base_ + want);
  } else {
    EXPECT_EQ(resolved, "unchanged");
  }
}

// The results take the spelling on disk, drop a trailing slash and reduce repeated slashes to one.
// The parts . and .. are kept as written, not folded away: /ALPHA/./BETA/.. gives /Alpha/./beta/..
// and not /Alpha.
INSTANTIATE_TEST_SUITE_P(Paths, ResolveTest,
                         ::testing::Values(ResolveCase{"/Alpha/beta", "/Alpha/beta"},
                                           ResolveCase{"/ALPHA/BETA", "/Alpha/beta"},
                                           ResolveCase{"/alpha/Beta/", "/Alpha/beta"},
                                           ResolveCase{"//ALPHA//beta", "/Alpha/beta"},
                                           ResolveCase{"/x", "/x"},  // exact spelling preferred
                                           ResolveCase{"/X", "/X"}, ResolveCase{"/UPPER", "/Upper"},
                                           ResolveCase{"/ALPHA/./BETA/..", "/Alpha/./beta/.."},
                                           ResolveCase{"/PLAIN", ""},  // a file is no directory
                                           ResolveCase{"/plain/x", ""},
                                           ResolveCase{"/Alpha/gamma", ""},
                                           ResolveCase{"/none/beta", ""}),
                         testing::NamedBy([](const ResolveCase& c) {
                           // Slashes and dots become words, because test names cannot hold them
                           // and must be unique. Without this, paths that differ only in such
                           // characters could end up with the same name.
                           std::string spelled;
                           for (const char ch : std::string(c.Path))
                             spelled += ch == '/'   ? " slash "
                                        : ch == '.' ? " dot "
                                                    : std::string(1, ch);
                           return spelled;
                         }));

// A small directory lists its entries in the order they were made (a hashed
// one in hash order): the same case variants made in two opposite orders give
// both listing orders, and both resolve to the first variant in byte order.
TEST_F(DiskTest, AmongCaseVariantsTheFirstInByteOrderWinsWhateverTheListingOrder) {
  const std::vector<std::string> variants = {"Drv", "dRv", "drV", "DRv", "dRV", "DrV", "drv"};
  // Capitals sort before small letters in byte order, so this is DRv. It is the fourth of seven,
  // so neither making order puts it first or last, and taking simply the first or last entry
  // listed would not pass by luck.
  const std::string first = *std::min_element(variants.begin(), variants.end());
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "made in reverse order" : "made in order");
    const std::string parent = base_ + (reversed ? "/reversed" : "/ordered");
    ASSERT_EQ(::mkdir(parent.c_str(), 0700), 0);
    std::vector<std::string> order = variants;
    if (reversed) std::reverse(order.begin(), order.end());
    for (const std::string& v : order) ASSERT_EQ(::mkdir((parent + "/" + v).c_str(), 0700), 0) << v;
    std::string resolved;
    // DRV itself is not among the variants, so the preference for an exact spelling cannot decide
    // the result.
    ASSERT_TRUE(ResolveDirectoryIgnoringCase(parent + "/DRV", &resolved));
    EXPECT_EQ(resolved, parent + "/" + first);
  }
}

TEST_F(DiskTest, EmptyPathIsTheCurrentDirectoryAndRelativePathsStartThere) {
  char old[4096];
  ASSERT_NE(::getcwd(old, sizeof old), nullptr);
  // The working directory belongs to the whole process, so it is put back at the end, before
  // TearDown removes the directory the test stands in.
  ASSERT_EQ(::chdir(base_.c_str()), 0);
  std::string resolved;
  EXPECT_TRUE(ResolveDirectoryIgnoringCase("", &resolved));
  EXPECT_EQ(resolved, ".");
  EXPECT_TRUE(ResolveDirectoryIgnoringCase("ALPHA/BETA", &resolved));
  // A relative path stays relative: the result gets neither a leading ./ nor the current directory
  // in front.
  EXPECT_EQ(resolved, "Alpha/beta");
  EXPECT_FALSE(ResolveDirectoryIgnoringCase("PLAIN", &resolved));
  // The root keeps its slash, although a trailing slash is dropped from other paths.
  EXPECT_TRUE(ResolveDirectoryIgnoringCase("/", &resolved));
  EXPECT_EQ(resolved, "/");
  ASSERT_EQ(::chdir(old), 0);
}

}  // namespace
}  // namespace lumaplot
