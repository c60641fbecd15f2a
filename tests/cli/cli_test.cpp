// The lumaplot command end to end: the real program on files it is given,
// its pictures compared pixel for pixel with a host program's drawing of the
// same data through the API, and its messages and exit statuses.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_cases.h"
#include "cli/options.h"
#include "cli/picture.h"
#include "plot/plot_test_support.h"  // ReadPngRgb
#include "support/case_names.h"
#include "support/child_process.h"
#include "support/png_reader.h"
#include "support/vector_render.h"

namespace lumaplot::testing {
namespace {

namespace fs = std::filesystem;
using namespace cli;

// [SECTION] Helpers

// The wave as text, missing values written as `missing`.
std::string WaveText(const std::string& missing = "NaN") {
  // Column 0 is X and columns 1 to WaveCurves are the curves, parted by one blank each. With an
  // empty `missing`, row 7 gets two blanks in a row where curve 2 was and row 12 begins with a
  // blank; the comma variant below counts on this to make its empty fields.
  std::string s;
  for (int r = 1; r <= WaveRows; ++r) {
    // Num writes 17 significant digits, enough for a double to come back unchanged when read, so
    // the text holds the very values that WaveX and WaveY return.
    s += WaveMissing(r, 0) ? missing : Num(WaveX(r));
    for (int c = 1; c <= WaveCurves; ++c)
      s += " " + (WaveMissing(r, c) ? missing : Num(WaveY(r, c)));
    s += "\n";
  }
  return s;
}

// A fresh directory for one test's files; removed when the test passed.
class CliTest : public ::testing::Test {
 protected:
  // Each test gets its own directory, with the data files already in it, before its body runs.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lumaplot-cli-XXXXXX").string();
    // mkdtemp overwrites the six X in place with the name it chose, so it needs the string's own
    // writable buffer. On failure the ASSERT leaves SetUp before dir_ is set or a file is written.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    WriteData();
  }
  void TearDown() override {
    // After a failure the directory stays, so that the pictures and input files can be looked at.
    if (!HasFailure()) {
      // The overload with an error code does not throw for a file system error, so a directory
      // that cannot be removed does not fail a test that passed.
      std::error_code ignored;
      fs::remove_all(dir_, ignored);
    }
  }

  // `name` has to be relative: joining an absolute path with / would drop dir_.
  fs::path Path(const std::string& name) const { return dir_ / name; }

  // Binary mode keeps the bytes as given, which the variants with \r\n and a byte order mark need.
  // The stream is a temporary, so the file is flushed and closed when the statement ends, before a
  // program is started on it.
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }

  // All four files are written for each test, whichever it uses, so the cases can name them
  // freely.
  void WriteData() const {
    Write("wave.txt", WaveText());
    std::string knots;
    for (int r = 1; r <= KnotRows; ++r) {
      // X is half the row's square (0.5, 2, 4.5 up to 32), so it rises all along, as the spline
      // kinds demand of their X.
      knots += Num(KnotsX(r)) + " " + Num(KnotsY(r, 1)) + " " + Num(KnotsY(r, 2)) + "\n";
    }
    Write("knots.txt", knots);
    // The year takes file column 1, so series c stands in file column c + 1: the plums, series 3,
    // are the column 4 that the pie case asks for.
    std::string fruit = "year,apples,pears,plums\n";
    for (int r = 1; r <= FruitRows; ++r) {
      fruit += std::to_string(FruitYear(r));
      for (int c = 1; c <= FruitSeries; ++c) fruit += "," + Num(FruitValue(r, c));
      fruit += "\n";
    }
    Write("fruit.csv", fruit);
    std::string sample;
    // The values stand in the second column, behind the row number, with a tab between them.
    for (int r = 1; r <= SampleRows; ++r)
      sample += std::to_string(r) + "\t" + Num(SampleValue(r)) + "\n";
    Write("sample.txt", sample);
  }

  // Runs the command on the files of dir_, which is passed on so that arguments can be plain names
  // such as wave.txt and cli.png. `input` is its standard input, and `env` adds to the environment
  // settings made here.
  ChildResult Run(const std::vector<std::string>& args, const std::string& input = "",
                  const std::vector<std::string>& env = {}) const {
    // Headless is set for each run, so no test opens a window. The case HeadlessWithoutOutput
    // depends on it: without -o the command would need one.
    std::vector<std::string> e = {"LUMAPLOT_DISPLAY=headless"};
    e.insert(e.end(), env.begin(), env.end());
    return RunProgram(LUMAPLOT_CLI, args, e, input, 120, dir_.string());
  }

