// Damaged, truncated, misnamed and unreadable screen and text files, loaded and
// saved through the plot menu of a real program: every one ends in its error
// line with the picture unchanged, and no failed save loses the file it would
// have replaced.
#include <sys/stat.h>

#include <cstring>
#include <functional>

#include "hostile/hostile_support.h"
#include "lumaplot/screen/image_files.h"
#include "lumaplot/screen/text_buffer.h"
#include "lumaplot/screen/text_editor.h"
#include "lumaplot/screen/text_files.h"
#include "support/case_names.h"

namespace lumaplot::hostile {
namespace {

const std::string InvalidScreenFile = "* Error * 9 * LoadScreen * Invalid file loaded";
const std::string InvalidTextFile = "* Error * 9 * LoadText * Invalid file loaded";

// A picture of our own (bars of every colour), saved as a screen image file.
Bytes GoodScreenFile(const fs::path& path, std::vector<std::uint8_t>* picture = nullptr) {
  InitGraphMode();
  StatusLineOn = false;
  for (int c = 0; c < 16; ++c) {
    SetFillStyle(SolidFill, c);
    Bar(c * 40, 10 + c * 5, c * 40 + 39, 300);
  }
  EXPECT_TRUE(SaveScreen(path.string()));
  if (picture != nullptr) *picture = PictureRows(FramebufferToRgb(Screen()));
  return ReadFile(path);
}

// Graphic text "Note" in text row 1 and "second line" in row 3, saved.
Bytes GoodTextFile(const fs::path& path) {
  InitGraphMode();
  EraseText();
  const auto put = [](int row, const char* text) {
    TextBuffer[row].Length = static_cast<Byte>(std::strlen(text));
    std::memcpy(TextBuffer[row].Chars, text, std::strlen(text));
  };
  put(1, "Note");
  put(3, "second line");
  EXPECT_TRUE(SaveText(path.string()));
  return ReadFile(path);
}

void SetLittle16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

struct Damage {
  const char* Name;
  std::function<void(Bytes&)> Apply;
  std::string Line;     // the error line the load must end in
  bool Screen = false;  // a screen image file, else a text file
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.Name; }

// Header: tag length 0, "IMAGE" 1..5, driver 6, mode 8, ten counts 10..29.
const std::vector<Damage> ScreenDamages = {
    {"Empty", [](Bytes& b) { b.clear(); }, InvalidScreenFile},
    {"CutInTheTag", [](Bytes& b) { b.resize(4); }, InvalidScreenFile},
    {"CutInTheCounts", [](Bytes& b) { b.resize(25); }, InvalidScreenFile},
    {"HeaderOnly", [](Bytes& b) { b.resize(30); }, InvalidScreenFile},
    {"CutInTheMiddle", [](Bytes& b) { b.resize(b.size() / 2); }, InvalidScreenFile},
    {"OneByteShort", [](Bytes& b) { b.pop_back(); }, InvalidScreenFile},
    {"TagLengthFour", [](Bytes& b) { b[0] = 4; }, InvalidScreenFile},
    {"TagMisspelt", [](Bytes& b) { b[5] = 'F'; }, InvalidScreenFile},
    {"CountBeyondAnyStrip", [](Bytes& b) { SetLittle16(b, 14, 0xFFFF); }, InvalidScreenFile},
    {"CountOfOneByte", [](Bytes& b) { SetLittle16(b, 10, 1); }, InvalidScreenFile},
    // The first packed bytes are the strip's width: 641 pixels is no strip of this screen.
    {"StripOfAnotherWidth", [](Bytes& b) { b[30] = static_cast<char>(b[30] + 1); },
     InvalidScreenFile},
    // The last byte of strip 10 is a run's count: a longer run overflows the strip.
    {"RunPastTheStrip", [](Bytes& b) { b[b.size() - 2] = static_cast<char>(0xFF); },
     InvalidScreenFile},
    {"SavedOnVga", [](Bytes& b) { SetLittle16(b, 6, 9); },
     "* Error * 10 * LoadScreen * Invalid display mode"},
};

// After a load, Replot loads the file again: the damaged one is refused again.
TEST_F(HostileTest, ReplotAfterARefusedLoadRefusesAgainAndKeepsThePicture) {
  Bytes bytes = GoodScreenFile(Work() / "Bad.scr");
  bytes.resize(bytes.size() - 1);
  WriteFile(Work() / "Bad.scr", bytes);
  // Load (refused), Edit, leave the editor, Replot (refused), Quit, Continue.
  const ProgramRun run = RunHost(
      {"plot"}, LoadScreenKeys("Bad.scr") + " Enter Right Enter Esc Right Enter Enter Enter Enter");
  ExpectCleanEnd(run);
  const std::vector<std::uint8_t> refused = ExpectedErrorLine(InvalidScreenFile);
  int refusals = 0;
  for (const RgbImage& snapshot : run.Snapshots) {
    if (StatusRows(snapshot) != refused) continue;
    ++refusals;
    EXPECT_EQ(PictureRows(snapshot), PictureRows(run.Snapshots.front()));
  }
  EXPECT_EQ(refusals, 2);
}

// The control for the cases above: the undamaged file does change the screen.
TEST_F(HostileTest, AnUndamagedScreenFileIsLoaded) {
  std::vector<std::uint8_t> picture;
  GoodScreenFile(Work() / "Good.scr", &picture);
  const ProgramRun run = RunHost({"plot"}, LoadScreenKeys("Good.scr") + " Enter");
  ExpectCleanEnd(run);
  EXPECT_EQ(FindStatus(run, ExpectedErrorLine(InvalidScreenFile)), -1);
  EXPECT_EQ(PictureRows(run.Snapshots.back()), picture);
}

// A file an older program wrote with a DOS end-of-file mark and padding after
// its counted strips loads from the menu like the plain file.
TEST_F(HostileTest, AScreenFileWithAnEndOfFileMarkIsLoaded) {
  std::vector<std::uint8_t> picture;
  Bytes bytes = GoodScreenFile(Work() / "Old.scr", &picture);
  bytes.push_back('\x1A');
  bytes.insert(bytes.end(), (128 - bytes.size() % 128) % 128, '\0');
  WriteFile(Work() / "Old.scr", bytes);
  const ProgramRun run = RunHost({"plot"}, LoadScreenKeys("Old.scr") + " Enter");
  ExpectCleanEnd(run);
  EXPECT_EQ(FindStatus(run, ExpectedErrorLine(InvalidScreenFile)), -1);
  EXPECT_EQ(PictureRows(run.Snapshots.back()), picture);
}

// Header: tag length 0, "TEXT" 1..4, packed length 5..6, packed text from 7.
const std::vector<Damage> TextDamages = {
    {"Empty", [](Bytes& b) { b.clear(); }, InvalidTextFile},
    {"CutInTheHeader", [](Bytes& b) { b.resize(6); }, InvalidTextFile},
    {"HeaderOnly", [](Bytes& b) { b.resize(7); }, InvalidTextFile},
    {"CutInTheMiddle", [](Bytes& b) { b.resize(b.size() / 2); }, InvalidTextFile},
    {"OneByteShort", [](Bytes& b) { b.pop_back(); }, InvalidTextFile},
    {"TagLengthFive", [](Bytes& b) { b[0] = 5; }, InvalidTextFile},
    {"TagMisspelt", [](Bytes& b) { b[4] = 'S'; }, InvalidTextFile},
    {"PackedLengthBeyondTheFile", [](Bytes& b) { SetLittle16(b, 5, 0xFFFF); }, InvalidTextFile},
    {"PackedLengthOne", [](Bytes& b) { SetLittle16(b, 5, 1); }, InvalidTextFile},
    // The first packed byte is the length of line 1 ("Note"): no line has 200 characters.
    {"LineLongerThanALine", [](Bytes& b) { b[7] = static_cast<char>(200); }, InvalidTextFile},
    {"RunPastTheBlock", [](Bytes& b) { b[b.size() - 2] = static_cast<char>(0xFF); },
     InvalidTextFile},
};

// Both kinds of file: each damaged copy of a good file is loaded from the menu.
std::vector<Damage> Damages() {
  std::vector<Damage> all;
  for (Damage d : ScreenDamages) {
    d.Screen = true;
    all.push_back(d);
  }
  all.insert(all.end(), TextDamages.begin(), TextDamages.end());
  return all;
}

class DamagedFile : public HostileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, IsRefusedAndTheScreenStaysAsItWas) {
  const bool screen = GetParam().Screen;
  const std::string name = screen ? "Bad.scr" : "Bad.txt";
  Bytes bytes = screen ? GoodScreenFile(Work() / name) : GoodTextFile(Work() / name);
  ASSERT_GT(bytes.size(), screen ? ImageFileHeaderSize : TextFileHeaderSize);
  GetParam().Apply(bytes);
  WriteFile(Work() / name, bytes);

