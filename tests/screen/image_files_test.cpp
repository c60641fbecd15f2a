// Screen image files: save then load gives the screen back on every adapter,
// the file layout, damaged and hostile files refused with the screen left as
// it was, and saves that fail without destroying the file they replace.
#include "lumaplot/screen/image_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <random>
#include <type_traits>

#include "lumaplot/platform/heap.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/run_length.h"
#include "lumaplot/screen/utils.h"
#include "screen_files_support.h"
#include "support/case_names.h"
#include "support/child_process.h"

namespace lumaplot {
namespace {

using namespace lumaplot::testing;

// Checks that a screen written by SaveScreen comes back through LoadScreen, and that a refused
// file or a failed save leaves the picture or the old file as it was. The helpers build the same
// format by hand: rows of the screen are grabbed as strips, packed with PackRuns and put behind a
// header, which lets tests make files with chosen damage. LoadScreen takes no argument, so tests
// set the global ScreenFileName first, and a key script where an error will wait. Graphics must be
// started before the helpers run, because strip sizes and header defaults follow the current
// adapter.
int StripRows() { return (GetMaxY() + 1) / ImageStrips; }
std::uint32_t StripSize() { return ImageSize(0, 0, GetMaxX(), StripRows() - 1); }

// PackedCapacity gives the room for packing, and the vector is then cut to the length PackRuns
// reports. The size is narrowed to 16 bits, so a block must stay below 65536 bytes.
Bytes PackBlock(Bytes block) {
  Bytes packed(PackedCapacity(block.size()));
  std::uint16_t length = 0;
  PackRuns(packed.data(), block.data(), static_cast<std::uint16_t>(block.size()), length);
  packed.resize(length);
  return packed;
}

// A file from its header fields and its ten packed strips.
Bytes ImageFile(const std::vector<Bytes>& packedStrips, int driver = GraphDriver,
                int mode = GraphMode) {
  // The length byte 5 and the five letters fill bytes 0 to 5, then driver and mode follow as
  // 16-bit words, low byte first. Ten strips add 20 bytes of counts, so packed data begins at byte
  // 30. A strip of 307 bytes gets the count bytes 0x33, 0x01.
  Bytes file{5, 'I', 'M', 'A', 'G', 'E', 0, 0, 0, 0};
  SetLittle16(file, 6, static_cast<std::uint16_t>(driver));
  SetLittle16(file, 8, static_cast<std::uint16_t>(mode));
  for (const Bytes& s : packedStrips) {
    file.push_back(static_cast<Byte>(s.size() & 0xFF));
    file.push_back(static_cast<Byte>(s.size() >> 8));
  }
  for (const Bytes& s : packedStrips) file.insert(file.end(), s.begin(), s.end());
  return file;
}

// The strips of the screen as it is, unpacked as GetImage gives them.
std::vector<Bytes> ScreenStrips() {
  std::vector<Bytes> strips;
  for (int k = 1; k <= ImageStrips; ++k) {
    Bytes block(StripSize());
    // With 35 rows a strip, strip 2 is rows 35 to 69. Strips are numbered from 1 but stored from
    // index 0, so strip k is found at k - 1.
    GetImage(0, (k - 1) * StripRows(), GetMaxX(), k * StripRows() - 1, block.data());
    strips.push_back(block);
  }
  return strips;
}

std::vector<Bytes> Packed(const std::vector<Bytes>& strips) {
  std::vector<Bytes> packed;
  for (const Bytes& s : strips) packed.push_back(PackBlock(s));
  return packed;
}

// [SECTION] Save then load

// A picture that needs nothing but bars and pixels (the fixture's).
void DrawFixturePicture();

// The plot menu makes LoadScreen its drawing routine after a load.
static_assert(std::is_same_v<decltype(&LoadScreen), void (*)()>);

class ImageRoundTripTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ImageRoundTripTest, LoadGivesTheSavedScreenBackPixelForPixel) {
  StartGraphics(GetParam());
  // With the status line on, the saving message would become part of the stored picture, which
  // would then differ from the copy taken before the save.
  StatusLineOn = false;
  ScratchDir dir;
  PaintPicture(1);
  const Framebuffer saved = ScreenCopy();
  ASSERT_TRUE(SaveScreen(dir / "Plot.scr"));

