// Graphic text files: save then load gives the text back, the file layout
// (3440 bytes unpacked on EGA), files of displays of another height, damaged
// and hostile files refused with the text left as it was, the re-prompt for a
// missing file, and saves that fail.
#include "lumaplot/screen/text_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <random>

#include "lumaplot/platform/keyboard.h"
#include "lumaplot/screen/errors.h"
#include "lumaplot/screen/run_length.h"
#include "lumaplot/screen/text_buffer.h"
#include "lumaplot/screen/text_editor.h"
#include "lumaplot/screen/utils.h"
#include "screen_files_support.h"
#include "support/case_names.h"
#include "support/child_process.h"

namespace lumaplot {
namespace {

using namespace lumaplot::testing;

constexpr std::size_t Record = 81;

std::string Tabs(int n) { return std::string(static_cast<std::size_t>(n), '\t'); }

std::vector<std::string> AllLines() {
  std::vector<std::string> lines;
  for (int r = 0; r < TextLines; ++r) lines.push_back(TextBuffer[r].Text());
  return lines;
}

// The lines cover the edges of a record: a short line, one that starts with tabs, one that fills
// all 80 positions, and the last line of a 43-line buffer with character codes above 127.
void WriteSomeText() {
  TextBuffer[1].Assign("Measured at 20 C");
  TextBuffer[2].Assign(Tabs(30) + "peak");
  TextBuffer[17].Assign(std::string(80, '='));
  TextBuffer[42].Assign("last line \x82\xE0");
}

// The buffer starts at PackedCapacity and is then cut to the length PackRuns reports. Sizes pass
// through 16 bits, so a block must stay below 65536 bytes.
Bytes PackBlock(Bytes block) {
  Bytes packed(PackedCapacity(block.size()));
  std::uint16_t length = 0;
  PackRuns(packed.data(), block.data(), static_cast<std::uint16_t>(block.size()), length);
  packed.resize(length);
  return packed;
}

// Seven header bytes come first: the tag's length, four tag characters and the packed size, low
// byte first, at offset 5. The count is taken from `packed`, so it fits the data; a test that
// wants a wrong count patches it afterwards. Four characters are read from `tag` whatever
// tagLength says.
Bytes TextFile(const Bytes& packed, Byte tagLength = 4, const char* tag = "TEXT") {
  Bytes file(7 + packed.size());
  file[0] = tagLength;
  std::copy(tag, tag + 4, file.begin() + 1);
  SetLittle16(file, 5, static_cast<std::uint16_t>(packed.size()));
  std::copy(packed.begin(), packed.end(), file.begin() + 7);
  return file;
}

// A text block of a display with `lines` buffer lines: record r holds "line r".
Bytes TextBlock(int lines) {
  // The size is 80 bytes per buffer line, though a record takes 81. With 43 lines that is 3440
  // bytes: 42 records fill 3402 and 38 tabs are left.
  Bytes block(static_cast<std::size_t>(80 * lines), '\t');
  // The second condition stops before a record would run past the block. It matters from 82 lines
  // on, where lines - 1 records no longer fit.
  for (int r = 1; r < lines && static_cast<std::size_t>(r) * Record <= block.size(); ++r) {
    const std::string text = "line " + std::to_string(r);
    const std::size_t at = static_cast<std::size_t>(r - 1) * Record;
    block[at] = static_cast<Byte>(text.size());
    std::copy(text.begin(), text.end(), block.begin() + static_cast<std::ptrdiff_t>(at + 1));
  }
  return block;
}

// Takes everything after the header as packed data, so it suits only a file without trailing
// bytes. The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
Bytes UnpackFileBlock(const Bytes& file) {
  Bytes packed(file.begin() + 7, file.end());
  Bytes block(80 * 255);
  std::size_t length = 0;
  EXPECT_TRUE(UnpackRuns(packed.data(), block.data(), static_cast<std::uint16_t>(packed.size()),
                         block.size(), length));
  block.resize(length);
  return block;
}

// The text buffer and the screen are global, so each test starts by setting up both again.
// StartGraphics comes first because the number of buffer lines depends on the display.
class TextFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartGraphics();
    EraseText();
  }
  ScratchDir dir_;
};