  // Set in SetUp before WriteData is called, since Path, Write and Run all build on it.
  fs::path dir_;
};

// Made for failure messages: it puts the status and both output streams in one text, and marks a
// child that did not exit by itself with "(signal)".
std::string Describe(const ChildResult& r) {
  return "status " + std::to_string(r.ExitStatus) + (r.Exited ? "" : " (signal)") +
         "\nstdout: " + r.Stdout + "\nstderr: " + r.Stderr;
}

::testing::AssertionResult SamePictures(const fs::path& actual, const fs::path& expected) {
  // ReadPngRgb returns three bytes for each pixel, row after row, and puts width and height in its
  // last two arguments. An empty result is reported as an unreadable file, before the sizes are
  // compared.
  int aw = 0, ah = 0, ew = 0, eh = 0;
  const std::vector<std::uint8_t> a = ReadPngRgb(actual.string(), aw, ah);
  const std::vector<std::uint8_t> e = ReadPngRgb(expected.string(), ew, eh);
  if (a.empty()) return ::testing::AssertionFailure() << "cannot read " << actual;
  if (e.empty()) return ::testing::AssertionFailure() << "cannot read " << expected;
  // This has to come before the loop, which walks both pictures with one index bounded by the size
  // of `a` alone.
  if (aw != ew || ah != eh) {
    return ::testing::AssertionFailure()
           << actual << " is " << aw << " x " << ah << ", " << expected << " " << ew << " x " << eh;
  }
  // `differ` counts pixels, not bytes, and `first` is a pixel index, meaningful only once `differ`
  // is above 0.
  std::size_t differ = 0, first = 0;
  for (std::size_t i = 0; i < a.size(); i += 3) {
    if (a[i] == e[i] && a[i + 1] == e[i + 1] && a[i + 2] == e[i + 2]) continue;
    // The count is tested before it goes up, so only the first differing pixel is stored. Byte
    // index i / 3 is its pixel index.
    if (differ++ == 0) first = i / 3;
  }
  if (differ == 0) return ::testing::AssertionSuccess();
  // The pixel index is turned into x and y by the width: index 1283 in a picture 640 wide is 1283
  // % 640 = 3 and 1283 / 640 = 2, so (3, 2).
  return ::testing::AssertionFailure()
         << differ << " pixels of " << actual << " differ from " << expected << ", the first at ("
         << first % static_cast<std::size_t>(aw) << ", " << first / static_cast<std::size_t>(aw)
         << ")";
}

// [SECTION] Each kind against the host program's picture

struct KindCase {
  const char* Name;  // the host program's case
  // Options and data files as the command gets them; the test itself puts -o cli.png in front.
  std::vector<std::string> Args;
};
// GoogleTest finds this by argument type and shows the name in its messages instead of a dump of
// the struct's bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.Name; }

class KindTest : public CliTest, public ::testing::WithParamInterface<KindCase> {};

// Draws the same data twice, by the host program from the formulas of cli_cases.h and by the
// command from the text files, then compares the pixels. A difference can therefore come from
// reading the file, from an option's meaning or from the drawing.
TEST_P(KindTest, PictureEqualsTheHostProgramsDrawingOfTheSameData) {
  const KindCase& c = GetParam();
  // The host program is not given dir_ to run in, so it gets the full path of its picture.
  const ChildResult host = RunProgram(LUMAPLOT_CLI_HOST, {c.Name, Path("host.png").string()},
                                      {"LUMAPLOT_DISPLAY=headless"}, "", 60);
  ASSERT_EQ(host.ExitStatus, 0) << Describe(host);
  std::vector<std::string> args = c.Args;
  args.insert(args.begin(), {"-o", "cli.png"});
  const ChildResult run = Run(args);
  ASSERT_EQ(run.ExitStatus, 0) << Describe(run);
  // A run that succeeds must also be silent on standard error, so even a warning fails the case.
  EXPECT_EQ(run.Stderr, "");
  EXPECT_TRUE(SamePictures(Path("cli.png"), Path("host.png")));
}