  // A different picture goes up before the load, so a LoadScreen that drew nothing would fail. Its
  // copy also supplies the rows that the file does not hold.
  PaintPicture(2);
  const Framebuffer before = ScreenCopy();
  ScreenFileName = dir / "Plot.scr";
  // Cleared here so that the true checked after the load must have been set by LoadScreen.
  Redrawable = false;
  LoadScreen();
  EXPECT_TRUE(Redrawable);

  // Rows past ten whole strips are not stored: they keep what they showed.
  Framebuffer expected = saved;
  // Hercules has 348 rows: 34 to a strip, 340 stored, and rows 340 to 347 are expected from the
  // second picture. On EGA 10 * 35 covers all 350 rows and the loop does not run.
  const int stored = ImageStrips * StripRows();
  for (int y = stored; y <= GetMaxY(); ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) {
      const auto at = static_cast<std::size_t>(y) * expected.Width + x;
      expected.Pixels[at] = before.Pixels[at];
    }
  }
  EXPECT_TRUE(FramebuffersEqual(ScreenCopy(), expected, std::string("round_trip_") + GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Adapters, ImageRoundTripTest,
                         ::testing::Values("ega", "vga", "cga", "hercules"),
                         testing::NamedBy([](const char* adapter) { return adapter; }));

// The values a saved file must hold for one adapter. StripRows is a written-out number, not the
// result of the function of the same name, so a mistake in that division cannot hide on both sides
// of the comparison.
struct LayoutCase {
  const char* Adapter;
  int StripRows;
  int Driver, Mode;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.Adapter; }

class ImageLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ImageLayoutTest, HeaderAndTenStripsOfTheScreensRows) {
  const LayoutCase& c = GetParam();
  StartGraphics(c.Adapter);
  StatusLineOn = false;
  ScratchDir dir;
  PaintPicture(3);
  const std::vector<Bytes> expected = ScreenStrips();
  ASSERT_TRUE(SaveScreen(dir / "Plot.scr"));

  Bytes file = ReadBytes(dir / "Plot.scr");
  ASSERT_GE(file.size(), ImageFileHeaderSize);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), (Bytes{5, 'I', 'M', 'A', 'G', 'E'}));
  EXPECT_EQ(Little16(file, 6), c.Driver);
  EXPECT_EQ(Little16(file, 8), c.Mode);
  // Moves over the packed data by each count in turn. Starting right behind the header and ending
  // exactly at the file's size shows that the strips lie end to end, with no gap and no tail.
  std::size_t at = ImageFileHeaderSize;
  for (int k = 1; k <= ImageStrips; ++k) {
    SCOPED_TRACE("strip " + std::to_string(k));
    const std::uint16_t count = Little16(file, 10 + 2 * (k - 1));
    // Counts is indexed from 1, while the table in the file starts at byte 10: strip 1 is at 10,
    // strip 10 at 28. The global ImageHeader still holds the counts after the save.
    EXPECT_EQ(ImageHeader.Counts[k], count);
    // Must stop the test, not just record a failure: with a count that is too large, the iterators
    // below would run past the end of the file.
    ASSERT_LE(at + count, file.size());
    Bytes packed(file.begin() + static_cast<std::ptrdiff_t>(at),
                 file.begin() + static_cast<std::ptrdiff_t>(at + count));
    Bytes block(StripSize());
    std::size_t length = 0;
    // block.size() is the limit for the unpacked bytes and length receives how many there were.
    // They must be equal, since a shorter result would leave the end of the block as zeros.
    ASSERT_TRUE(UnpackRuns(packed.data(), block.data(), count, block.size(), length));
    EXPECT_EQ(length, block.size());
    EXPECT_EQ(Little16(block, 2), c.StripRows);
    EXPECT_EQ(block, expected[static_cast<std::size_t>(k - 1)]);
    at += count;
  }
  EXPECT_EQ(at, file.size());
}

INSTANTIATE_TEST_SUITE_P(Adapters, ImageLayoutTest,
                         ::testing::Values(LayoutCase{"ega", 35, EGA, EGAHi},
                                           LayoutCase{"hercules", 34, HercMono, HercMonoHi}),
                         testing::NamedBy([](const auto& c) { return c.Adapter; }));

TEST(SaveScreen, TheSavedPictureHoldsItsSavingMessage) {
  StartGraphics();
  ScratchDir dir;
  PaintPicture(4);
  const std::string name = dir / "Plot.scr";
  ASSERT_TRUE(SaveScreen(name));
  // Paints over the message left by the save, so that the one found after the load has to come out
  // of the file.
  PaintPicture(5);
  ScreenFileName = name;
  LoadScreen();
  EXPECT_TRUE(StatusLineIs([&] { StatusMessage(2, "Saving to " + name, MessageAttr); },
                           "the saving message"));
}