// [SECTION] Save then load

TEST_F(TextFilesTest, LoadGivesTheSavedTextBackAndDrawsIt) {
  WriteSomeText();
  const std::vector<std::string> saved = AllLines();
  ASSERT_TRUE(SaveText(dir_ / "Text.txt"));
  EXPECT_EQ(AllLines(), saved);  // only the positions behind the ends changed

  // The expected picture is the text shown over a known background. The same background is painted
  // again before the load, which wipes those characters, so the pictures can match only if
  // LoadText draws the text itself.
  PaintPicture(1);
  ShowText();
  const Bytes expected = PictureRows();
  PaintPicture(1);
  EraseText();
  ASSERT_TRUE(LoadText(dir_ / "Text.txt"));
  std::vector<std::string> loaded = AllLines();
  EXPECT_EQ(std::vector<std::string>(loaded.begin() + 1, loaded.end()),
            std::vector<std::string>(saved.begin() + 1, saved.end()));
  EXPECT_EQ(PictureRows(), expected);
}

// A DOS end-of-file mark, block padding or a copy tool's zeros after the
// counted text are not the text's: the file loads as without them.
TEST_F(TextFilesTest, BytesAfterTheCountedTextAreIgnored) {
  WriteSomeText();
  const std::vector<std::string> saved = AllLines();
  ASSERT_TRUE(SaveText(dir_ / "Text.txt"));
  const Bytes good = ReadBytes(dir_ / "Text.txt");
  // The second tail fills the file up to a multiple of 128: a 300-byte file gets 128 - 44 = 84
  // bytes. The last tail looks like the start of another text file and must not be read as one.
  for (const Bytes& tail : {Bytes{0x1A}, Bytes(128 - good.size() % 128, 0x1A), Bytes(500, 0),
                            Bytes{'T', 'E', 'X', 'T', '\t', 7}}) {
    SCOPED_TRACE(tail.size());
    Bytes file = good;
    file.insert(file.end(), tail.begin(), tail.end());
    WriteBytes(dir_ / "tail.txt", file);
    EraseText();
    UseKeyScript("");  // an error would wait for a key: the run would end
    ASSERT_TRUE(LoadText(dir_ / "tail.txt"));
    const std::vector<std::string> loaded = AllLines();
    EXPECT_EQ(std::vector<std::string>(loaded.begin() + 1, loaded.end()),
              std::vector<std::string>(saved.begin() + 1, saved.end()));
  }
}

TEST_F(TextFilesTest, TheFileHoldsTheTagTheCountAnd3440PackedBytesOnEga) {
  // The 3440 bytes, 42 records and 38 filler bytes checked below hold only for 43 buffer lines.
  ASSERT_EQ(TextLines, 43);
  WriteSomeText();
  ASSERT_TRUE(SaveText(dir_ / "Text.txt"));
  const Bytes file = ReadBytes(dir_ / "Text.txt");
  ASSERT_GT(file.size(), 7u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 5), (Bytes{4, 'T', 'E', 'X', 'T'}));
  // The count covers the packed bytes alone, without the seven header bytes. The global TextHeader
  // still holds the same count after the save.
  EXPECT_EQ(Little16(file, 5), file.size() - 7);
  EXPECT_EQ(TextHeader.PackedTextLength, file.size() - 7);

  const Bytes block = UnpackFileBlock(file);
  ASSERT_EQ(block.size(), 3440u);
  // 42 records of 81 bytes, tabs behind each line's end; then 38 filler tabs.
  for (int r = 1; r <= 42; ++r) {
    SCOPED_TRACE("line " + std::to_string(r));
    const std::size_t at = static_cast<std::size_t>(r - 1) * Record;
    const std::string text = TextBuffer[r].Text();
    ASSERT_EQ(block[at], text.size());
    const std::string positions(block.begin() + static_cast<std::ptrdiff_t>(at + 1),
                                block.begin() + static_cast<std::ptrdiff_t>(at + Record));
    EXPECT_EQ(positions, text + Tabs(80 - static_cast<int>(text.size())));
  }
  EXPECT_EQ(Bytes(block.begin() + 42 * Record, block.end()), Bytes(38, '\t'));
  // The buffer itself got the tabs behind the ends.
  EXPECT_EQ(std::string(TextBuffer[1].Chars + 16, 64), Tabs(64));
}

