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

KeyboardState Keyboard;

[[noreturn]] void EndRun(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  EndProgram(KeyScriptEndStatus);
}

void InstallScript(const std::string& text) {
  KeyScript script;
  std::string error;
  if (!ParseKeyScript(text, script, &error)) EndRun(error);
  Keyboard.Player = KeyScriptPlayer(std::move(script));
  Keyboard.Source = KeySource::Script;
  Keyboard.Player.Start(Keyboard.Buffer);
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
  if (Keyboard.Source != KeySource::Unset) return;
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
  Keyboard.Source = KeySource::Live;
  Keyboard.StdinIsTerminal = TerminalHasKeys();
}

// A script from the environment is read when the program starts, so that a bad
// token ends the run before anything has run.
[[maybe_unused]] const bool EnvironmentScriptChecked = (Configure(), true);

bool WindowIsOpen() { return DisplayIsOpen() && CurrentDisplayKind() == DisplayKind::Window; }

// ReadKey found the buffer empty: the program waits for a key.
void WaitForKey() {
  DisplayBeforeWait();
  if (Keyboard.Source == KeySource::Script) {
    if (!Keyboard.Player.Wait(Keyboard.Buffer)) EndRun("key script used up");
    return;
  }
  while (Keyboard.Buffer.empty()) {
    if (WindowIsOpen()) {
      DisplayWaitEvent();
    } else if (Keyboard.StdinIsTerminal) {
      if (DisplayIsOpen() && !Keyboard.TerminalNoticeGiven) {
        // The screen is drawn where nobody sees it: say where the keys go.
        std::fprintf(
            stderr,
            "No window: the program runs headless and waits for keys typed on this terminal\n");
        Keyboard.TerminalNoticeGiven = true;
      }
      if (!TerminalReadKeys(Keyboard.Buffer, true) && Keyboard.Buffer.empty()) {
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
  DisplayPoll();
  if (Keyboard.Source == KeySource::Script) {
    Keyboard.Player.Poll(Keyboard.Buffer);
  } else if (Keyboard.StdinIsTerminal && !WindowIsOpen()) {
    TerminalReadKeys(Keyboard.Buffer, false);
  }
  return Keyboard.PendingScan >= 0 || !Keyboard.Buffer.empty();
}

std::uint8_t ReadKey() {
  Configure();
  if (Keyboard.PendingScan >= 0) {
    const auto scan = static_cast<std::uint8_t>(Keyboard.PendingScan);
    Keyboard.PendingScan = -1;
    return scan;
  }
  if (Keyboard.Buffer.empty()) WaitForKey();
  const std::uint16_t code = Keyboard.Buffer.front();
  Keyboard.Buffer.pop_front();
  if ((code & 0xFF) != 0) return static_cast<std::uint8_t>(code & 0xFF);
  Keyboard.PendingScan = code >> 8;
  return 0;
}

void UseKeyScript(const std::string& script) { InstallScript(script); }

void ResetKeyboard() { Keyboard = KeyboardState{}; }

void PushKey(std::uint16_t code) {
  if (code == 0 || Keyboard.Buffer.size() >= KeyBufferCapacity) return;
  Keyboard.Buffer.push_back(code);
}

namespace display {

void WindowKey(std::uint16_t code) {
  Configure();
  if (Keyboard.Source != KeySource::Script) PushKey(code);
}

}  // namespace display
}  // namespace lumaplot