// Files written by older programs can carry bytes after their counted content:
// a DOS end-of-file mark, a transfer program's padding to whole blocks, a copy
// tool's zeros. The picture is the counted strips; the tail is not looked at.
TEST(LoadScreen, BytesAfterTheTenthStripAreIgnored) {
  StartGraphics();
  StatusLineOn = false;
  ScratchDir dir;
  PaintPicture(1);
  const Framebuffer saved = ScreenCopy();
  ASSERT_TRUE(SaveScreen(dir / "good.scr"));
  const Bytes good = ReadBytes(dir / "good.scr");
  struct Tail {
    const char* Name;
    Bytes Data;
  };
  // The padding fills up the last 128-byte block: a file of 1000 bytes has 104 in it and gets 24
  // more. A file that already ends on a block boundary gets 128, so this tail is never empty.
  const Tail tails[] = {
      {"end-of-file mark", {0x1A}},
      {"padding to 128-byte blocks", Bytes(128 - good.size() % 128, 0x1A)},
      {"zeros", Bytes(1000, 0)},
      {"another picture", good},
  };
  for (const Tail& tail : tails) {
    SCOPED_TRACE(tail.Name);
    Bytes file = good;
    file.insert(file.end(), tail.Data.begin(), tail.Data.end());
    WriteBytes(dir / "tail.scr", file);
    PaintPicture(2);
    ScreenFileName = dir / "tail.scr";
    UseKeyScript("");  // an error would wait for a key: the run would end
    LoadScreen();
    Framebuffer shown = ScreenCopy();
    Framebuffer expected = saved;
    // Pixels are stored row by row, so cutting the vectors after this many keeps just the rows the
    // file covers. Height is changed along with them to keep each Framebuffer consistent.
    const std::size_t stored =
        static_cast<std::size_t>(ImageStrips * StripRows()) * static_cast<std::size_t>(shown.Width);
    shown.Pixels.resize(stored);
    expected.Pixels.resize(stored);
    shown.Height = expected.Height = ImageStrips * StripRows();
    EXPECT_TRUE(FramebuffersEqual(shown, expected, "tail"));
  }
}

// [SECTION] Files that are refused

struct BadFileCase {
  const char* Name;
  // Make receives the bytes of a good file and the unpacked strips of the same screen. Byte damage
  // starts from the first; cases that need proper packing and matching counts build a new file
  // from the second.
  std::function<Bytes(const Bytes& good, const std::vector<Bytes>& strips)> Make;
  std::uint16_t Code;
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.Name; }

class BadImageFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadImageFileTest, IsRefusedAndTheScreenIsLeftAsItWas) {
  StartGraphics();
  StatusLineOn = false;
  ScratchDir dir;
  PaintPicture(6);
  const std::vector<Bytes> strips = ScreenStrips();
  ASSERT_TRUE(SaveScreen(dir / "good.scr"));
  const Bytes good = ReadBytes(dir / "good.scr");
  WriteBytes(dir / "bad.scr", GetParam().Make(good, strips));

  // Differs from the picture in the file, so even one strip drawn before the refusal would show up
  // in the comparison.
  PaintPicture(7);
  const Framebuffer before = ScreenCopy();
  ScreenFileName = dir / "bad.scr";
  UseKeyScript("Enter");  // for the error's wait
  LoadScreen();
  const std::string line = ErrorLine(false, "LoadScreen", "", GetParam().Code);
  Framebuffer now = ScreenCopy();
  // The error line is drawn over the rows below PlotBottom, so only rows 0 to PlotBottom can be
  // required to stay the same. The status rows are checked separately for the message.
  now.Pixels.resize(static_cast<std::size_t>(PlotBottom + 1) * now.Width);
  Framebuffer then = before;
  then.Pixels.resize(now.Pixels.size());
  then.Height = now.Height = PlotBottom + 1;
  EXPECT_TRUE(FramebuffersEqual(now, then, std::string("refused_") + GetParam().Name));
  EXPECT_TRUE(StatusShows(line, ErrorAttr));
}