// Saved on one display, loaded on another (the buffer has as many lines as the
// display has text rows).
struct HeightCase {
  const char* SavedOn;
  int SavedLines;
  int Loaded;  // lines that come back on EGA
};

// GoogleTest finds this by argument-dependent lookup and shows the display's name in reports in
// place of the raw bytes of the struct.
void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.SavedOn; }

class TextHeightTest : public ::testing::TestWithParam<HeightCase> {};

TEST_P(TextHeightTest, FillsTheLinesThisDisplayHas) {
  ScratchDir dir;
  StartGraphics(GetParam().SavedOn);
  ASSERT_EQ(TextLines, GetParam().SavedLines);
  EraseText();
  for (int r = 1; r < TextLines; ++r) TextBuffer[r].Assign("line " + std::to_string(r));
  ASSERT_TRUE(SaveText(dir / "Text.txt"));
  CloseGraphMode();

  StartGraphics("ega");
  for (int r = 0; r < TextLines; ++r) TextBuffer[r].Assign("old");
  ASSERT_TRUE(LoadText(dir / "Text.txt"));
  for (int r = 1; r < TextLines; ++r) {
    EXPECT_EQ(TextBuffer[r].Text(), r <= GetParam().Loaded ? "line " + std::to_string(r) : "")
        << "line " << r;
  }
  EXPECT_EQ(TextBuffer[0].Text(), "old");
}

INSTANTIATE_TEST_SUITE_P(Displays, TextHeightTest,
                         ::testing::Values(HeightCase{"vga", 59, 42},  // taller: the rest dropped
                                           HeightCase{"cga", 24, 23},  // shorter: the rest emptied
                                           HeightCase{"ega", 43, 42}),
                         testing::NamedBy([](const HeightCase& c) { return c.SavedOn; }));

// A block of n lines has 81 - n bytes left after its n - 1 records: 38 for 43 lines, none for 81.
// Above that the records do not all fit, and the loader must not count on n - 1 of them.
TEST_F(TextFilesTest, ABlockOf81LinesOrMoreEndsInsideTheRecords) {
  // 100 lines: 8000 bytes, 98 whole records and the start of a 99th.
  WriteBytes(dir_ / "tall.txt", TextFile(PackBlock(TextBlock(100))));
  ASSERT_TRUE(LoadText(dir_ / "tall.txt"));
  EXPECT_EQ(TextBuffer[1].Text(), "line 1");
  EXPECT_EQ(TextBuffer[42].Text(), "line 42");
}

TEST_F(TextFilesTest, LoadingDrawsOverThePictureOnlyWhereTheTextHasCharacters) {
  WriteBytes(dir_ / "one.txt", TextFile(PackBlock([] {
               // Filling with tabs also sets the length byte of the other records to 9, the code
               // of a tab. Those lines are valid and hold nine tabs, which must leave the picture
               // alone.
               Bytes b(3440, '\t');
               b[0] = 3;
               b[1] = 'A';
               b[2] = '\t';
               b[3] = 'B';
               return b;
             }())));
  PaintPicture(2);
  const Bytes before = PictureRows();
  ASSERT_TRUE(LoadText(dir_ / "one.txt"));
  const Bytes after = PictureRows();
  const int width = GetMaxX() + 1;
  for (std::size_t i = 0; i < after.size(); ++i) {
    const int x = static_cast<int>(i) % width;
    const int y = static_cast<int>(i) / width;
    // 'A' stands in column 0 (x 0 to 7) and 'B' in column 2 (x 16 to 23). The tab between them
    // covers x 8 to 15, which is not exempt and must show the old picture.
    const bool inCell = y <= CharHeight && (x < 8 || (x >= 16 && x < 24));
    if (inCell) continue;
    ASSERT_EQ(after[i], before[i]) << x << "," << y;
  }
  // Without this check the test would also pass if nothing had been drawn, because the loop looks
  // only outside the two cells.
  EXPECT_NE(after, before);
}

