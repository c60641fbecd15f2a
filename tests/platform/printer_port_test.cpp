// The printer port: bytes appended to the printer file, "not ready" when that
// file cannot be opened for appending, and everything on disk at the end.
#include "lumaplot/platform/printer_port.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lumaplot/platform/program.h"
#include "support/case_names.h"
#include "support/child_process.h"

namespace lumaplot {
namespace {

namespace fs = std::filesystem;

class PrinterPort : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lumaplot_printer_" + std::to_string(getpid()));
    // Tests in one process share this path, and the port appends, so leftovers from an earlier run
    // would end up in the contents compared.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "printer.prn";
    setenv("LUMAPLOT_PRINTER", file_.c_str(), 1);
  }
  void TearDown() override {
    // An open port goes on using its file even after the setting changes. Without this close, the
    // next test would write to the file of this one.
    PrinterPortClose();
    fs::remove_all(dir_);
  }

  // Reads in binary so that bytes such as 0x0A and 0x00 come back unchanged. A file that cannot be
  // opened gives an empty string, the same as an empty file.
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_, file_;
};

TEST_F(PrinterPort, AppendsEveryByteToThePrinterFile) {
  std::ofstream(file_, std::ios::binary) << "earlier job|";
  EXPECT_EQ(PrinterPortStatus(1) & PrinterIoError, 0);
  for (const std::uint8_t b : {0x1B, 0x2A, 0x00, 0xFF, 0x0A}) {
    EXPECT_EQ(PrinterPortWrite(1, b) & PrinterIoError, 0);
  }
  PrinterPortClose();
  // The length is given because the text contains a zero byte: 12 characters of the earlier job
  // plus 5 sent bytes make 17. Without it the string would stop after 14.
  EXPECT_EQ(Contents(file_), std::string("earlier job|\x1B\x2A\x00\xFF\x0A", 17));
}

TEST_F(PrinterPort, AChangedSettingTakesEffectAfterClose) {
  // This first write opens the file, and the path is settled at that moment.
  PrinterPortWrite(1, 'a');
  const fs::path other = dir_ / "other.prn";
  setenv("LUMAPLOT_PRINTER", other.c_str(), 1);
  PrinterPortWrite(1, 'b');  // the open file still
  PrinterPortClose();
  PrinterPortWrite(1, 'c');
  PrinterPortClose();
  EXPECT_EQ(Contents(file_), "ab");
  EXPECT_EQ(Contents(other), "c");
}

struct NotReadyCase {
  const char* Name;
  std::string Path;  // relative to the test directory
};

// PrinterPort is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class PrinterNotReady : public PrinterPort, public ::testing::WithParamInterface<NotReadyCase> {};

TEST_P(PrinterNotReady, ReportsTheIoErrorBit) {
  fs::create_directories(dir_ / "a-directory");
  const fs::path path = dir_ / GetParam().Path;
  setenv("LUMAPLOT_PRINTER", path.c_str(), 1);
  EXPECT_EQ(PrinterPortStatus(1) & PrinterIoError, PrinterIoError);
  EXPECT_EQ(PrinterPortWrite(1, 'x') & PrinterIoError, PrinterIoError);
  // The port must not create the missing parent directory to make the path work.
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

INSTANTIATE_TEST_SUITE_P(Paths, PrinterNotReady,
                         ::testing::Values(NotReadyCase{"InAMissingDirectory",
                                                        "missing/printer.prn"},
                                           NotReadyCase{"ADirectory", "a-directory"}),
                         testing::NamedBy([](const auto& c) { return c.Name; }));

TEST_F(PrinterPort, OnlyTheFirstPortHasAPrinter) {
  // Ports on either side of 1 and far from it: "not ready", and nothing is
  // opened or written for them.
  for (const int port : {0, 2, 3, -1, 255, 257}) {
    SCOPED_TRACE("port " + std::to_string(port));
    EXPECT_EQ(PrinterPortStatus(port) & PrinterIoError, PrinterIoError);
    EXPECT_EQ(PrinterPortWrite(port, 'x') & PrinterIoError, PrinterIoError);
  }
  EXPECT_FALSE(fs::exists(file_));
  // The refused calls must leave the real port usable.
  EXPECT_EQ(PrinterPortStatus(1) & PrinterIoError, 0);
}

TEST_F(PrinterPort, BytesSentAreOnDiskWhenTheProgramEnds) {
  const auto result = testing::RunInChild([] {
    // Nothing closes the port in the child, so getting these few bytes to disk is left to
    // EndProgram.
    for (int i = 0; i < 100; ++i) PrinterPortWrite(1, static_cast<std::uint8_t>('0' + i % 10));
    EndProgram(0);
  });
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_EQ(Contents(file_).size(), 100u);
}

TEST_F(PrinterPort, DefaultIsLpt1InTheCurrentDirectory) {
  const fs::path cwd = dir_;
  const auto result = testing::RunInChild([&] {
    unsetenv("LUMAPLOT_PRINTER");
    // Only the child changes directory, so the parent's later tests keep theirs. Status 98 tells a
    // failed chdir apart from a failed print.
    if (chdir(cwd.c_str()) != 0) std::exit(98);
    PrinterPortWrite(1, 'L');
    EndProgram(0);
  });
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 0);
  EXPECT_EQ(Contents(dir_ / "LPT1.prn"), "L");
}

}  // namespace
}  // namespace lumaplot
