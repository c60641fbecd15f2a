// Writes the seed corpora of the fuzz targets, made by the library itself:
// saved screens and text files, packed blocks, the range strings and key
// scripts the library and its tests use, terminal key sequences, numbers at
// the edges of Range, the demo's explanation file and printouts of a picture.
//
//   lumaplot_fuzz_seeds OUTDIR DEMOE.TXT
//
// OUTDIR/<target>/<name> for every target; a directory already there is
// replaced.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/printer_port.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/image_files.h"
#include "lumaplot/screen/printing.h"
#include "lumaplot/screen/run_length.h"
#include "lumaplot/screen/status_line.h"
#include "lumaplot/screen/text_buffer.h"
#include "lumaplot/screen/text_files.h"

using namespace lumaplot;
namespace fs = std::filesystem;

namespace {

// Root of all corpora, set by main before the first Seed. Scratch files lie directly in it, beside
// the target directories, and the function that makes one removes it.
fs::path Out;

// Binary mode keeps line ends as given, and writing by the string's size keeps zero bytes. A
// second seed of the same name in a target replaces the first, so callers number or name them
// apart.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(Out / target);
  std::ofstream(Out / target / name, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives the object's bytes in the machine's own order, which is how InputReader::Take copies them
// back in the targets. T must be a plain value without pointers or padding.
template <typename T>
std::string Raw(const T& value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// A picture with lines, fills, circles and text: runs and noise for the packer.
void DrawPicture() {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
  ClearDevice();
  for (int i = 0; i < 16; ++i) {
    // The remainder keeps the color within the adapter's range: if GetMaxColor() is 3, i = 5 draws
    // in color 1.
    SetColor(i % (GetMaxColor() + 1));
    // Left ends move down as right ends move up, so all the lines cross in the middle. If
    // GetMaxY() is 349, i = 15 runs from row 135 to row 214.
    Line(0, i * 9, GetMaxX(), GetMaxY() - i * 9);
  }
  SetFillStyle(HatchFill, GetMaxColor());
  Bar(40, 30, 200, 120);
  Circle(GetMaxX() / 2, GetMaxY() / 2, 60);
  SetColor(GetMaxColor());
  OutTextXY(10, 10, "Lumaplot seed picture");
}

// The adapter name changes only between closing and opening graphics mode, so that the mode opened
// next is the new adapter's.
void StartAdapter(const char* adapter) {
  CloseGraphMode();
  ::setenv("LUMAPLOT_ADAPTER", adapter, 1);
  InitGraphMode();
  StatusLineOn = false;
}

void ScreenSeeds() {
  for (const char* adapter : {"ega", "vga", "cga", "hercules"}) {
    StartAdapter(adapter);
    DrawPicture();
    const fs::path file = Out / "scratch.scr";
    SaveScreen(file.string());
    const std::string bytes = FileBytes(file);
    // The image_files target runs on an EGA screen unless told otherwise and counts a file as
    // valid only if driver and mode match that screen, so the other adapters' pictures go to
    // screen_image_reader alone.
    if (std::strcmp(adapter, "ega") == 0) {
      // The image_files target's first byte chooses: even, a file follows;
      // odd, pixels follow.
      Seed("image_files", "picture.scr", std::string(1, '\0') + bytes);
      // The picture's bytes are already in memory, so the scratch file can be reused here and the
      // screen_image_reader seed below still gets the picture.
      ClearDevice();
      SaveScreen(file.string());
      Seed("image_files", "blank.scr", std::string(1, '\0') + FileBytes(file));
      Seed("image_files", "pixels",
           std::string("\x01") + "\x00\x00\x00\x0F\x0F\x01\x02\x02\x02\x02\xFF\x07");
    }
    Seed("screen_image_reader", std::string(adapter) + ".scr", bytes);
    fs::remove(file);
  }
}

// Rows for the screen encoder: the top of the seed picture, a pixel a byte,
// 640 bytes a row, searched near (the second field 0) and further up (1).
void RowDeflateSeeds() {
  StartAdapter("ega");
  DrawPicture();
  const Framebuffer& fb = Screen();
  const std::string top(fb.Pixels.begin(), fb.Pixels.begin() + 40 * fb.Width);
  const auto rowBytes = static_cast<std::uint16_t>(fb.Width - 1);  // taken as % 1024 + 1
  Seed("row_deflate", "picture-near", Raw(rowBytes) + std::string(1, '\0') + top);
  Seed("row_deflate", "picture-further-up", Raw(rowBytes) + std::string(1, '\1') + top);
  Seed("row_deflate", "short-rows", Raw(std::uint16_t{2}) + std::string(1, '\1') + "abcabcabcaaab");
}

void TextSeeds() {
  StartAdapter("ega");
  const fs::path file = Out / "scratch.txt";
  SaveText(file.string());
  // Must come before the assignments below, which would otherwise end up in this seed.
  Seed("text_files", "empty.txt", FileBytes(file));
  TextBuffer[1].Assign("A note over the picture");
  TextBuffer[5].Assign("\t\t\t\tindented x");
  TextBuffer[TextLines - 1].Assign(std::string(80, 'W'));
  SaveText(file.string());
  Seed("text_files", "notes.txt", FileBytes(file));
  fs::remove(file);
}

void RunLengthSeeds() {
  // Runs at the start, none at all, a block that is one run, and runs of 300 and 600, more than a
  // single byte can count.
  const std::vector<std::string> blocks = {"AAAB",
                                           "ABCD",
                                           "AAAA",
                                           "AB",
                                           std::string(300, 'x') + "y",
                                           std::string(600, '\0') + "\xFF\xFF",
                                           "\x01\x01\x02\x02\x03\x03"};
  int i = 0;
  for (const std::string& block : blocks) {
    std::vector<Byte> src(block.begin(), block.end());
    // Sized for the largest packed result; length then says how much was filled, and only that
    // part goes into the seed.
    std::vector<Byte> packed(PackedCapacity(src.size()));
    std::uint16_t length = 0;
    PackRuns(packed.data(), src.data(), static_cast<std::uint16_t>(src.size()), length);
    // The target takes its first two bytes as the room for unpacking. The original size is used,
    // so the block fits exactly: 301 for the 300 x's and the y.
    const auto room = static_cast<std::uint16_t>(block.size());
    Seed("run_length", "packed" + std::to_string(++i),
         Raw(room) + std::string(packed.begin(), packed.begin() + length));
  }
}

void RangeStringSeeds() {
  // The largest value, the index string, a line end, the value string.
  const char* const cases[][3] = {
      {"\x0F", "1..100", "1..16"},        {"\x0F", "1..100", "2..15,1"},
      {"\x10", "1..16", "6..15"},         {"\x03", "1..16", "0"},
      {"\x0B", "3..1", "1..3,3*9"},       {"\xFF", " 2 .. 4 , 7", "300,-1"},
      {"\x0F", "1..16", "1..x"},          {"\x0F", "", "0*5"},
      {"\x0F", "0000000001..5", "16..1"},
  };
  int i = 0;
  // The target splits at the first line end, so an index string must not contain one. The first
  // case becomes the byte 15, then "1..100", a line end and "1..16".
  for (const auto& c : cases)
    Seed("range_strings", "case" + std::to_string(++i), std::string(c[0]) + c[1] + "\n" + c[2]);
}

void TextColumnSeeds() {
  // A choice byte (separator, columns), then a line.
  const char* const lines[] = {
      "\x55"
      "1 2.5 -3",
      "\x15"
      "0.1,2,,NaN",
      "\x2A"
      "1;2,5;3e4",
      "\x00"
      "  7\t8 # a comment\r",
      "\x40"
      "32767 1e400 -",
      "\x95"
      "+1 .5 5. -0 ?",
      "\x11"
      "12345678901234567890 0.0000000000000000000000001",
  };
  int i = 0;
  for (const char* l : lines) Seed("text_columns", "case" + std::to_string(++i), l);
}

void KeyScriptSeeds() {
  // Two layers of escapes: the ninth script reaches the parser with \" around the word quoted and
  // a double backslash before text. The last holds one character of two UTF-8 bytes and one of
  // three.
  const char* const scripts[] = {
      "auto",
      "Enter Esc Tab Backspace Space",
      "3*Down Right Enter",
      "\"Plot.scr\" Enter",
      "+Esc after:5 +y",
      "Alt-X y",
      "F1 F10 Home End PgUp PgDn Ins Del",
      "2*\"ab\" 4*+Esc",
      "\"a \\\"quoted\\\" \\\\ text\"",
      "\xC3\xA9 \xE2\x96\x88",
  };
  int i = 0;
  for (const char* s : scripts) Seed("key_script", "script" + std::to_string(++i), s);
}

// The fourth sequence ends in an Esc with nothing after it, and the last has only characters of
// two or three bytes, which a split can cut apart.
void TerminalKeySeeds() {
  // The split point, then what a terminal sends: arrows, function keys, Alt,
  // UTF-8 text, Enter and Backspace.
  const std::string sequences[] = {
      std::string("\x02\x1b[A\x1b[B\x1b[C\x1b[D"),
      std::string("\x01\x1bOP\x1b[15~\x1b[21~"),
      std::string("\x03\x1b[1~\x1b[4~\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[H\x1b[F"),
      std::string("\x01\x1bx\x1by\x1b"),
      std::string("\x04Plot.scr\r\x7f\x08"),
      std::string("\x02\xC3\xA9\xE2\x96\x88\xCF\x80"),
  };
  int i = 0;
  for (const std::string& s : sequences) Seed("terminal_keys", "keys" + std::to_string(++i), s);
}

void NumberSeeds() {
  struct Case {
    double Lo, Hi, Digits;
    // In Flags, bit 0 asks for the low end on a tick and bit 1 for the high end: 3 means both, 1
    // only the low one.
    Byte MaxIntervals, Flags;
  };
  // Two cases pass the target only when Range refuses them: 5 to 5, where lo is not below hi, and
  // the last, whose maximum of 0 leaves no allowed number of intervals.
  const Case cases[] = {
      {0.3, 7.3, 3, 8, 3},      {0.3, 7.3, 3, 20, 3}, {1.5, 98.2, 3, 8, 3},
      {-10, 30, 3, 8, 3},       {0, 7300, 3, 8, 3},   {0, 0.00073, 3, 8, 3},
      {0.3, 7.3, 3, 8, 0},      {0, 10, 3, 1, 3},     {1e9, 1e9 + 1, 3, 8, 3},
      {-1e300, 1e300, 3, 8, 3}, {5, 5, 3, 8, 3},      {123.456, 1234.5678, 3, 0, 1},
  };
  int i = 0;
  for (const Case& c : cases) {
    // Field by field, in the order the target takes them. The whole struct would bring its padding
    // along; this way a seed is 3 * 8 + 2 = 26 bytes.
    Seed("numbers", "case" + std::to_string(++i),
         Raw(c.Lo) + Raw(c.Hi) + Raw(c.Digits) + Raw(c.MaxIntervals) + Raw(c.Flags));
  }
}

void DemoTextSeeds(const fs::path& demoFile) {
  const std::string demo = FileBytes(demoFile);
  Seed("demo_text", "Demoe.txt", demo);
  // The marker numbers fall from 3 to 2, and the text ends without a closing marker.
  Seed("demo_text", "short.txt", "Title\nLine one\n###3\n\n###2\nNo marker at the end\n");
  Seed("demo_text", "crlf.txt", "Title\r\nA line with blanks   \r\n###12   \r\n");
}

void PrintoutSeeds() {
  StartAdapter("ega");
  DrawPicture();
  FullViewPort();
  const fs::path file = Out / "scratch.prn";
  int i = 0;
  // Three densities with two pass counts each give print1.prn to print6.prn; print4.prn is density
  // 1 with 2 passes.
  for (const Byte density : {Byte{6}, Byte{1}, Byte{3}}) {
    for (const int passes : {1, 2}) {
      // Removed first, so that no bytes of the round before can end up in this seed.
      fs::remove(file);
      ::setenv("LUMAPLOT_PRINTER", file.c_str(), 1);
      PrinterPortClose();
      // Three bands of the byte stream PrintScreen sends, opening and closing included.
      for (const Byte b : {Byte{27}, Byte{'3'}, Byte{24}}) PrinterSend(b);
      for (int band = 0; band < 3; ++band)
        PrintBand(band, passes, DensityMode(density), band == 2, false);
      for (const Byte b : {Byte{27}, Byte{'2'}}) PrinterSend(b);
      // Closed before the file is read, so that the seed does not miss bytes still held by the
      // port.
      PrinterPortClose();
      Seed("printout", "print" + std::to_string(++i) + ".prn", FileBytes(file));
    }
  }
  fs::remove(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUTDIR DEMOE.TXT\n", argv[0]);
    return 2;
  }
  Out = argv[1];
  fs::remove_all(Out);
  fs::create_directories(Out);
  ::setenv("LUMAPLOT_DISPLAY", "headless", 1);
  ::setenv("LUMAPLOT_KEYS", "auto", 1);
  ScreenSeeds();
  RowDeflateSeeds();
  TextSeeds();
  RunLengthSeeds();
  RangeStringSeeds();
  KeyScriptSeeds();
  TextColumnSeeds();
  TerminalKeySeeds();
  NumberSeeds();
  DemoTextSeeds(argv[2]);
  PrintoutSeeds();
  CloseGraphMode();
  return 0;
}
