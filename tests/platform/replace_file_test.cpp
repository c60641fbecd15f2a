// ReplaceFile, which writes every whole file: whole files or none, nothing
// left beside them, links written through, rights kept, in place where
// nothing can be replaced, and a death part way losing nothing.
#include "lumaplot/platform/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace lumaplot {
namespace {

namespace fs = std::filesystem;
using testing::ChildResult;
using testing::RunInChild;

std::string Contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

bool Replace(const fs::path& p, const std::string& text, std::string* reason = nullptr,
             Durability durability = Durability::Cached) {
  return ReplaceFile(p.string(), text.data(), text.size(), durability, reason);
}

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

constexpr Durability Durabilities[] = {Durability::Cached, Durability::Synced};
const char* NameOf(Durability d) { return d == Durability::Cached ? "Cached" : "Synced"; }

// Root passes every permission check: what another user meets is tried as
// nobody, in a directory of root's own under /tmp itself (the fixture's
// directory, and the temporary directory the tests are given, are not open to
// others).
constexpr uid_t Nobody = 65534;
bool RunningAsRoot() { return ::geteuid() == 0; }

class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeDirectory(fs::temp_directory_path() / "lumaplot-replace-XXXXXX", 0700);
  }
  void TearDown() override {
    for (const fs::path& dir : made_) {
      ::chmod(dir.c_str(), 0755);
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  }
  fs::path MakeDirectory(const fs::path& pattern, mode_t mode) {
    std::string path = pattern.string();
    if (::mkdtemp(path.data()) == nullptr || ::chmod(path.c_str(), mode) != 0) {
      ADD_FAILURE() << "cannot make " << path;
    }
    made_.push_back(path);
    return path;
  }
  fs::path dir_;
  std::vector<fs::path> made_;
};

TEST_F(ReplaceFileTest, ANewNameGetsTheWholeFileAndNothingElseBesideIt) {
  const std::string bytes(100000, 'x');
  for (const Durability durability : Durabilities) {
    SCOPED_TRACE(NameOf(durability));
    const fs::path file = dir_ / (std::string(NameOf(durability)) + ".png");
    const mode_t old = ::umask(027);
    ASSERT_TRUE(Replace(file, bytes, nullptr, durability));
    ::umask(old);
    EXPECT_EQ(Contents(file), bytes);
    EXPECT_EQ(ModeOf(file), 0640u);  // 0666 less the umask, as any new file
  }
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"Cached.png", "Synced.png"}));
}

TEST_F(ReplaceFileTest, AnExistingFileIsReplacedWholeAndKeepsItsRights) {
  const fs::path file = dir_ / "plot.png";
  for (const Durability durability : Durabilities) {
    SCOPED_TRACE(NameOf(durability));
    Put(file, "the old picture");
    ASSERT_EQ(::chmod(file.c_str(), 0604), 0);
    // A reader of the old file still reads all of it: it was never cut short
    // or written over.
    const int reader = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(Replace(file, "the new one", nullptr, durability));
    EXPECT_EQ(Contents(file), "the new one");
    char old[64] = {};
    EXPECT_EQ(::read(reader, old, sizeof old), 15);
    EXPECT_STREQ(old, "the old picture");
    ::close(reader);
    EXPECT_EQ(ModeOf(file), 0604u);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"plot.png"});
  }
}

// Only the name is given the new file: another hard link of the old one
// still holds the old picture, as after any rename.
TEST_F(ReplaceFileTest, AnotherNameOfTheReplacedFileKeepsWhatItHeld) {
  const fs::path file = dir_ / "plot.png", other = dir_ / "kept.png";
  for (const Durability durability : Durabilities) {
    SCOPED_TRACE(NameOf(durability));
    fs::remove(other);
    Put(file, "the old picture");
    ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
    ASSERT_TRUE(Replace(file, "the new one", nullptr, durability));
    EXPECT_EQ(Contents(file), "the new one");
    EXPECT_EQ(Contents(other), "the old picture");
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"kept.png", "plot.png"}));
  }
}

TEST_F(ReplaceFileTest, ASymbolicLinkIsWrittenThroughAndStays) {
  fs::create_directory(dir_ / "real");
  Put(dir_ / "real" / "picture.png", "old");
  fs::create_symlink("real/picture.png", dir_ / "link.png");      // relative to its directory
  fs::create_symlink(dir_ / "link.png", dir_ / "chain.png");      // absolute, to a link
  fs::create_symlink("new.png", dir_ / "real" / "dangling.png");  // to nothing yet
  ASSERT_TRUE(Replace(dir_ / "chain.png", "through two links"));
  ASSERT_TRUE(Replace(dir_ / "real" / "dangling.png", "made by its link"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "chain.png"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "real" / "dangling.png"));
  EXPECT_EQ(fs::read_symlink(dir_ / "link.png"), "real/picture.png");
  EXPECT_EQ(Contents(dir_ / "real" / "picture.png"), "through two links");
  EXPECT_EQ(Contents(dir_ / "real" / "new.png"), "made by its link");
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"chain.png", "link.png", "real"}));
  EXPECT_EQ(Names(dir_ / "real"),
            (std::vector<std::string>{"dangling.png", "new.png", "picture.png"}));
}