// Each name is also the argument that picks the host program's drawing, so a new case, or a
// changed option, needs the matching change there. The options use the short and long spellings,
// and --square=x,min the form with an equals sign. Columns and rows count from 1: in the pie,
// --explode 2,4 and patterns 1..5:3..7 speak of the five rows of fruit.csv.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KindTest,
    ::testing::Values(
        KindCase{"line", {"wave.txt"}},
        KindCase{"line-settings",
                 {"--title",
                  "Run 7",
                  "--xlabel",
                  "t",
                  "--ylabel",
                  "V",
                  "--xrange",
                  "0:6",
                  "--yrange",
                  "*:2",
                  "--styles",
                  "2,1",
                  "--markers",
                  "1..2:12",
                  "--marker-size",
                  "3",
                  "--no-grid",
                  "--xintervals",
                  "5",
                  "--ydigits",
                  "2",
                  "--tick-length",
                  "-3",
                  "--horizontal-ylabel",
                  "--colors",
                  "1..3:4,5,6",
                  "--widths",
                  "2:3",
                  "--margins",
                  "9,*,3,*",
                  "--no-frame",
                  "--no-ymin-on-tick",
                  "wave.txt"}},
        KindCase{"square",
                 {"--square=x,min", "--aspect-ratio", "1.5", "--continuous-pattern", "--styles",
                  "2", "--line-pattern", "2:0F0F", "wave.txt"}},
        KindCase{"paired", {"--paired-extremes", "wave.txt"}},
        KindCase{"spline", {"--kind", "spline", "knots.txt"}},
        KindCase{"global-spline",
                 {"-k", "global-spline", "--start-moment", "0", "--end-moment", "0.25",
                  "--spline-steps", "30", "knots.txt"}},
        KindCase{"pie",
                 {"--kind", "pie", "--column", "4", "--explode", "2,4", "--explode-factor", "0.4",
                  "--xlabel", "Plums", "--fill-patterns", "1..5:3..7", "fruit.csv"}},
        KindCase{"bar", {"--kind", "bar", "--bar-gap", "1", "--title", "Fruit", "fruit.csv"}},
        KindCase{"bar-thin",
                 {"--kind", "bar", "--thin-bars", "--yrange", "-5:*", "-y", "2", "fruit.csv"}},
        KindCase{"hist", {"--kind", "hist", "--classes", "12", "sample.txt"}},
        KindCase{"grid", {"--subplot", "2,2", "wave.txt", "knots.txt"}},
        KindCase{"vga",
                 {"--adapter", "vga", "--axis-color", "0", "--palette",
                  "3F,1,2,3,4,5,6,7,8,9,A,B,C,D,E,0", "wave.txt"}},
        KindCase{"hercules", {"--adapter", "hercules", "--kind", "bar", "fruit.csv"}}),
    NamedBy([](const KindCase& c) { return c.Name; }));

// [SECTION] Input formats and missing marks

// The wave's text in another dress: every separator, missing mark, comment,
// line end and sign the reader takes. Each must give the picture of the plain
// file (blanks, NaN).
struct FormatCase {
  const char* Name;
  // A plain function pointer, so the lambdas in the list below must not capture anything.
  std::string (*Make)();
  std::vector<std::string> Extra;  // options that make up for a header
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.Name; }

// The search goes on behind the inserted text, so `to` may contain `from`: "\n" can become "\r\n"
// without the new "\n" being found again, which would never end. `from` must not be empty, since
// an empty string is found at each position and the loop would not stop.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
  return s;
}

class FormatTest : public CliTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTest, EveryWayOfWritingTheDataGivesThePictureOfThePlainFile) {
  const FormatCase& c = GetParam();
  // The reference is drawn by the command itself from wave.txt. Both runs set the X label to x,
  // because the variants with a header also name that column x while the plain file has no names;
  // otherwise the label alone could make the pictures differ.
  ASSERT_EQ(Run({"-o", "plain.png", "--xlabel", "x", "wave.txt"}).ExitStatus, 0);
  Write("variant.txt", c.Make());
  std::vector<std::string> args = {"-o", "variant.png", "--xlabel", "x"};
  args.insert(args.end(), c.Extra.begin(), c.Extra.end());
  // The file name goes behind the options, those of the case included.
  args.push_back("variant.txt");
  const ChildResult run = Run(args);
  ASSERT_EQ(run.ExitStatus, 0) << Describe(run);
  EXPECT_TRUE(SamePictures(Path("variant.png"), Path("plain.png")));
}