  const std::string keys =
      screen ? LoadScreenKeys(name) + " Enter Enter" : LoadTextKeys(name) + " Enter Enter Enter";
  ExpectRefusalKeepingThePicture(RunHost({"plot"}, keys), GetParam().Line);
  EXPECT_EQ(ReadFile(Work() / name), bytes);  // loading never writes
}

INSTANTIATE_TEST_SUITE_P(Hostile, DamagedFile, ::testing::ValuesIn(Damages()),
                         [](const auto& test) {
                           return std::string(test.param.Screen ? "Screen" : "Text") +
                                  test.param.Name;
                         });

TEST_F(HostileTest, AnUndamagedTextFileIsDrawnOverThePicture) {
  GoodTextFile(Work() / "Good.txt");
  const ProgramRun run = RunHost({"plot"}, LoadTextKeys("Good.txt") + " Enter Enter");
  ExpectCleanEnd(run);
  EXPECT_EQ(FindStatus(run, ExpectedErrorLine(InvalidTextFile)), -1);
  EXPECT_NE(PictureRows(run.Snapshots.back()), PictureRows(run.Snapshots.front()));
}

#ifdef LUMAPLOT_PLOTSHOW
// The same through plotshow's first plot: its two boxes, then the menu.
TEST_F(HostileTest, PlotshowRefusesADamagedScreenFileAndText) {
  fs::copy_file(LUMAPLOT_DEMO_FILE, Work() / "Demoe.txt");
  Bytes screen = GoodScreenFile(Work() / "Bad.scr");
  screen.resize(screen.size() / 3);
  WriteFile(Work() / "Bad.scr", screen);
  Bytes text = GoodTextFile(Work() / "Bad.txt");
  text[0] = 5;
  WriteFile(Work() / "Bad.txt", text);

  const ProgramRun run = RunIn(LUMAPLOT_PLOTSHOW, {},
                               "Enter Enter " + LoadScreenKeys("Bad.scr") + " Enter " +
                                   LoadTextKeys("Bad.txt") + " Enter Enter Alt-X y",
                               {"LUMAPLOT_SEED=1"});
  ExpectCleanEnd(run);
  ASSERT_GE(run.Snapshots.size(), 3u);
  const RgbImage& menu = run.Snapshots[2];  // after DemoText 1 and 2
  for (const std::string& line : {InvalidScreenFile, InvalidTextFile}) {
    const int error = FindStatus(run, ExpectedErrorLine(line));
    ASSERT_GE(error, 0) << "no snapshot shows " << line;
    EXPECT_EQ(PictureRows(run.Snapshots[error]), PictureRows(menu)) << line;
  }
}
#endif

// [SECTION] Names that are no readable or writable file

struct NamedPlace {
  const char* Name;
  std::string Keys;  // from the main menu back to it, then Continue
  std::string Line;
};

void PrintTo(const NamedPlace& p, std::ostream* os) { *os << p.Name; }

const std::string SaveTextKeys = "Right Enter \"Hi\" Esc 4*Right Enter ";

const std::vector<NamedPlace> DirectoryNames = {
    {"LoadScreen", LoadScreenKeys("adir") + " Enter Enter",
     "* Error * LoadScreen * Cannot read adir: Is a directory"},
    {"SaveScreen", SaveScreenKeys("adir") + " Enter Enter",
     "* Error * SaveScreen * Cannot write adir: Is a directory"},
    {"LoadText", LoadTextKeys("adir") + " Enter Enter Enter",
     "* Error * LoadText * Cannot read adir: Is a directory"},
    {"SaveText", SaveTextKeys + TypeName("adir") + " Enter Enter Enter",
     "* Error * SaveText * Cannot write adir: Is a directory"},
};

class DirectoryName : public HostileTest, public ::testing::WithParamInterface<NamedPlace> {};

TEST_P(DirectoryName, IsReportedAndTheDirectoryIsLeftAlone) {
  fs::create_directory(Work() / "adir");
  WriteFile(Work() / "adir" / "inside", {'k', 'e', 'p', 't'});
  const ProgramRun run = RunHost({"plot"}, GetParam().Keys);
  ExpectCleanEnd(run);
  EXPECT_GE(FindStatus(run, ExpectedErrorLine(GetParam().Line)), 0)
      << "no snapshot shows " << GetParam().Line;
  EXPECT_TRUE(fs::is_directory(Work() / "adir"));
  EXPECT_EQ(ReadFile(Work() / "adir" / "inside"), (Bytes{'k', 'e', 'p', 't'}));
  EXPECT_EQ(std::distance(fs::directory_iterator(Work()), fs::directory_iterator()), 1)
      << "a save left a file beside the directory";
}

INSTANTIATE_TEST_SUITE_P(Hostile, DirectoryName, ::testing::ValuesIn(DirectoryNames),
                         testing::NamedBy([](const auto& c) { return c.Name; }));

// A named pipe that nobody writes or reads: refused at once, never waited on.
const std::vector<NamedPlace> PipeNames = {
    {"LoadScreen", LoadScreenKeys("pipe") + " Enter Enter", InvalidScreenFile},
    {"SaveScreen", SaveScreenKeys("pipe") + " Enter Enter",
     "* Error * SaveScreen * Cannot write pipe: No such device or address"},
    {"LoadText", LoadTextKeys("pipe") + " Enter Enter Enter", InvalidTextFile},
    {"SaveText", SaveTextKeys + TypeName("pipe") + " Enter Enter Enter",
     "* Error * SaveText * Cannot write pipe: No such device or address"},
};

class PipeName : public HostileTest, public ::testing::WithParamInterface<NamedPlace> {};

TEST_P(PipeName, IsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo((Work() / "pipe").c_str(), 0600), 0);
  const ProgramRun run = RunHost({"plot"}, GetParam().Keys);
  ExpectCleanEnd(run);
  EXPECT_GE(FindStatus(run, ExpectedErrorLine(GetParam().Line)), 0)
      << "no snapshot shows " << GetParam().Line;
  EXPECT_TRUE(fs::is_fifo(Work() / "pipe"));
}

