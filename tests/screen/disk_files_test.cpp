// How SaveScreen and SaveText put a file in place: through symbolic links,
// in place when the directory may not be written, and never leaving a partial
// file behind when the save is killed part way.
#include "lumaplot/screen/disk_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "lumaplot/platform/keyboard.h"
#include "lumaplot/screen/image_files.h"
#include "lumaplot/screen/text_buffer.h"
#include "lumaplot/screen/text_files.h"
#include "screen_files_support.h"
#include "support/child_process.h"

namespace lumaplot {
namespace {

using namespace lumaplot::testing;
namespace fs = std::filesystem;

struct Saver {
  const char* Name;
  std::function<bool(const std::string&)> Save;
};

// Both savers, after a picture and a line of text to save.
std::vector<Saver> Savers() {
  StartGraphics();
  StatusLineOn = false;  // no "Saving to <name>" in the saved picture
  PaintPicture(3);
  TextBuffer[2].Assign("saved through the link");
  return {{"SaveScreen", SaveScreen}, {"SaveText", SaveText}};
}

bool IsLink(const std::string& path) { return fs::is_symlink(fs::symlink_status(path)); }

// A name that is a symbolic link is saved through: the file it leads to gets
// exactly what a plain save writes, the link stays as it was, and no other
// file appears. Relative links count from their own directory; a link whose
// target does not exist yet makes the target.
TEST(SaveThroughALink, TheTargetGetsTheContentAndTheLinkStays) {
  for (const Saver& saver : Savers()) {
    SCOPED_TRACE(saver.Name);
    ScratchDir dir;
    fs::create_directory(dir / "real");
    ASSERT_TRUE(saver.Save(dir / "plain"));
    const Bytes expected = ReadBytes(dir / "plain");
    fs::remove(dir / "plain");

    WriteBytes(dir / "real/old", Bytes(7, 'o'));
    fs::create_symlink("real/old", dir / "link");  // relative to the link's directory
    fs::create_symlink(fs::absolute(dir / "link"), dir / "chain");  // absolute, to a link
    fs::create_symlink("missing", dir / "real/dangling");
    struct Case {
      const char* Name;  // saved to
      const char* Target;
    };
    for (const Case& c : {Case{"link", "real/old"}, Case{"chain", "real/old"},
                          Case{"real/dangling", "real/missing"}}) {
      SCOPED_TRACE(c.Name);
      UseKeyScript("");  // an error would wait for a key: the run would end
      ASSERT_TRUE(saver.Save(dir / c.Name));
      EXPECT_TRUE(IsLink(dir / c.Name));
      EXPECT_EQ(ReadBytes(dir / c.Target), expected);
      WriteBytes(dir / "real/old", Bytes(7, 'o'));
    }
    EXPECT_EQ(fs::read_symlink(dir / "link"), "real/old");
    std::vector<std::string> names = dir.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"chain", "link", "real"}));
    std::vector<std::string> real;
    for (const auto& e : fs::directory_iterator(dir / "real")) real.push_back(e.path().filename());
    std::sort(real.begin(), real.end());
    EXPECT_EQ(real, (std::vector<std::string>{"dangling", "missing", "old"}));
  }
}

TEST(SaveThroughALink, ALoopOfLinksIsReportedAsSuch) {
  StartGraphics();
  ScratchDir dir;
  fs::create_symlink("b", dir / "a");
  fs::create_symlink("a", dir / "b");
  UseKeyScript("Enter");
  EXPECT_FALSE(SaveScreen(dir / "a"));
  EXPECT_TRUE(StatusShows(
      "* Error * SaveScreen * Cannot write " + (dir / "a") + ": Too many levels of symbolic links",
      ErrorAttr));
  EXPECT_TRUE(IsLink(dir / "a"));
}

// A user who may write the file but not its directory: no temporary file can
// be made beside it, so the file is written where it is, and a write that
// fails is still reported.
TEST(SaveInPlace, AFileInADirectoryThatMayNotBeWrittenIsWrittenInPlace) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "running as root: directory permissions do not stop root from writing";
  }
  for (const Saver& saver : Savers()) {
    SCOPED_TRACE(saver.Name);
    ScratchDir dir;
    ASSERT_TRUE(saver.Save(dir / "plain"));
    const Bytes expected = ReadBytes(dir / "plain");
    fs::remove(dir / "plain");
    fs::create_directory(dir / "locked");
    WriteBytes(dir / "locked/file", Bytes(expected.size() + 5000, 'o'));  // longer: cut to size
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0555), 0);
    UseKeyScript("");
    EXPECT_TRUE(saver.Save(dir / "locked/file"));
    EXPECT_EQ(ReadBytes(dir / "locked/file"), expected);

    // Cut short by a limit on file sizes: reported all the same.
    const ChildResult r = RunInChild([&] {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlim_t half = expected.size() / 2;
      rlimit limit{half, half};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      UseKeyScript("Enter");
      const bool saved = saver.Save(dir / "locked/file");
      std::printf(
          "saved %d shown %d\n", saved,
          static_cast<int>(StatusShows(std::string("* Error * ") + saver.Name + " * Cannot write " +
                                           (dir / "locked/file") + ": File too large",
                                       ErrorAttr)));
    });
    EXPECT_EQ(r.Stdout, "saved 0 shown 1\n") << r.Stderr;
    ::chmod((dir / "locked").c_str(), 0755);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "locked"))
      names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"file"});
  }
}

// Whether files without a name can be made here (the file system may not have them).
bool HasUnnamedFiles(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// A save killed part way (here by the file-size limit's signal) leaves the old
// file as it was and no partial temporary file beside it.
TEST(SaveKilledPartWay, LeavesTheOldFileAndNothingElse) {
  for (const Saver& saver : Savers()) {
    SCOPED_TRACE(saver.Name);
    ScratchDir dir;
    if (!HasUnnamedFiles(dir.Path())) GTEST_SKIP() << "no O_TMPFILE on this file system";
    ASSERT_TRUE(saver.Save(dir / "file"));
    const rlim_t half = ReadBytes(dir / "file").size() / 2;
    const Bytes old(10, 'o');
    WriteBytes(dir / "file", old);
    const ChildResult r = RunInChild([&] {
      rlimit limit{half, half};  // SIGXFSZ as it comes: the process dies in the write
      ::setrlimit(RLIMIT_FSIZE, &limit);
      saver.Save(dir / "file");
    });
    EXPECT_FALSE(r.Exited);
    EXPECT_EQ(r.Signal, SIGXFSZ);
    EXPECT_EQ(ReadBytes(dir / "file"), old);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"file"});
  }
}

}  // namespace
}  // namespace lumaplot
