// SaveScreen and SaveText put their files in place through ReplaceFile
// (platform/replace_file.h, whose tests hold how it lands): here, that a name
// which is a symbolic link is saved through, not replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>

#include "lumaplot/platform/keyboard.h"
#include "lumaplot/screen/image_files.h"
#include "lumaplot/screen/text_buffer.h"
#include "lumaplot/screen/text_files.h"
#include "screen_files_support.h"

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

// A name that is a symbolic link is saved through: the file it leads to gets
// exactly what a plain save writes, the link stays as it was, and no other
// file appears.
TEST(SaveThroughALink, TheTargetGetsTheContentAndTheLinkStays) {
  for (const Saver& saver : Savers()) {
    SCOPED_TRACE(saver.Name);
    ScratchDir dir;
    ASSERT_TRUE(saver.Save(dir / "plain"));
    const Bytes expected = ReadBytes(dir / "plain");
    fs::remove(dir / "plain");
    fs::create_directory(dir / "real");
    WriteBytes(dir / "real/old", Bytes(7, 'o'));
    fs::create_symlink("real/old", dir / "link");  // relative to the link's directory

    UseKeyScript("");  // an error would wait for a key: the run would end
    ASSERT_TRUE(saver.Save(dir / "link"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link")));
    EXPECT_EQ(fs::read_symlink(dir / "link"), "real/old");
    EXPECT_EQ(ReadBytes(dir / "real/old"), expected);
    std::vector<std::string> names = dir.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"link", "real"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()), 1);
  }
}

}  // namespace
}  // namespace lumaplot