// In a sticky directory open to all, a link planted by another user would
// turn a save into a write over any file the saver may write.
TEST_F(ReplaceFileTest, ALinkAnotherUserPutInAStickyDirectoryIsNotFollowed) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs a link of another user's: run as root";
  const fs::path shared =
      MakeDirectory(fs::temp_directory_path() / "lumaplot-replace-sticky-XXXXXX", 01777);
  Put(dir_ / "victim", "kept");
  fs::create_symlink(dir_ / "victim", shared / "trap.png");
  ASSERT_EQ(::lchown((shared / "trap.png").c_str(), Nobody, Nobody), 0);
  fs::create_symlink(dir_ / "mine", shared / "mine.png");  // root's own: followed

  std::string why;
  EXPECT_FALSE(Replace(shared / "trap.png", "overwritten", &why));
  EXPECT_EQ(why, "Permission denied");
  EXPECT_EQ(Contents(dir_ / "victim"), "kept");
  EXPECT_TRUE(fs::is_symlink(shared / "trap.png"));
  EXPECT_TRUE(Replace(shared / "mine.png", "written"));
  EXPECT_EQ(Contents(dir_ / "mine"), "written");
  EXPECT_EQ(Names(shared), (std::vector<std::string>{"mine.png", "trap.png"}));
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
  Put(dir_ / "a file", "");
  const Case cases[] = {
      {"no such directory", dir_ / "missing" / "x.png", "No such file or directory"},
      {"a directory", dir_ / "a directory", "Is a directory"},
      {"a loop of links", dir_ / "loop1", "Too many levels of symbolic links"},
      {"a file as a directory", dir_ / "a file" / "x.png", "Not a directory"},
      {"no name", "", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string why;
    EXPECT_FALSE(Replace(c.Path, "bytes", &why));
    EXPECT_EQ(why, c.Reason);
    // A picture's failure names the file.
    const std::string shown = c.Path.empty() ? "\"\"" : c.Path.string();
    EXPECT_FALSE(WritePictureFile(c.Path.string(), "bytes", 5, &why));
    EXPECT_EQ(why, "cannot write " + shown + ": " + c.Reason);
  }
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"a directory", "a file", "loop1", "loop2"}));
  EXPECT_TRUE(fs::is_empty(dir_ / "a directory"));
}

TEST_F(ReplaceFileTest, DevicesAndPipesAreWrittenInPlaceWithoutWaiting) {
  EXPECT_TRUE(Replace("/dev/null", "into nothing", nullptr, Durability::Synced));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string why;
  EXPECT_FALSE(Replace(fifo, "nobody reads", &why));  // refused at once, not held
  EXPECT_EQ(why, "No such device or address");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"pipe"});
}

