// The text screen is the process's standard output and input. Colours and the
// cursor are ANSI sequences, written only to a terminal, so that redirected
// output holds the text alone.
#include "lumaplot/platform/text_console.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "lumaplot/platform/terminal_keys.h"

namespace lumaplot {
namespace {

constexpr int NormalForeground = 7;  // light grey on black
constexpr int NormalBackground = 0;
constexpr int BlinkBit = 128;

// ANSI colour numbers of the PC's colours 0..7 (black, blue, green, cyan,
// red, magenta, brown, light grey); 8..15 are the bright ones.
constexpr std::array<int, 8> AnsiColor = {0, 4, 2, 6, 1, 5, 3, 7};

struct TextAttribute {
  int Foreground = NormalForeground;
  int Background = NormalBackground;
  bool Blink = false;
  bool operator==(const TextAttribute&) const = default;
};

TextAttribute Current;
TextAttribute Shown;  // what the terminal has been told

bool ToTerminal() { return isatty(STDOUT_FILENO) == 1; }

void ShowAttribute() {
  if (Current == Shown || !ToTerminal()) return;
  const int fg = Current.Foreground & 15;
  const int bg = Current.Background & 15;
  std::printf("\x1b[0;%d;%d%sm", (fg < 8 ? 30 : 90) + AnsiColor[fg & 7],
              (bg < 8 ? 40 : 100) + AnsiColor[bg & 7], Current.Blink ? ";5" : "");
  Shown = Current;
}

}  // namespace

void TextColor(int color) {
  Current.Foreground = color & 15;
  Current.Blink = (color & BlinkBit) != 0;
  ShowAttribute();
}

void TextBackground(int color) {
  Current.Background = color & 15;
  ShowAttribute();
}

void NormVideo() {
  Current = TextAttribute{};
  if (Current == Shown || !ToTerminal()) return;
  std::fputs("\x1b[0m", stdout);
  std::fflush(stdout);
  Shown = Current;
}

void GotoXY(int column, int row) {
  if (!ToTerminal() || column < 1 || row < 1) return;
  std::printf("\x1b[%d;%dH", row, column);
}

void WriteText(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void WriteLine(const std::string& text) {
  WriteText(text);
  std::fputc('\n', stdout);
}

std::string ReadLine(std::size_t maxLength) {
  std::fflush(stdout);
  RestoreTerminal();  // the line is typed with echo and line editing
  // Through stdio, so that feof(stdin) tells callers that input has ended. On a
  // terminal stdio reads no further than the line, which leaves the following
  // keys to the raw key reader.
  std::string line;
  for (;;) {
    const int c = std::fgetc(stdin);
    if (c == EOF) {
      if (std::ferror(stdin) != 0 && errno == EINTR) {
        std::clearerr(stdin);
        continue;
      }
      break;
    }
    if (c == '\n') break;
    if (c != '\r' && line.size() < maxLength) line.push_back(static_cast<char>(c));
  }
  return line;
}

}  // namespace lumaplot