INSTANTIATE_TEST_SUITE_P(Hostile, PipeName, ::testing::ValuesIn(PipeNames),
                         testing::NamedBy([](const auto& c) { return c.Name; }));

TEST_F(HostileTest, UnreadableFilesAreReportedAsSuch) {
  if (RunningAsRoot()) {
    GTEST_SKIP() << "running as root: file permissions do not stop root from reading";
  }
  GoodScreenFile(Work() / "locked.scr");
  GoodTextFile(Work() / "locked.txt");
  ::chmod((Work() / "locked.scr").c_str(), 0);
  ::chmod((Work() / "locked.txt").c_str(), 0);
  const ProgramRun screen = RunHost({"plot"}, LoadScreenKeys("locked.scr") + " Enter Enter");
  ExpectCleanEnd(screen);
  EXPECT_GE(
      FindStatus(screen, ExpectedErrorLine(
                             "* Error * LoadScreen * Cannot read locked.scr: Permission denied")),
      0);
  const ProgramRun text = RunHost({"plot"}, LoadTextKeys("locked.txt") + " Enter Enter Enter");
  ExpectCleanEnd(text);
  EXPECT_GE(FindStatus(text, ExpectedErrorLine(
                                 "* Error * LoadText * Cannot read locked.txt: Permission denied")),
            0);
}