// In the comma variant the missing fields are empty: row 7 has two commas in a row and row 12
// starts with one. In the semicolon variant the decimal points become commas and the fields are
// parted by " ; ", so a comma there belongs to a number and does not end a field.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTest,
    ::testing::Values(
        FormatCase{
            "CommasEmptyFieldsAndAHeader",
            [] { return "x,y1,y2,y3\n" + Replace(Replace(WaveText(""), " ", ","), "NaN", ""); },
            {}},
        FormatCase{"SemicolonsAndDecimalCommas",
                   [] { return Replace(Replace(WaveText("NA"), ".", ","), " ", " ; "); },
                   {}},
        FormatCase{"TabsAndQuestionMarks", [] { return Replace(WaveText("?"), " ", "\t"); }, {}},
        FormatCase{"BlanksDashesCommentsAndPlusSigns",
                   [] {
                     // Each line gets a comment behind its data and an empty line after it. The
                     // missing mark is a lone dash, while curve 3 has negative values such as -0.5
                     // in row 1, so the reader must take a dash for missing only when it is the
                     // whole field.
                     std::string s = Replace(WaveText("-"), "\n", "   # a comment\n\n");
                     // Only a field that follows a blank and starts with "0." gets the plus sign:
                     // 0.25 becomes +0.25, while -0.5 and the X at the start of a line stay as
                     // they are. A comment line and a line of blanks stand before the first data.
                     return "# the wave\n   \n" + Replace(s, " 0.", " +0.");
                   },
                   {}},
        FormatCase{"WindowsLineEndsAndAByteOrderMark",
                   [] { return "\xEF\xBB\xBF" + Replace(WaveText("nan"), "\n", "\r\n"); },
                   {}},
        FormatCase{"HeaderNamingTheXLabel", [] { return "x y1 y2 y3\n" + WaveText(); }, {}}),
    NamedBy([](const FormatCase& c) { return c.Name; }));

TEST_F(CliTest, StandardInputIsReadLikeAFile) {
  ASSERT_EQ(Run({"-o", "file.png", "wave.txt"}).ExitStatus, 0);
  // The text is the same as that of wave.txt, so only the way in differs.
  const ChildResult run = Run({"-o", "stdin.png", "-"}, WaveText());
  ASSERT_EQ(run.ExitStatus, 0) << Describe(run);
  EXPECT_TRUE(SamePictures(Path("stdin.png"), Path("file.png")));
}

// The vector pictures are the PNG picture's drawing: rasterised at the
// screen's size they match it outside the text cells (as the tour's pages
// do), and the PDF's text holds the tick labels.
TEST_F(CliTest, SvgAndPdfPicturesAreWrittenByTheVectorWriters) {
  for (const char* name : {"fig.png", "fig.svg", "fig.pdf"}) {
    const ChildResult run = Run({"-o", name, "wave.txt"});
    ASSERT_EQ(run.ExitStatus, 0) << Describe(run);
  }
  RgbImage expected, rendered;
  std::string why;
  ASSERT_TRUE(ReadPng(Path("fig.png").string(), expected, &why)) << why;
  const std::vector<SvgText> texts = SvgTexts(ReadFile(Path("fig.svg").string()));
  ASSERT_FALSE(texts.empty());
  std::vector<PixelRect> cells;
  for (const SvgText& t : texts) cells.push_back(t.Cells);

  ASSERT_TRUE(RenderSvg(Path("fig.svg").string(), expected.Width, expected.Height, &rendered, &why))
      << why;
  const PictureDifference svg = CompareOutside(expected, rendered, cells);
  EXPECT_LE(svg.Share(), 0.01) << svg.Differing << " of " << svg.Compared << " pixels differ";
  ASSERT_TRUE(RenderPdf(Path("fig.pdf").string(), expected.Width, expected.Height, &rendered, &why))
      << why;
  const PictureDifference pdf = CompareOutside(expected, rendered, cells);
  EXPECT_LE(pdf.Share(), 0.01) << pdf.Differing << " of " << pdf.Compared << " pixels differ";

  const ToolOutput text = RunTool("pdftotext", {"-raw", Path("fig.pdf").string(), "-"});
  ASSERT_TRUE(text.Ok) << text.Stderr;
  const auto bare = [](std::string s) {
    std::erase_if(s, [](unsigned char c) { return std::isspace(c) != 0; });
    return s;
  };
  const std::string extracted = bare(text.Stdout);
  for (const SvgText& t : texts)
    EXPECT_NE(extracted.find(bare(t.Text)), std::string::npos) << t.Text;
}