// Works on its own copy, so the good file stays intact. at() throws for a position outside the
// file instead of writing there.
Bytes WithByte(Bytes b, std::size_t at, Byte v) {
  b.at(at) = v;
  return b;
}
Bytes Cut(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}
Bytes WithCount(Bytes b, int strip, std::uint16_t count) {
  // The count of strip 1 is at byte 10, that of strip 2 at 12 and that of strip 10 at 28.
  SetLittle16(b, 10 + 2 * static_cast<std::size_t>(strip - 1), count);
  return b;
}
// The file with strip k packed from another block.
Bytes WithStrip(const std::vector<Bytes>& strips, int k, const Bytes& block) {
  std::vector<Bytes> packed = Packed(strips);
  // ImageFile takes the counts from the packed sizes, so the header agrees with the data and only
  // the unpacked content of strip k is wrong.
  packed[static_cast<std::size_t>(k - 1)] = PackBlock(block);
  return ImageFile(packed);
}

// The byte positions follow the header: 0 is the tag's length, 5 its last letter, 6 and 8 the low
// bytes of driver and mode. A cut at 20 ends inside the count table, a cut at 30 right after it.
INSTANTIATE_TEST_SUITE_P(
    Files, BadImageFileTest,
    ::testing::Values(
        BadFileCase{"TagLength6", [](const Bytes& g, auto&) { return WithByte(g, 0, 6); }, 9},
        BadFileCase{"TagLength4", [](const Bytes& g, auto&) { return WithByte(g, 0, 4); }, 9},
        BadFileCase{"OtherTag", [](const Bytes& g, auto&) { return WithByte(g, 5, 'F'); }, 9},
        BadFileCase{"OtherDriver", [](const Bytes& g, auto&) { return WithByte(g, 6, VGA); }, 10},
        BadFileCase{"OtherMode", [](const Bytes& g, auto&) { return WithByte(g, 8, VGAHi); }, 10},
        BadFileCase{"Empty", [](const Bytes&, auto&) { return Bytes{}; }, 9},
        BadFileCase{"HeaderCut", [](const Bytes& g, auto&) { return Cut(g, 20); }, 9},
        BadFileCase{"OnlyTheHeader", [](const Bytes& g, auto&) { return Cut(g, 30); }, 9},
        BadFileCase{"LastByteMissing", [](const Bytes& g, auto&) { return Cut(g, g.size() - 1); },
                    9},
        BadFileCase{"CountZero", [](const Bytes& g, auto&) { return WithCount(g, 1, 0); }, 9},
        BadFileCase{"CountBeyondAnyStrip",
                    [](const Bytes& g, auto&) { return WithCount(g, 2, 0xFFFF); }, 9},
        BadFileCase{"CountsSwapped",
                    [](const Bytes& g, auto&) {
                      // The sum of the counts is unchanged, so the file's length still fits; only
                      // unpacking strips with the wrong boundary shows the damage. The two counts
                      // must differ, or the result would be the good file again.
                      return WithCount(WithCount(g, 1, Little16(g, 12)), 2, Little16(g, 10));
                    },
                    9},
        BadFileCase{"StripOneByteLong",
                    [](const Bytes&, const std::vector<Bytes>& s) {
                      // Index 4 is strip 5. The extra byte is packed and counted properly, so the
                      // fault shows only as an unpacked size one above StripSize().
                      Bytes block = s[4];
                      block.push_back(1);
                      return WithStrip(s, 5, block);
                    },
                    9},
        BadFileCase{"StripOneByteShort",
                    [](const Bytes&, const std::vector<Bytes>& s) {
                      return WithStrip(s, 5, Cut(s[4], s[4].size() - 1));
                    },
                    9},
        BadFileCase{"RunPastTheStrip",
                    [](const Bytes&, const std::vector<Bytes>& s) {
                      std::vector<Bytes> packed = Packed(s);
                      // The loop puts 100 groups of three bytes in front of these seven, making
                      // 307 packed bytes. ImageFile writes that same number as the count, so the
                      // overflow can be noticed only while unpacking.
                      packed[2] = Bytes{9, 9, 255, 9, 9, 255, 1};
                      for (int i = 0; i < 100; ++i)
                        packed[2].insert(packed[2].begin(), {3, 3, 255});
                      return ImageFile(packed);
                    },
                    9},
        // Right size, other shape: 35 pixels wide and 640 high.
        BadFileCase{"StripOfAnotherShape",
                    [](const Bytes&, const std::vector<Bytes>& s) {
                      Bytes block = s[0];
                      // Bytes 0 and 2 hold the block's width and height. The number of bytes stays
                      // that of a good strip, so a check of the size alone would accept it.
                      SetLittle16(block, 0, 35);
                      SetLittle16(block, 2, 640);
                      return WithStrip(s, 1, block);
                    },
                    9},
        // Nine good strips first: nothing may be put on the screen before the
        // tenth is checked.
        BadFileCase{"OnlyTheLastStripDamaged",
                    [](const Bytes&, const std::vector<Bytes>& s) {
                      return WithStrip(s, 10, Cut(s[9], s[9].size() / 2));
                    },
                    9}),
    testing::NamedBy([](const auto& c) { return c.Name; }));

