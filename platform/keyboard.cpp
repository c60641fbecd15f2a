// The keyboard buffer and its sources. A key script, when one is set, is the
// only source; otherwise keys come from the window while one is open, else
// from the terminal.
#include "lumaplot/platform/keyboard.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>

#include "lumaplot/platform/display.h"
#include "lumaplot/platform/display_backend.h"
#include "lumaplot/platform/environment.h"
#include "lumaplot/platform/key_script.h"
#include "lumaplot/platform/program.h"
#include "lumaplot/platform/terminal_keys.h"

namespace lumaplot {
namespace {

enum class KeySource { Unset, Script, Live };

struct KeyboardState {
  std::deque<std::uint16_t> Buffer;  // key codes: character, or scan code * 256
  int PendingScan = -1;              // second byte of an extended key being read
  KeySource Source = KeySource::Unset;
  bool StdinIsTerminal = false;  // Live only
  bool TerminalNoticeGiven = false;
  KeyScriptPlayer Player;  // Script only
};

// Made at its first use, so that a host's own static initialiser may use the
// keyboard whatever order the program's initialisers run in.
KeyboardState& Board() {
  static KeyboardState state;
  return state;
}

[[noreturn]] void EndRun(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  EndProgram(KeyScriptEndStatus);
}

void InstallScript(const std::string& text) {
  KeyScript script;
  std::string error;
  if (!ParseKeyScript(text, script, &error)) EndRun(error);
  KeyboardState& board = Board();
  board.Player = KeyScriptPlayer(std::move(script));
  board.Source = KeySource::Script;
  board.Player.Start(board.Buffer);
}

bool ReadWholeFile(const std::string& path, std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char buf[4096];
  std::size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
  const bool ok = std::ferror(f) == 0;
  const int err = errno;
  std::fclose(f);
  errno = err;
  return ok;
}

void Configure() {
  KeyboardState& board = Board();
  if (board.Source != KeySource::Unset) return;
  if (const std::optional<std::string> keys = KeysSetting()) {
    InstallScript(*keys);
    return;
  }
  if (const std::optional<std::string> path = KeysFileSetting()) {
    std::string text;
    if (!ReadWholeFile(*path, text)) {
      BadSetting("LUMAPLOT_KEYS_FILE",
                 "cannot read the key script \"" + *path + "\": " + std::strerror(errno));
    }
    InstallScript(text);
    return;
  }
  board.Source = KeySource::Live;
  board.StdinIsTerminal = TerminalHasKeys();
}

bool WindowIsOpen() { return DisplayIsOpen() && CurrentDisplayKind() == DisplayKind::Window; }

// ReadKey found the buffer empty: the program waits for a key.
void WaitForKey() {
  KeyboardState& board = Board();
  DisplayBeforeWait();
  if (board.Source == KeySource::Script) {
    if (!board.Player.Wait(board.Buffer)) EndRun("key script used up");
    return;
  }
  while (board.Buffer.empty()) {
    if (WindowIsOpen()) {
      DisplayWaitEvent();
    } else if (board.StdinIsTerminal) {
      if (DisplayIsOpen() && !board.TerminalNoticeGiven) {
        // The screen is drawn where nobody sees it: say where the keys go.
        std::fprintf(
            stderr,
            "No window: the program runs headless and waits for keys typed on this terminal\n");
        board.TerminalNoticeGiven = true;
      }
      if (!TerminalReadKeys(board.Buffer, true) && board.Buffer.empty()) {
        EndRun("standard input ended while the program waited for a key");
      }
    } else {
      EndRun(
          "no key to read: the program waits for a key, but no key script is set "
          "(LUMAPLOT_KEYS or LUMAPLOT_KEYS_FILE) and standard input is not a terminal");
    }
  }
}

}  // namespace

bool KeyPressed() {
  Configure();
  KeyboardState& board = Board();
  DisplayPoll();
  if (board.Source == KeySource::Script) {
    board.Player.Poll(board.Buffer);
  } else if (board.StdinIsTerminal && !WindowIsOpen()) {
    TerminalReadKeys(board.Buffer, false);
  }
  return board.PendingScan >= 0 || !board.Buffer.empty();
}

std::uint8_t ReadKey() {
  Configure();
  KeyboardState& board = Board();
  if (board.PendingScan >= 0) {
    const auto scan = static_cast<std::uint8_t>(board.PendingScan);
    board.PendingScan = -1;
    return scan;
  }
  if (board.Buffer.empty()) WaitForKey();
  const std::uint16_t code = board.Buffer.front();
  board.Buffer.pop_front();
  if ((code & 0xFF) != 0) return static_cast<std::uint8_t>(code & 0xFF);
  board.PendingScan = code >> 8;
  return 0;
}

void ConfigureKeyboard() { Configure(); }

void UseKeyScript(const std::string& script) { InstallScript(script); }

void ResetKeyboard() { Board() = KeyboardState{}; }

void PushKey(std::uint16_t code) {
  KeyboardState& board = Board();
  if (code == 0 || board.Buffer.size() >= KeyBufferCapacity) return;
  board.Buffer.push_back(code);
}

namespace display {

void WindowKey(std::uint16_t code) {
  Configure();
  if (Board().Source != KeySource::Script) PushKey(code);
}

}  // namespace display
}  // namespace lumaplot