// [SECTION] Files that are refused

struct BadTextCase {
  const char* Name;
  // Gets a valid saved file and returns the bytes to be refused. Some cases ignore it and build
  // their own.
  std::function<Bytes(const Bytes& good)> Make;
};

void PrintTo(const BadTextCase& c, std::ostream* os) { *os << c.Name; }

class BadTextFileTest : public TextFilesTest, public ::testing::WithParamInterface<BadTextCase> {};

TEST_P(BadTextFileTest, IsRefusedWithError9AndTheTextIsLeftAsItWas) {
  WriteSomeText();
  ASSERT_TRUE(SaveText(dir_ / "good.txt"));
  WriteBytes(dir_ / "bad.txt", GetParam().Make(ReadBytes(dir_ / "good.txt")));
  EraseText();
  // This text is neither blank nor in the good file, so both a partial load and a cleared buffer
  // would show up in the comparison.
  TextBuffer[5].Assign("kept");
  const std::vector<std::string> before = AllLines();
  PaintPicture(3);
  const Bytes picture = PictureRows();
  // One key answers the error's wait. Error 9 must not go on to ask for another name, since the
  // script has no keys for that.
  UseKeyScript("Enter");
  EXPECT_FALSE(LoadText(dir_ / "bad.txt"));
  EXPECT_EQ(AllLines(), before);
  EXPECT_EQ(PictureRows(), picture);
  EXPECT_TRUE(StatusShows("* Error * 9 * LoadText * Invalid file loaded", ErrorAttr));
}

// Works on a copy, and at() throws if a case names an offset outside the file.
Bytes WithByte(Bytes b, std::size_t at, Byte v) {
  b.at(at) = v;
  return b;
}
Bytes Cut(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}
Bytes WithBlock(Bytes block) { return TextFile(PackBlock(std::move(block))); }

INSTANTIATE_TEST_SUITE_P(
    Files, BadTextFileTest,
    ::testing::Values(
        // "TEXT" follows, but the tag's length byte is not 4.
        BadTextCase{"TagLength5", [](const Bytes& g) { return WithByte(g, 0, 5); }},
        BadTextCase{"TagLength3", [](const Bytes& g) { return WithByte(g, 0, 3); }},
        BadTextCase{"OtherTag", [](const Bytes& g) { return WithByte(g, 4, 'S'); }},
        BadTextCase{"ImageFile",
                    [](const Bytes&) { return Bytes{5, 'I', 'M', 'A', 'G', 'E', 3, 0, 1, 0}; }},
        BadTextCase{"Empty", [](const Bytes&) { return Bytes{}; }},
        BadTextCase{"HeaderCut", [](const Bytes& g) { return Cut(g, 6); }},
        BadTextCase{"PackedBytesMissing", [](const Bytes& g) { return Cut(g, g.size() - 1); }},
        BadTextCase{"CountTooLarge",
                    [](Bytes g) {
                      // The whole file's size is seven more than the packed bytes present, so the
                      // count points past the end of the file.
                      SetLittle16(g, 5, static_cast<std::uint16_t>(g.size()));
                      return g;
                    }},
        BadTextCase{"CountZero",
                    [](Bytes g) {
                      // Only the header remains and the count agrees with it, so the file is
                      // refused for having no text and not for a mismatch.
                      g.resize(7);
                      SetLittle16(g, 5, 0);
                      return g;
                    }},
        BadTextCase{"NotWholeLines", [](const Bytes&) { return WithBlock(Bytes(3441, '\t')); }},
        BadTextCase{"NoLines", [](const Bytes&) { return WithBlock(Bytes(2, '\t')); }},
        BadTextCase{"LineLongerThan80",
                    [](const Bytes&) { return WithBlock(WithByte(Bytes(3440, '\t'), 81, 81)); }},
        BadTextCase{"LongerThanAnyDisplay",
                    [](const Bytes&) {
                      // 256 lines of runs: more text than a text file may hold.
                      Bytes runs;
                      for (int i = 0; i < 80; ++i) runs.insert(runs.end(), {0, 0, 255});
                      // Packed data may not end with a run's count, as the next case shows. This
                      // closing byte leaves the excessive length as the reason for refusal.
                      runs.push_back(0);
                      return TextFile(runs);
                    }},
        BadTextCase{"RunCountIsTheLastByte",
                    [](const Bytes&) {
                      return TextFile(Bytes{'a', 'x', 'x', 'z'});
                    }}),
    testing::NamedBy([](const auto& c) { return c.Name; }));