// A label is text whether or not the file has a header: a first row
// "apples 12" is a sector or a bar group, not a line of names.
TEST_F(CliTest, AFirstRowOfALabelAndNumbersIsDataForThePieAndTheBarChart) {
  const std::string rows = "apples 12\npears 7\nplums 3\n";
  Write("bare.txt", rows);
  Write("named.txt", "fruit sold\n" + rows);
  for (const char* kind : {"pie", "bar"}) {
    SCOPED_TRACE(kind);
    const std::vector<std::string> common = {"-k", kind, "--xlabel", "fruit", "--ylabel", "sold"};
    std::vector<std::string> bare = {"-o", "bare.png"}, named = {"-o", "named.png"};
    bare.insert(bare.end(), common.begin(), common.end());
    named.insert(named.end(), common.begin(), common.end());
    bare.push_back("bare.txt");
    named.push_back("named.txt");
    const ChildResult a = Run(bare), b = Run(named);
    ASSERT_EQ(a.ExitStatus, 0) << Describe(a);
    ASSERT_EQ(b.ExitStatus, 0) << Describe(b);
    EXPECT_TRUE(SamePictures(Path("bare.png"), Path("named.png")));
  }
}

TEST_F(CliTest, ARealValueOf32767IsDrawnNotTakenForTheLibrarysMissingMark) {
  // Both Y values are 32767, so no other number in the column could hide that they were dropped:
  // the run would then end like the case NoNumbers, with status 1.
  Write("high.txt", "1 32767\n2 32767\n");
  const ChildResult run = Run({"-o", "high.png", "high.txt"});
  EXPECT_EQ(run.ExitStatus, 0) << Describe(run);  // all missing would be an error
}

