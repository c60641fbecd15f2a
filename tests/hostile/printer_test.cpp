// Printing through the plot menu of a real program to a printer file that
// cannot take the printout: every such place ends in "Printer is not ready",
// the print menu is offered again, and Quit leads back to the plot.
#include <fcntl.h>
#include <sys/stat.h>

#include "hostile/hostile_support.h"
#include "support/case_names.h"

namespace lumaplot::hostile {
namespace {

const std::string NotReady = "* Error * 28 * PrintScreen * Printer is not ready";
// Print, Single; after the error (any key) the print menu again: Quit; Continue.
const std::string PrintSingleThenQuit = "2*Right Enter Enter Enter 2*Right Enter Enter";

struct PrinterPlace {
  const char* Name;
  std::string Path;  // relative to the run's working directory, or absolute
};

void PrintTo(const PrinterPlace& p, std::ostream* os) { *os << p.Name; }

class UnwritablePrinter : public HostileTest, public ::testing::WithParamInterface<PrinterPlace> {};

TEST_P(UnwritablePrinter, IsNotReady) {
  fs::create_directory(Work() / "adir");
  ExpectRefusalKeepingThePicture(
      RunHost({"plot"}, PrintSingleThenQuit, {"LUMAPLOT_PRINTER=" + GetParam().Path}), NotReady);
  EXPECT_TRUE(fs::is_directory(Work() / "adir"));
}

INSTANTIATE_TEST_SUITE_P(Hostile, UnwritablePrinter,
                         ::testing::Values(
                             // Opens for appending, then takes no byte: found after the first band.
                             PrinterPlace{"FullDevice", "/dev/full"},
                             PrinterPlace{"Directory", "adir"},
                             PrinterPlace{"InAMissingDirectory", "nodir/LPT1.prn"},
                             // A read-only file system: not even root may append there.
                             PrinterPlace{"ReadOnlyFileSystem", "/proc/sys/kernel/ostype"}),
                         testing::NamedBy([](const auto& c) { return c.Name; }));

TEST_F(HostileTest, APrinterFileInADirectoryThatMayNotBeWrittenIsNotReady) {
  if (RunningAsRoot()) {
    GTEST_SKIP() << "running as root: directory permissions do not stop root from writing";
  }
  fs::create_directory(Work() / "locked");
  ::chmod((Work() / "locked").c_str(), 0555);
  const ProgramRun run =
      RunHost({"plot"}, PrintSingleThenQuit, {"LUMAPLOT_PRINTER=locked/LPT1.prn"});
  ExpectCleanEnd(run);
  EXPECT_GE(FindStatus(run, ExpectedErrorLine(NotReady)), 0);
  EXPECT_FALSE(fs::exists(Work() / "locked" / "LPT1.prn"));
}

// The control: a writable printer file gets the whole page and no error.
TEST_F(HostileTest, AWritablePrinterFileGetsThePage) {
  const ProgramRun run =
      RunHost({"plot"}, "2*Right Enter Enter Enter", {"LUMAPLOT_PRINTER=LPT1.prn"});
  ExpectCleanEnd(run);
  EXPECT_EQ(FindStatus(run, ExpectedErrorLine(NotReady)), -1);
  const Bytes page = ReadFile(Work() / "LPT1.prn");
  // ESC 3 24, 43 bands of ESC * 6 128 2, 640 columns, CR, LF; ESC 2.
  EXPECT_EQ(page.size(), 3u + 43u * (5u + 640u + 2u) + 2u);
}

}  // namespace
}  // namespace lumaplot::hostile
