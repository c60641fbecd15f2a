// ReplaceFile, which writes the pictures: whole files or none, nothing left
// beside them, links written through, rights kept, and a death part way
// losing nothing.
#include "lumaplot/platform/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace lumaplot {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

bool Replace(const fs::path& p, const std::string& text, std::string* error = nullptr) {
  return ReplaceFile(p.string(), text.data(), text.size(), error);
}

class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lumaplot-replace-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    ::chmod(dir_.c_str(), 0755);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::vector<std::string> Names(const fs::path& dir) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

TEST_F(ReplaceFileTest, ANewNameGetsTheWholeFileAndNothingElseBesideIt) {
  const mode_t old = ::umask(027);
  const std::string bytes(100000, 'x');
  ASSERT_TRUE(Replace(dir_ / "0001.png", bytes));
  ::umask(old);
  EXPECT_EQ(Contents(dir_ / "0001.png"), bytes);
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"0001.png"});
  struct stat st {};
  ASSERT_EQ(::stat((dir_ / "0001.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // 0666 less the umask, as any new file
}

TEST_F(ReplaceFileTest, AnExistingFileIsReplacedWholeAndKeepsItsRights) {
  const fs::path file = dir_ / "plot.png";
  Put(file, "the old picture");
  ASSERT_EQ(::chmod(file.c_str(), 0604), 0);
  // A reader of the old file still reads all of it: it was never cut short
  // or written over.
  const int reader = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(Replace(file, "the new one"));
  EXPECT_EQ(Contents(file), "the new one");
  char old[64] = {};
  EXPECT_EQ(::read(reader, old, sizeof old), 15);
  EXPECT_STREQ(old, "the old picture");
  ::close(reader);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0604u);
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"plot.png"});
}

TEST_F(ReplaceFileTest, ASymbolicLinkIsWrittenThroughAndStays) {
  fs::create_directory(dir_ / "real");
  Put(dir_ / "real" / "picture.png", "old");
  fs::create_symlink("real/picture.png", dir_ / "link.png");  // relative
  fs::create_symlink(dir_ / "link.png", dir_ / "chain.png");  // a link to a link
  fs::create_symlink("real/new.png", dir_ / "dangling.png");  // to nothing yet
  ASSERT_TRUE(Replace(dir_ / "chain.png", "through two links"));
  ASSERT_TRUE(Replace(dir_ / "dangling.png", "made by its link"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "chain.png"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.png"));
  EXPECT_EQ(Contents(dir_ / "real" / "picture.png"), "through two links");
  EXPECT_EQ(Contents(dir_ / "real" / "new.png"), "made by its link");
  EXPECT_EQ(Names(dir_ / "real"), (std::vector<std::string>{"new.png", "picture.png"}));
}

TEST_F(ReplaceFileTest, FailuresSayWhyAndLeaveNothing) {
  struct Case {
    const char* Name;
    fs::path Path;
    const char* Reason;
  };
  fs::create_directory(dir_ / "a directory");
  fs::create_symlink("loop2", dir_ / "loop1");
  fs::create_symlink("loop1", dir_ / "loop2");
  const Case cases[] = {
      {"no such directory", dir_ / "missing" / "x.png", "No such file or directory"},
      {"a directory", dir_ / "a directory", "Is a directory"},
      {"a loop of links", dir_ / "loop1", "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string why;
    EXPECT_FALSE(Replace(c.Path, "bytes", &why));
    EXPECT_NE(why.find(c.Path.string()), std::string::npos) << why;
    EXPECT_NE(why.find(c.Reason), std::string::npos) << why;
  }
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"a directory", "loop1", "loop2"}));
  EXPECT_TRUE(fs::is_empty(dir_ / "a directory"));
}

TEST_F(ReplaceFileTest, DevicesAndPipesAreWrittenInPlaceWithoutWaiting) {
  EXPECT_TRUE(Replace("/dev/null", "into nothing"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string why;
  EXPECT_FALSE(Replace(fifo, "nobody reads", &why));  // refused at once, not held
  EXPECT_NE(why.find("No such device or address"), std::string::npos) << why;
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A file the user may write in a directory that takes no new names: written
// in place. Root passes every permission check, so as root the attempt runs
// as nobody, in a directory of root's right under /tmp (the test's own
// temporary directory is not open to others).
TEST_F(ReplaceFileTest, AFileInADirectoryThatTakesNoNewNamesIsWrittenInPlace) {
  const bool root = ::geteuid() == 0;
  const uid_t nobody = 65534;
  fs::path dir = dir_;
  struct Removed {
    fs::path Dir;
    ~Removed() {
      std::error_code ignored;
      if (!Dir.empty()) fs::remove_all(Dir, ignored);
    }
  } removed;
  if (root) {
    std::string pattern = "/tmp/lumaplot-replace-nobody-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = removed.Dir = pattern;
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  }
  const fs::path file = dir / "plot.png";
  Put(file, "old");
  if (root) {
    ASSERT_EQ(::chown(file.c_str(), nobody, nobody), 0);
  } else {
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  }
  const testing::ChildResult r = testing::RunInChild([&] {
    if (root && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(2);
    std::string why;
    if (!Replace(file, "new, in place", &why)) {
      std::fprintf(stderr, "%s\n", why.c_str());
      ::_exit(1);
    }
    ::_exit(0);
  });
  ASSERT_TRUE(r.Exited) << r.Stderr;
  EXPECT_EQ(r.ExitStatus, 0) << r.Stderr;
  EXPECT_EQ(Contents(file), "new, in place");
}

// A write cut off by the file-size limit (SIGXFSZ ends the writer) leaves the
// old file as it was, or no file at all, and nothing beside it.
TEST_F(ReplaceFileTest, AWriterKilledPartWayLosesNothingAndLeavesNothing) {
  Put(dir_ / "existing.png", "the old picture");
  const std::string big(1 << 20, 'n');
  for (const char* name : {"existing.png", "new.png"}) {
    SCOPED_TRACE(name);
    const testing::ChildResult r = testing::RunInChild([&] {
      const rlimit limit{4096, 4096};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      Replace(dir_ / name, big);
      ::_exit(0);
    });
    EXPECT_FALSE(r.Exited);
    EXPECT_EQ(r.Signal, SIGXFSZ);
  }
  EXPECT_EQ(Contents(dir_ / "existing.png"), "the old picture");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"existing.png"});
}

}  // namespace
}  // namespace lumaplot