TEST(LoadScreen, AFileOfAnotherDisplayShowsError10) {
  StartGraphics();
  ScratchDir dir;
  // The strips come from the current EGA screen and are valid. Only the header's driver and mode
  // differ, so the refusal must come from those two fields.
  WriteBytes(dir / "vga.scr", ImageFile(Packed(ScreenStrips()), VGA, VGAHi));
  PaintPicture(8);
  const Bytes picture = PictureRows();
  ScreenFileName = dir / "vga.scr";
  UseKeyScript("Enter");
  LoadScreen();
  EXPECT_EQ(PictureRows(), picture);
  EXPECT_TRUE(StatusShows("* Error * 10 * LoadScreen * Invalid display mode", ErrorAttr));
}

TEST(LoadScreen, AMissingFileIsFatalError8) {
  // A fatal error ends the process, so it runs in a child. Exit status 0 without a normal return
  // means the program ended inside LoadScreen.
  const ChildResult r = RunInChild([] {
    StartGraphics();
    ScreenFileName = "no-such-file.scr";
    UseKeyScript("Enter");
    LoadScreen();
  });
  EXPECT_TRUE(r.Exited) << r.Stderr;
  EXPECT_EQ(r.ExitStatus, 0);
  EXPECT_FALSE(r.ReturnedNormally);
}

TEST(LoadScreen, ADirectoryCannotBeReadAndSaysWhy) {
  StartGraphics();
  ScratchDir dir;
  PaintPicture(9);
  const Bytes picture = PictureRows();
  ScreenFileName = dir.Path();
  UseKeyScript("Enter");
  LoadScreen();
  EXPECT_EQ(PictureRows(), picture);
  EXPECT_TRUE(StatusShows("* Error * LoadScreen * Cannot read " + dir.Path() + ": Is a directory",
                          ErrorAttr));
}

// [SECTION] Saves that fail

TEST(SaveScreen, AMissingDirectoryIsReportedWithTheSystemsReason) {
  StartGraphics();
  ScratchDir dir;
  const std::string name = dir / "missing/Plot.scr";
  UseKeyScript("Enter");
  EXPECT_FALSE(SaveScreen(name));
  EXPECT_TRUE(StatusShows(
      "* Error * SaveScreen * Cannot write " + name + ": No such file or directory", ErrorAttr));
  // An empty directory shows that neither the target nor a temporary file was created.
  EXPECT_TRUE(dir.Names().empty());
}

TEST(SaveScreen, ADirectoryOfTheNameIsLeftAlone) {
  StartGraphics();
  ScratchDir dir;
  std::filesystem::create_directory(dir / "Plot.scr");
  UseKeyScript("Enter");
  EXPECT_FALSE(SaveScreen(dir / "Plot.scr"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Plot.scr"));
  EXPECT_EQ(dir.Names().size(), 1u);
  EXPECT_TRUE(StatusShows(
      "* Error * SaveScreen * Cannot write " + (dir / "Plot.scr") + ": Is a directory", ErrorAttr));
}

TEST(SaveScreen, AWriteThatFailsKeepsTheOldFile) {
  ScratchDir dir;
  const Bytes old(5000, 0x42);
  WriteBytes(dir / "Plot.scr", old);
  // The system refuses files over 4000 bytes: the new image cannot be written.
  const ChildResult r = RunInChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    // The limit holds for the child alone, so later tests can still write larger files. SIGXFSZ is
    // ignored because its default action would kill the process; ignored, the write fails with an
    // error that SaveScreen can report.
    rlimit limit{4000, 4000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    StartGraphics();
    PaintPicture(10);
    UseKeyScript("Enter");
    const bool saved = SaveScreen(dir / "Plot.scr");
    const bool shown = StatusShows(
        "* Error * SaveScreen * Cannot write " + (dir / "Plot.scr") + ": File too large",
        ErrorAttr);
    // The child's results reach the parent as text on standard output, where they are compared as
    // one line.
    std::printf("saved %d shown %d\n", saved, shown);
  });
  EXPECT_TRUE(r.ReturnedNormally) << r.Stderr;
  EXPECT_EQ(r.Stdout, "saved 0 shown 1\n");
  EXPECT_EQ(ReadBytes(dir / "Plot.scr"), old);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"Plot.scr"});  // no temporary file left
}