// Sector and bar labels reach the library whole, in code page 437, and the
// library cuts them at its string limit by character: a label of 41 two-byte
// letters keeps all 41.
TEST_F(CliTest, LabelsOfNonAsciiLettersKeepEveryCharacter) {
  std::string e41;
  for (int i = 0; i < 41; ++i) e41 += "\xC3\xA9";  // é, 0x82 in code page 437
  Write("long.csv", "name,value\n" + e41 + ",3\nb,5\n");
  for (const char* kind : {"pie", "bar"}) {
    SCOPED_TRACE(kind);
    std::vector<std::string> args = {"lumaplot", "-k", kind, Path("long.csv").string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    const lumaplot::cli::Picture picture = lumaplot::cli::PreparePicture(
        lumaplot::cli::ParseOptions(static_cast<int>(argv.size()), argv.data()));
    ASSERT_EQ(picture.Cells.size(), 1u);
    EXPECT_EQ(picture.Cells[0]->Labels, (std::vector<std::string>{std::string(41, '\x82'), "b"}));
  }
}

// [SECTION] Errors

struct ErrorCase {
  const char* Name;
  std::vector<std::string> Args;
  std::string File;  // written as in.txt first when not empty
  // 1 for data, limits and option values that cannot be drawn, reported in a single line; 2 for a
  // command line that is wrong in itself, reported together with the usage text.
  int Status;
  std::string Message;  // a part of standard error
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.Name; }

class ErrorTest : public CliTest, public ::testing::WithParamInterface<ErrorCase> {};

// Checks the form that the messages share as well as the case's own text: the prefix "lumaplot: ",
// the length that goes with the status, and no picture left behind.
TEST_P(ErrorTest, OneLineAndTheStatus) {
  const ErrorCase& c = GetParam();
  // The cases that name in.txt with an empty File all expect status 2: the command line is refused
  // for its own sake, whether or not its data files exist.
  if (!c.File.empty()) Write("in.txt", c.File);
  const ChildResult run = Run(c.Args);
  // Asserted first, because the status means an exit code only if the program ended by itself.
  ASSERT_TRUE(run.Exited) << Describe(run);
  EXPECT_EQ(run.ExitStatus, c.Status) << Describe(run);
  EXPECT_NE(run.Stderr.find(c.Message), std::string::npos) << Describe(run);
  // Searching backwards from position 0 can match only at the very start, so this demands that the
  // text begins with the prefix.
  EXPECT_EQ(run.Stderr.rfind("lumaplot: ", 0), 0u) << Describe(run);
  if (c.Status == 1) {
    EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << Describe(run);
  } else {
    EXPECT_NE(run.Stderr.find("usage: lumaplot"), std::string::npos) << Describe(run);
  }
  // Most cases ask for out.png, and a run that fails must not leave even a part of it.
  EXPECT_FALSE(fs::exists(Path("out.png")));
}

// X is the row number, so it rises, and the value runs from 1 to 7 (row 6 gives 7, row 7 gives 1),
// never 0 and never missing. Each row therefore counts, and a spline or pie made from it can fail
// only for its length.
std::string Many(int rows) {
  std::string s;
  for (int r = 1; r <= rows; ++r) s += std::to_string(r) + " " + std::to_string(r % 7 + 1) + "\n";
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorTest,
    ::testing::Values(
        // The data
        ErrorCase{"MissingFile",
                  {"-o", "out.png", "nosuch.txt"},
                  "",
                  1,
                  "nosuch.txt: cannot open: No such file or directory"},
        ErrorCase{"Directory", {"-o", "out.png", "."}, "", 1, ".: cannot read: Is a directory"},
        ErrorCase{"EmptyFile",
                  {"-o", "out.png", "in.txt"},
                  "# nothing\n\n",
                  1,
                  "in.txt: no data (only blank lines and comments)"},
        ErrorCase{"HeaderOnly",
                  {"-o", "out.png", "in.txt"},
                  "t v\n",
                  1,
                  "in.txt: no data after the line of names"},
        ErrorCase{"BlanksInsideAFieldBetweenSemicolons",
                  {"-o", "out.png", "in.txt"},
                  "1;2\n3;4 5\n",
                  1,
                  "in.txt:2:2: \"4 5\" is not a number"},
        ErrorCase{"NotANumber",
                  {"-o", "out.png", "in.txt"},
                  "1 2\n3 4x\n",
                  1,
                  "in.txt:2:2: \"4x\" is not a number"},
        ErrorCase{"Infinity",
                  {"-o", "out.png", "in.txt"},
                  "1 2\n3 inf\n",
                  1,
                  "in.txt:2:2: \"inf\" is not a number"},
        ErrorCase{"FewerColumns",
                  {"-o", "out.png", "in.txt"},
                  "1 2 3\n4 5\n",
                  1,
                  "in.txt:2:3: the line has 2 columns, column 3 is asked for"},
        ErrorCase{"ColumnBeyondTheFile",
                  {"-o", "out.png", "-y", "2,5", "in.txt"},
                  "1 2 3\n",
                  1,
                  "in.txt: column 5 is asked for (--y), but the first data line has 3 columns"},
        ErrorCase{"NoNumbers",
                  {"-o", "out.png", "in.txt"},
                  "1 NaN\n2 ?\n",
                  1,
                  "in.txt (Y): no numbers to plot"},
        ErrorCase{"TooNarrowASpanForItsSize",
                  {"-o", "out.png", "in.txt"},
                  "1700000000000 1\n1700000000100 2\n",
                  1,
                  "in.txt (X): no axis can be laid out"},
        // A kind's limits
        ErrorCase{"PieOfTwoColumns",
                  {"-o", "out.png", "-k", "pie", "-y", "2,3", "in.txt"},
                  "1 2 3\n",
                  1,
                  "a pie chart draws one column; 2 are asked for"},
        ErrorCase{"PieOfZeros",
                  {"-o", "out.png", "-k", "pie", "in.txt"},
                  "a 0\nb 0\n",
                  1,
                  "in.txt: the values of a pie chart must not all be 0"},
        ErrorCase{"PieOfTooManyRows",
                  {"-o", "out.png", "-k", "pie", "in.txt"},
                  Many(256),
                  1,
                  "a pie chart has at most 255 sectors; 256 rows have a value"},
        ErrorCase{"SplineNotAFunction",
                  {"-o", "out.png", "-k", "spline", "in.txt"},
                  "1 1\n2 2\n2 3\n",
                  1,
                  "in.txt:3: X 2 after 2: a spline needs X rising (or falling) all along"},
        ErrorCase{"SplineOfOnePoint",
                  {"-o", "out.png", "-k", "spline", "in.txt"},
                  "1 1\n2 NaN\n",
                  1,
                  "in.txt column 2: a spline needs two points or more"},
        ErrorCase{"SplineOfSeventeenCurves",
                  {"-o", "out.png", "-k", "spline", "in.txt"},
                  "1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17\n2 2 3 4 5 6 7 8 9 10 11 12 13 14 "
                  "15 16 17 18\n",
                  1,
                  "--kind spline draws at most 16 curves; 17 are asked for"},
        ErrorCase{"SplineTooLong",
                  {"-o", "out.png", "-k", "spline", "in.txt"},
                  Many(8200),
                  1,
                  "a spline takes at most 8141 rows with --spline-steps 50; it has 8200"},
        ErrorCase{"GlobalSplineTooLong",
                  {"-o", "out.png", "-k", "global-spline", "in.txt"},
                  Many(31),
                  1,
                  "a global spline takes at most 30 points; it has 31"},
        ErrorCase{"TooManyBars",
                  {"-o", "out.png", "-k", "bar", "in.txt"},
                  Many(400),
                  1,
                  "--kind bar: 400 bars do not fit"},
        ErrorCase{"HistogramYRange",
                  {"-o", "out.png", "-k", "hist", "--yrange", "0:5", "in.txt"},
                  "1 2\n2 3\n",
                  1,
                  "--yrange: a histogram's Y axis is its counts"},
        ErrorCase{"HistogramRangeWithoutAValue",
                  {"-o", "out.png", "-k", "hist", "--xrange", "5:6", "in.txt"},
                  "1 2\n2 3\n",
                  1,
                  "--xrange: in.txt: no value lies from 5 to 6"},
        ErrorCase{"RangeOutsideTheData",
                  {"-o", "out.png", "--xrange", "10:*", "in.txt"},
                  "1 2\n2 3\n",
                  1,
                  "--xrange: in.txt (X) all lie below 10"},
        ErrorCase{"SubplotCellsTooSmall",
                  {"-o", "out.png", "--subplot", "9,9", "in.txt"},
                  "1 2\n2 3\n",
                  1,
                  "--subplot 9,9: cells of 71 x 37 pixels are too small"},
        // Option values
        ErrorCase{"BackwardsRange",
                  {"-o", "out.png", "--xrange", "5:3", "in.txt"},
                  "1 2\n",
                  1,
                  "--xrange \"5:3\": the minimum must be below the maximum"},
        ErrorCase{"IntervalsOutOfRange",
                  {"-o", "out.png", "--xintervals", "0", "in.txt"},
                  "1 2\n",
                  1,
                  "--xintervals \"0\": out of range (1..255)"},
        ErrorCase{"BadRangeString",
                  {"-o", "out.png", "--styles", "1..x", "in.txt"},
                  "1 2\n",
                  1,
                  "--styles \"1..x\": \"x\" is not a number of a range string"},
        ErrorCase{"UnknownPictureFormat",
                  {"-o", "fig.gif", "in.txt"},
                  "1 2\n",
                  1,
                  "-o fig.gif: pictures in .gif cannot be written (lumaplot writes .png, .svg, "
                  ".pdf)"},
        ErrorCase{"NoPictureFormat",
                  {"-o", "figure", "in.txt"},
                  "1 2\n",
                  1,
                  "-o figure: no picture format (lumaplot writes .png, .svg, .pdf)"},
        ErrorCase{
            "HeadlessWithoutOutput", {"in.txt"}, "1 2\n2 3\n", 1, "no window can be opened here"},
        // The command line
        ErrorCase{"UnknownOption", {"--colour", "3", "in.txt"}, "", 2, "unknown option --colour"},
        ErrorCase{"UnknownKind",
                  {"-k", "scatter", "in.txt"},
                  "",
                  2,
                  "-k \"scatter\": not a kind of picture"},
        ErrorCase{"MissingValue", {"in.txt", "--title"}, "", 2, "--title needs a value (TEXT)"},
        ErrorCase{"NoFile", {"-o", "out.png"}, "", 2, "no data file (give - for standard input)"},
        ErrorCase{"PieOfTwoFiles",
                  {"-k", "pie", "a.txt", "b.txt"},
                  "",
                  2,
                  "this kind of picture takes one file"},
        ErrorCase{"MoreFilesThanCells",
                  {"--subplot", "1,1", "a.txt", "b.txt"},
                  "",
                  2,
                  "--subplot 1,1 has 1 cells for 2 files"},
        ErrorCase{
            "LastWithoutStream", {"--last", "10", "a.txt"}, "", 2, "--last belongs to --stream"}),
    NamedBy([](const ErrorCase& c) { return c.Name; }));

// [SECTION] Help

// The long options named in a text, each once, sorted.
std::vector<std::string> LongOptions(const std::string& text) {
  std::vector<std::string> names;
  for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
    std::size_t end = at + 2;
    while (end < text.size() && (std::islower(static_cast<unsigned char>(text[end])) != 0 ||
                                 (text[end] == '-' && end > at + 2))) {
      ++end;
    }
    if (end > at + 2) names.push_back(text.substr(at, end - at));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// --help lists every option with its default on standard output, and the
// manual page documents each of them: an option added to one is in the other.
TEST_F(CliTest, HelpListsEveryOptionWithItsDefaultAndTheManualPageTheSame) {
  const ChildResult help = Run({"--help"});
  ASSERT_EQ(help.ExitStatus, 0) << Describe(help);
  EXPECT_EQ(help.Stderr, "");
  std::ifstream in(LUMAPLOT_CLI_MANUAL);
  const std::string manual(std::istreambuf_iterator<char>(in), {});
  ASSERT_FALSE(manual.empty());
  const std::vector<std::string> listed = LongOptions(help.Stdout);
  EXPECT_GT(listed.size(), 40u);
  EXPECT_EQ(listed, LongOptions(Replace(manual, "\\-", "-")));
  // An option's entry is its line and the lines indented under it; all but
  // --help's end with the default in brackets.
  std::vector<std::string> entries;
  std::istringstream lines(help.Stdout);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) continue;
    if (indent < 10 && line[indent] == '-') {
      entries.push_back(line);
    } else if (indent >= 10 && !entries.empty()) {
      entries.back() += line;
    }
  }
  EXPECT_EQ(entries.size(), listed.size());
  for (const std::string& e : entries) {
    if (e.find("--help") != std::string::npos) continue;
    EXPECT_EQ(e.back(), ']') << e;
  }
}

