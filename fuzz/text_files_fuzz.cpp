// LoadText on any bytes, over a headless EGA screen. A file it refuses leaves
// the text as it was; a file it loads holds lines of at most 80 characters and
// saves and loads back to the same text.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/text_buffer.h"
#include "lumaplot/screen/text_files.h"

using namespace lumaplot;

namespace {

std::string Input;
std::string Copy;

// The lines 1 .. TextLines - 1 as they read, without what lies behind their ends.
std::vector<std::string> Lines() {
  std::vector<std::string> lines;
  for (int r = 1; r < TextLines; ++r) {
    if (TextBuffer[r].Length > 80) fuzz::Finding("a loaded line is longer than 80 characters");
    lines.push_back(TextBuffer[r].Text());
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadless();
  InitGraphMode();
  StatusLineOn = false;
  TextBuffer[1].Assign("text before any file is loaded");
  TextBuffer[3].Assign("\t\t\tx");
  Input = fuzz::ScratchPath("in.txt");
  Copy = fuzz::ScratchPath("copy.txt");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteScratch(Input, data, size);
  const std::vector<std::string> before = Lines();
  if (!LoadText(Input)) {
    if (Lines() != before) fuzz::Finding("a refused text file changed the text");
    return 0;
  }
  const std::vector<std::string> loaded = Lines();
  if (!SaveText(Copy)) fuzz::Finding("the loaded text cannot be saved again");
  if (!LoadText(Copy) || Lines() != loaded)
    fuzz::Finding("a loaded text does not save and load back the same");
  return 0;
}