// The field starts with the previous name, the default or a long one; a name
// as long as the field replaces it whole either way.
TEST_F(HostileTest, ATypedFileNameReplacesThePreviousOneWhateverTheirLengths) {
  const std::string fieldLong = "twenty_characters.sc";  // the field is 20 columns wide
  const ProgramRun run =
      RunHost({"plot"}, SaveScreenKeys(fieldLong) + " " + SaveScreenKeys("b.scr") + " Enter");
  ExpectCleanEnd(run);
  EXPECT_TRUE(fs::is_regular_file(Work() / fieldLong));
  EXPECT_TRUE(fs::is_regular_file(Work() / "b.scr"));
  EXPECT_EQ(std::distance(fs::directory_iterator(Work()), fs::directory_iterator()), 2);
}

// [SECTION] Saves that fail keep what was there

TEST_F(HostileTest, ASaveCutShortByAFullDiskKeepsTheFileItWouldReplace) {
  const Bytes screen = GoodScreenFile(Work() / "Keep.scr");
  // Files of at most 24000 bytes: room for every snapshot of the run (about
  // 16 kB each) but not for the plot's screen image file (about 32 kB).
  const ProgramRun run = RunHost({"plot"}, SaveScreenKeys("Keep.scr") + " Enter Enter",
                                 {"HOSTILE_FILE_SIZE_LIMIT=24000"});
  ExpectCleanEnd(run);
  EXPECT_GE(FindStatus(run, ExpectedErrorLine(
                                "* Error * SaveScreen * Cannot write Keep.scr: File too large")),
            0);
  EXPECT_EQ(ReadFile(Work() / "Keep.scr"), screen);
  // No half-written temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(Work()), fs::directory_iterator()), 1);
}