// [SECTION] Size

// Ten million rows: the columns of the command's own, not a RealMatrix (which
// holds 10750 values), against the host program's drawing of the same values
// through hooks of its own. The file is read by two threads, half each.
TEST_F(CliTest, TenMillionRowsPlot) {
#ifdef LUMAPLOT_SANITIZED
  std::printf("sanitizer build: %d rows instead of ten million\n", BigRows);
#endif
  {
    std::ofstream out(Path("big.txt"), std::ios::binary);
    std::string block;
    for (int r = 0; r < BigRows; ++r) {
      block += static_cast<char>('0' + BigValue(r + 1));
      block += '\n';
      if (block.size() >= (1u << 20)) {
        out << block;
        block.clear();
      }
    }
    out << block;
  }
  const ChildResult host = RunProgram(LUMAPLOT_CLI_HOST, {"big", Path("host.png").string()},
                                      {"LUMAPLOT_DISPLAY=headless"}, "", 300);
  ASSERT_EQ(host.ExitStatus, 0) << Describe(host);
  const ChildResult run = RunProgram(LUMAPLOT_CLI, {"-o", "big.png", "big.txt"},
                                     {"LUMAPLOT_DISPLAY=headless"}, "", 300, dir_.string());
  ASSERT_EQ(run.ExitStatus, 0) << Describe(run);
  EXPECT_TRUE(SamePictures(Path("big.png"), Path("host.png")));
#ifndef LUMAPLOT_SANITIZED  // the sanitizers' own memory would hide the program's
  // At most 16 bytes a value read, plus a constant; the columns take 8.
  EXPECT_LT(run.PeakKb, 16L * BigRows / 1024 + 32 * 1024);
#endif
}

}  // namespace
}  // namespace lumaplot::testing
