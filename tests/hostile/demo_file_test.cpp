// plotshow run from a directory whose Demoe.txt is not what the tour expects:
// a file without markers, an empty file, a directory, an unreadable file.
// The tour runs to its end reporting each section it cannot find, or the
// program stops at once with the missing-file line; it always ends with 0.
#include <sstream>

#include "demo/demo_text.h"
#include "hostile/hostile_support.h"

namespace lumaplot::hostile {
namespace {

#ifdef LUMAPLOT_PLOTSHOW

const std::string InvalidOrder = "* Error * 2 * DemoText * Invalid text order";
const std::string NotFound = "* Fatal error * 8 * Plotshow * File Demoe.txt not found";
constexpr int TourSections = 18;  // DemoText calls of the whole tour

class DemoFileTest : public HostileTest {
 protected:
  ProgramRun RunTour() { return RunIn(LUMAPLOT_PLOTSHOW, {}, "auto", {"LUMAPLOT_SEED=1"}); }
  static int CountStatus(const ProgramRun& run, const std::vector<std::uint8_t>& status) {
    int n = 0;
    for (const RgbImage& s : run.Snapshots) n += StatusRows(s) == status ? 1 : 0;
    return n;
  }
};

TEST_F(DemoFileTest, WithoutMarkersEverySectionIsOutOfOrderAndTheFirstBoxShowsTheFile) {
  const std::string text = "A title without a marker\nsome text\n\nmore text here\n";
  WriteFile(Work() / "Demoe.txt", Bytes(text.begin(), text.end()));
  const ProgramRun run = RunTour();
  ExpectCleanEnd(run);
  EXPECT_EQ(CountStatus(run, ExpectedErrorLine(InvalidOrder)), TourSections);

  // The first call reads the whole file as its section and shows it after the
  // error; the box is the one DemoText draws for those lines.
  std::istringstream in(text);
  const DemoSection section = ReadDemoSection(in);
  InitGraphMode();
  FullViewPort();
  ClearViewPort();
  DrawExplanationBox(section);
  const std::vector<std::uint8_t> box = PictureRows(FramebufferToRgb(Screen()));
  ASSERT_GE(run.Snapshots.size(), 2u);
  EXPECT_EQ(PictureRows(run.Snapshots[1]), box);
}

TEST_F(DemoFileTest, AnEmptyFileShowsNoBoxAndTheTourGoesOn) {
  WriteFile(Work() / "Demoe.txt", {});
  const ProgramRun run = RunTour();
  ExpectCleanEnd(run);
  EXPECT_EQ(CountStatus(run, ExpectedErrorLine(InvalidOrder)), TourSections);
}

TEST_F(DemoFileTest, ADirectoryNamedLikeTheFileIsNoFile) {
  fs::create_directory(Work() / "Demoe.txt");
  const ProgramRun run = RunTour();
  ExpectCleanEnd(run);
  EXPECT_TRUE(run.Snapshots.empty()) << "no graphics mode";
  EXPECT_NE(run.Result.Stdout.find(NotFound), std::string::npos) << run.Result.Stdout;
}

TEST_F(DemoFileTest, AnUnreadableFileIsNoFile) {
  if (RunningAsRoot()) {
    GTEST_SKIP() << "running as root: file permissions do not stop root from reading";
  }
  WriteFile(Work() / "Demoe.txt", {'x', '\n', '#', '#', '#', '1', '\n'});
  ::chmod((Work() / "Demoe.txt").c_str(), 0);
  const ProgramRun run = RunTour();
  ExpectCleanEnd(run);
  EXPECT_NE(run.Result.Stdout.find(NotFound), std::string::npos) << run.Result.Stdout;
}

#endif  // LUMAPLOT_PLOTSHOW

}  // namespace
}  // namespace lumaplot::hostile