// Damaged copies of a good file, at random: a refused one leaves the text as
// it was; whatever is accepted holds lines of at most 80 characters.
TEST_F(TextFilesTest, RandomlyDamagedFilesAreLoadedOrRefusedCleanly) {
  WriteSomeText();
  ASSERT_TRUE(SaveText(dir_ / "good.txt"));
  const Bytes good = ReadBytes(dir_ / "good.txt");
  // How many files will be refused is not known beforehand, so a script with a fixed number of
  // keys would not do.
  UseKeyScript("auto");
  std::mt19937 rng(77);
  int refused = 0;
  for (int round = 0; round < 200; ++round) {
    Bytes file = good;
    if (round % 2 == 0) {
      // Even rounds overwrite three bytes from offset 5 on, in the count or the packed data, and
      // leave the tag intact. Odd rounds cut at least one byte off the end.
      for (int i = 0; i < 3; ++i) file[5 + rng() % (file.size() - 5)] = static_cast<Byte>(rng());
    } else {
      file.resize(rng() % file.size());
    }
    WriteBytes(dir_ / "bad.txt", file);
    TextBuffer[7].Assign("before " + std::to_string(round));
    const std::vector<std::string> before = AllLines();
    if (!LoadText(dir_ / "bad.txt")) {
      ++refused;
      ASSERT_EQ(AllLines(), before) << "round " << round;
    }
    for (int r = 0; r < TextLines; ++r) ASSERT_LE(TextBuffer[r].Length, 80) << "round " << round;
  }
  // The 100 odd rounds are all refused because packed bytes or part of the header are missing.
  // More than 100 therefore means that some overwritten files were refused too.
  EXPECT_GT(refused, 100);
}

// [SECTION] A missing file: error 8 and a new prompt

TEST_F(TextFilesTest, AMissingFileAsksAgainUntilOneExists) {
  WriteSomeText();
  ASSERT_TRUE(SaveText(dir_ / "Text.txt"));
  EraseText();
  // Names short enough for the 20-column field.
  const std::string home = std::filesystem::current_path();
  // The names are relative so that they fit the field, and each has eight characters, which is why
  // 8*Del in the script clears the previous one.
  std::filesystem::current_path(dir_.Path());
  // Error 8 for "none.txt", a new name "gone.txt", error 8 again, then the good name.
  UseKeyScript("Enter 8*Del \"gone.txt\" Enter Enter 8*Del \"Text.txt\" Enter");
  // Set beforehand so that the check below proves a successful load resets it.
  InputCancelled = true;
  const bool loaded = LoadText("none.txt");
  // The current directory belongs to the whole process, so it is put back before the checks and
  // before the scratch directory goes away.
  std::filesystem::current_path(home);
  EXPECT_TRUE(loaded);
  EXPECT_FALSE(InputCancelled);
  EXPECT_EQ(TextBuffer[1].Text(), "Measured at 20 C");
}

TEST_F(TextFilesTest, EscAtThePromptGivesUpWithTheTextUnchanged) {
  TextBuffer[3].Assign("kept");
  const std::vector<std::string> before = AllLines();
  // Enter answers error 8, and Esc then leaves the prompt for a new name.
  UseKeyScript("Enter Esc");
  EXPECT_FALSE(LoadText(dir_ / "none.txt"));
  EXPECT_TRUE(InputCancelled);
  EXPECT_EQ(TextBuffer[3].Text(), "kept");
  const std::vector<std::string> after = AllLines();
  EXPECT_EQ(std::vector<std::string>(after.begin() + 1, after.end()),
            std::vector<std::string>(before.begin() + 1, before.end()));
}

