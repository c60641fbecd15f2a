// The explanation file reader on any text: ReadDemoSection keeps at most 24
// lines of at most 80 characters without trailing blanks, and DemoText shows
// every section of the file, in or out of order, on a headless screen.
#include <sstream>

#include "demo/demo_text.h"
#include "fuzz_support.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"

using namespace lumaplot;

namespace {

std::string Path;

void CheckSection(const DemoSection& section) {
  if (section.Lines.size() > MaxSectionLines - 1)
    fuzz::Finding("a section keeps more than 24 lines");
  for (const std::string& line : section.Lines) {
    if (line.size() > DemoLineLength) fuzz::Finding("a kept line is longer than 80 characters");
    if (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
      fuzz::Finding("a kept line has trailing blanks");
    if (line.size() > section.Longest) fuzz::Finding("a line is longer than the section's longest");
  }
  if (section.Longest > DemoLineLength)
    fuzz::Finding("the longest line is longer than 80 characters");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadless();
  InitGraphMode();
  Path = fuzz::ScratchPath("Demoe.txt");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  int sections = 0;
  while (in && sections < 64) {
    CheckSection(ReadDemoSection(in));
    ++sections;
  }
  fuzz::WriteScratch(Path, data, size);
  if (!OpenDemoFile(Path)) fuzz::Finding("the explanation file cannot be opened");
  // One call past the last section: the end of the file is reported, not shown.
  for (int n = 1; n <= sections + 1; ++n) {
    try {
      DemoText(static_cast<std::int16_t>(n), n % 2 == 0);
    } catch (const fuzz::ProgramEnded&) {
      fuzz::Finding("DemoText ended the program");
    }
  }
  CloseDemoFile();
  return 0;
}