// Damaged copies of a good file, at random: a refused one leaves the picture
// as it was, an accepted one is a picture like any other; none may harm the
// program (the sanitizer build watches the memory).
TEST(LoadScreenFuzz, RandomlyDamagedFilesAreLoadedOrRefusedCleanly) {
  StartGraphics();
  StatusLineOn = false;
  ScratchDir dir;
  DrawFixturePicture();
  ASSERT_TRUE(SaveScreen(dir / "good.scr"));
  const Bytes good = ReadBytes(dir / "good.scr");
  // Draws the expected refusal once and keeps its pixels. In the loop, status rows equal to these
  // are the sign that a file was refused, since LoadScreen returns nothing.
  StatusMessage(1, ErrorLine(false, "LoadScreen", "", ErrInvalidFile), ErrorAttr);
  const Bytes refusedStatus = StatusRows();

  UseKeyScript("auto");  // every error's wait is answered
  // The fixed seed repeats the damage from run to run, so a reported round can be looked at again.
  std::mt19937 rng(2024);
  int refused = 0;
  for (int round = 0; round < 150; ++round) {
    Bytes file = good;
    // Each kind of damage gets 50 of the 150 rounds. Counts are hit at bytes 10 to 28 and strip
    // bytes from 30 on, so tag, driver and mode stay valid and the deeper checks are reached.
    switch (round % 3) {
      case 0:  // a count
        SetLittle16(file, 10 + 2 * (rng() % 10), static_cast<std::uint16_t>(rng()));
        break;
      case 1:  // bytes of the strips
        for (int i = 0; i < 4; ++i)
          file[30 + rng() % (file.size() - 30)] = static_cast<Byte>(rng());
        break;
      default:  // cut short
        // The remainder is below the old size, so at least one byte is lost; the file may also
        // become empty.
        file.resize(rng() % file.size());
        break;
    }
    WriteBytes(dir / "bad.scr", file);
    PaintPicture(round);
    const Bytes before = PictureRows();
    ScreenFileName = dir / "bad.scr";
    LoadScreen();
    if (StatusRows() == refusedStatus) {
      ++refused;
      ASSERT_EQ(PictureRows(), before) << "round " << round;
    }
  }
  // The 50 shortened files alone cannot satisfy this: at least one file with changed bytes must be
  // refused too.
  EXPECT_GT(refused, 50);
}

// [SECTION] A file kept in the tree, written by this code when the format was fixed

// A picture that needs nothing but bars and pixels.
void DrawFixturePicture() {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
  // Sixteen bars of 40 pixels fill a width of 640: bar 0 covers columns 0 to 39, bar 15 columns
  // 600 to 639.
  for (int k = 0; k < 16; ++k) {
    SetFillStyle(SolidFill, k);
    Bar(k * 40, 0, k * 40 + 39, GetMaxY());
  }
  // A sloping line from (0, 0) to (598, 299) whose colour falls from 15 to 0 and starts again
  // every 16 pixels.
  for (int i = 0; i < 300; ++i) PutPixel(i * 2, i, 15 - i % 16);
}

TEST(ImageFixture, AFileSavedEarlierLoadsToItsPicture) {
  StartGraphics();
  DrawFixturePicture();
  const Framebuffer expected = ScreenCopy();
  ClearDevice();
  ScreenFileName = TestDataDir() + "/bars.scr";
  LoadScreen();
  EXPECT_TRUE(FramebuffersEqual(ScreenCopy(), expected, "image_fixture"));
}

// Writes the fixture: run with --gtest_also_run_disabled_tests.
TEST(ImageFixture, DISABLED_Write) {
  StartGraphics();
  // Keeps the saving message out of the fixture, since the test above compares the whole screen
  // with the bare picture.
  StatusLineOn = false;
  DrawFixturePicture();
  ASSERT_TRUE(SaveScreen(TestDataDir() + "/bars.scr"));
}

}  // namespace
}  // namespace lumaplot