// A device is written in place: a file renamed over it would replace the device.
TEST_F(HostileTest, SavesToAFullDeviceAreReportedAndTheDeviceStaysADevice) {
  const ProgramRun screen = RunHost({"plot"}, SaveScreenKeys("/dev/full") + " Enter Enter");
  ExpectCleanEnd(screen);
  EXPECT_GE(FindStatus(screen, ExpectedErrorLine("* Error * SaveScreen * Cannot write "
                                                 "/dev/full: No space left on device")),
            0);
  const ProgramRun text =
      RunHost({"plot"}, SaveTextKeys + TypeName("/dev/full") + " Enter Enter Enter");
  ExpectCleanEnd(text);
  EXPECT_GE(FindStatus(text, ExpectedErrorLine("* Error * SaveText * Cannot write "
                                               "/dev/full: No space left on device")),
            0);
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(HostileTest, ASaveOverAFileThatMayNotBeWrittenKeepsIt) {
  if (RunningAsRoot()) {
    GTEST_SKIP() << "running as root: file permissions do not stop root from writing";
  }
  const Bytes screen = GoodScreenFile(Work() / "Keep.scr");
  ::chmod((Work() / "Keep.scr").c_str(), 0444);
  const ProgramRun run = RunHost({"plot"}, SaveScreenKeys("Keep.scr") + " Enter Enter");
  ExpectCleanEnd(run);
  EXPECT_GE(FindStatus(run, ExpectedErrorLine(
                                "* Error * SaveScreen * Cannot write Keep.scr: Permission denied")),
            0);
  EXPECT_EQ(ReadFile(Work() / "Keep.scr"), screen);
}

}  // namespace
}  // namespace lumaplot::hostile