// A file the user may write where no file can be made or renamed beside it:
// written in place and cut to size, and a write that fails there is still
// reported. As root the writer is nobody.
TEST_F(ReplaceFileTest, AFileWhereNothingCanBeReplacedIsWrittenInPlace) {
  struct Place {
    const char* Name;
    mode_t DirectoryMode;  // the directory root makes for nobody
    bool OthersFile;       // the file is root's, open to all, else nobody's
  };
  const Place places[] = {
      {"a directory that takes no new names", 0755, false},
      // Nobody may make files here, but not rename over root's.
      {"a sticky directory, another user's file", 01777, true},
  };
  const std::string bytes(10000, 'n');
  for (const Place& place : places) {
    SCOPED_TRACE(place.Name);
    if (place.OthersFile && !RunningAsRoot()) continue;  // needs a file of another user's
    const fs::path dir =
        RunningAsRoot() ? MakeDirectory("/tmp/lumaplot-replace-nobody-XXXXXX", place.DirectoryMode)
                        : dir_ / "locked";
    if (!RunningAsRoot()) fs::create_directory(dir);
    const fs::path file = dir / "plot.scr";
    Put(file, std::string(bytes.size() + 5000, 'o'));  // longer: cut to size
    if (place.OthersFile) {
      ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    } else if (RunningAsRoot()) {
      ASSERT_EQ(::chown(file.c_str(), Nobody, Nobody), 0);
    } else {
      ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    }
    const ChildResult r = RunInChild([&] {
      if (RunningAsRoot() && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) ::_exit(2);
      std::string why;
      const bool whole = Replace(file, bytes, &why, Durability::Synced);
      std::printf("whole %d %s\n", whole, why.c_str());
      // Cut short by a limit on file sizes: reported all the same.
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{bytes.size() / 2, bytes.size() / 2};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      const bool cut = Replace(file, bytes + "more", &why, Durability::Synced);
      std::printf("cut short %d %s\n", cut, why.c_str());
    });
    EXPECT_TRUE(r.ReturnedNormally) << r.Stderr;
    EXPECT_EQ(r.Stdout, "whole 1 \ncut short 0 File too large\n");
    EXPECT_EQ(Contents(file).substr(0, bytes.size() / 2), bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(Names(dir), std::vector<std::string>{"plot.scr"});
    ::chmod(dir.c_str(), 0755);
  }
}

// A write cut off by the file-size limit (SIGXFSZ ends the writer) leaves the
// old file as it was, or no file at all, and nothing beside it.
TEST_F(ReplaceFileTest, AWriterKilledPartWayLosesNothingAndLeavesNothing) {
  Put(dir_ / "existing.png", "the old picture");
  const std::string big(1 << 20, 'n');
  for (const char* name : {"existing.png", "new.png"}) {
    SCOPED_TRACE(name);
    const ChildResult r = RunInChild([&] {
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

// [SECTION] Where unnamed files cannot be used

#if defined(__x86_64__)
constexpr std::uint32_t ThisArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t ThisArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t ThisArchitecture = 0;
#endif

// From now on in this process, system call `call` fails with `error` whenever
// every bit of `mask` is set in its argument `arg` (a mask of 0: always).
// False where the kernel takes no filters.
bool RefuseSystemCall(long call, int arg, std::uint32_t mask, int error) {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ThisArchitecture, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 3),
      // The low half of the argument (little-endian).
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS,
               static_cast<std::uint32_t>(offsetof(seccomp_data, args) + 8 * arg)),
      BPF_STMT(BPF_ALU | BPF_AND | BPF_K, mask),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, mask, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K,
               SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA)),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return ThisArchitecture != 0 && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A file system without unnamed files, or a system where they cannot be
// linked (no /proc): a hidden file made beside the target serves, with the
// same results, and is removed when the write fails.
TEST_F(ReplaceFileTest, WhereUnnamedFilesCannotBeUsedAHiddenFileServes) {
  struct Limit {
    const char* Name;
    std::function<bool()> Impose;
  };
  const Limit limits[] = {
      {"no unnamed files", [] { return RefuseSystemCall(SYS_openat, 2, O_TMPFILE, EOPNOTSUPP); }},
      {"unnamed files cannot be linked", [] { return RefuseSystemCall(SYS_linkat, 0, 0, ENOENT); }},
  };
  for (const Limit& limit : limits) {
    SCOPED_TRACE(limit.Name);
    const fs::path dir = dir_ / limit.Name;
    fs::create_directory(dir);
    Put(dir / "old.png", "the old picture");
    ASSERT_EQ(::chmod((dir / "old.png").c_str(), 0604), 0);
    const ChildResult r = RunInChild([&] {
      if (!limit.Impose()) {
        std::printf("no filters\n");
        return;
      }
      ::umask(027);
      for (const Durability durability : Durabilities) {
        const bool made = Replace(dir / "new.png", "a new picture", nullptr, durability);
        const bool replaced = Replace(dir / "old.png", "the new one", nullptr, durability);
        std::printf("made %d replaced %d\n", made, replaced);
      }
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit small{4096, 4096};
      ::setrlimit(RLIMIT_FSIZE, &small);
      std::string why;
      const bool big = Replace(dir / "old.png", std::string(8192, 'b'), &why);
      std::printf("too big %d %s\n", big, why.c_str());
    });
    if (r.Stdout == "no filters\n") GTEST_SKIP() << "the kernel takes no system call filters";
    EXPECT_TRUE(r.ReturnedNormally) << r.Stderr;
    EXPECT_EQ(r.Stdout, "made 1 replaced 1\nmade 1 replaced 1\ntoo big 0 File too large\n");
    EXPECT_EQ(Contents(dir / "new.png"), "a new picture");
    EXPECT_EQ(ModeOf(dir / "new.png"), 0640u);
    EXPECT_EQ(Contents(dir / "old.png"), "the new one");
    EXPECT_EQ(ModeOf(dir / "old.png"), 0604u);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"new.png", "old.png"}));
  }
}

}  // namespace
}  // namespace lumaplot