TEST(LoadText, TheMissingFileIsNamedInTheError) {
  ScratchDir dir;
  ::setenv("LUMAPLOT_SNAPSHOTS", dir.Path().c_str(), 1);
  StartGraphics();
  UseKeyScript("Enter Esc");
  EXPECT_FALSE(LoadText("none.txt"));
  // The first wait is the error's: its snapshot shows the error line.
  const RgbPicture shot = ReadPng(dir / "0001.png");
  ASSERT_EQ(shot.Height, GetMaxY() + 1);
  // Draws the expected message on the live screen, whose pixels below the plot are then compared
  // with the snapshot taken during the error.
  StatusMessage(1, "* Error * 8 * LoadText * File none.txt not found", ErrorAttr);
  for (int y = PlotBottom + 1; y <= GetMaxY(); ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) {
      ASSERT_EQ(shot.At(x, y),
                IndexToRgb(Screen(), Screen().Pixels[static_cast<std::size_t>(y) * 640 + x]))
          << x << "," << y;
    }
  }
}

// [SECTION] Saves that fail

TEST_F(TextFilesTest, AMissingDirectoryIsReportedWithTheSystemsReason) {
  WriteSomeText();
  const std::string name = dir_ / "missing/Text.txt";
  UseKeyScript("Enter");
  EXPECT_FALSE(SaveText(name));
  EXPECT_TRUE(StatusShows(
      "* Error * SaveText * Cannot write " + name + ": No such file or directory", ErrorAttr));
  // The failed save must neither create the directory nor leave a file behind.
  EXPECT_TRUE(dir_.Names().empty());
}

TEST(SaveText, AWriteThatFailsKeepsTheOldFile) {
  ScratchDir dir;
  const Bytes old(3000, 'o');
  WriteBytes(dir / "Text.txt", old);
  const ChildResult r = RunInChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    // Files in this process may not grow past 100 bytes. With SIGXFSZ ignored, a longer write
    // fails with "File too large" instead of ending the process. Both settings are process-wide,
    // hence the child.
    rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    StartGraphics();
    EraseText();
    // Differing lines give the packer few runs, so the file comes out well above the 100-byte
    // limit.
    for (int line = 1; line < TextLines; ++line)
      TextBuffer[line].Assign("line " + std::to_string(line * 7919));
    UseKeyScript("Enter");
    const bool saved = SaveText(dir / "Text.txt");
    const bool shown = StatusShows(
        "* Error * SaveText * Cannot write " + (dir / "Text.txt") + ": File too large", ErrorAttr);
    // A check that fails in the child is not counted in the parent, so the results travel through
    // the output and are compared there.
    std::printf("saved %d shown %d\n", saved, shown);
  });
  EXPECT_TRUE(r.ReturnedNormally) << r.Stderr;
  EXPECT_EQ(r.Stdout, "saved 0 shown 1\n");
  EXPECT_EQ(ReadBytes(dir / "Text.txt"), old);
  // No temporary file may remain beside the old one.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"Text.txt"});
}

// [SECTION] A file kept in the tree, written by this code when the format was fixed

void WriteFixtureText() {
  // Must stay equal to the text in note.txt. Rewriting that file to match a change here would give
  // up the check that files saved earlier still load.
  TextBuffer[1].Assign("Lumaplot note");
  TextBuffer[3].Assign(Tabs(10) + "x = 1.5, y = 2.25");
  TextBuffer[42].Assign(std::string(80, '-'));
}

TEST_F(TextFilesTest, AFileSavedEarlierLoadsToItsText) {
  ASSERT_TRUE(LoadText(TestDataDir() + "/note.txt"));
  const std::vector<std::string> loaded = AllLines();
  EraseText();
  WriteFixtureText();
  EXPECT_EQ(loaded, AllLines());
}

// Runs only when disabled tests are requested, and overwrites the stored file that the test above
// reads.
TEST_F(TextFilesTest, DISABLED_WriteFixture) {
  WriteFixtureText();
  ASSERT_TRUE(SaveText(TestDataDir() + "/note.txt"));
}

}  // namespace
}  // namespace lumaplot
