#include "lumaplot/platform/terminal_keys.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "lumaplot/platform/pc_keys.h"

namespace lumaplot {
namespace {

// How long the rest of an escape sequence may take to arrive before a lone
// Esc is taken as the Esc key.
constexpr int EscapeWaitMs = 40;

struct TerminalState {
  bool Raw = false;
  bool HandlersInstalled = false;
  termios Saved{};
  std::string Pending;  // bytes of a sequence not complete yet
};

TerminalState Terminal;

std::uint16_t TildeKey(int param) {
  switch (param) {
    case 1:
    case 7:
      return PcHome;
    case 2:
      return PcIns;
    case 3:
      return PcDel;
    case 4:
    case 8:
      return PcEnd;
    case 5:
      return PcPgUp;
    case 6:
      return PcPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return FunctionKeyCode(param - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return FunctionKeyCode(param - 11);
    case 23:
      return PcF11;
    case 24:
      return PcF12;
    default:
      return 0;
  }
}

std::uint16_t FinalKey(char final) {
  switch (final) {
    case 'A':
      return PcUp;
    case 'B':
      return PcDown;
    case 'C':
      return PcRight;
    case 'D':
      return PcLeft;
    case 'H':
      return PcHome;
    case 'F':
      return PcEnd;
    case 'P':
      return FunctionKeyCode(1);
    case 'Q':
      return FunctionKeyCode(2);
    case 'R':
      return FunctionKeyCode(3);
    case 'S':
      return FunctionKeyCode(4);
    default:
      return 0;
  }
}

// Decodes the escape sequence at the start of bytes (bytes[0] is Esc). Returns
// the bytes it takes, 0 when it is cut off.
std::size_t DecodeEscape(std::string_view bytes, bool complete, std::vector<std::uint16_t>& keys) {
  if (bytes.size() < 2) {
    if (!complete) return 0;
    keys.push_back(PcEsc);
    return 1;
  }
  const char kind = bytes[1];
  if (kind == '[') {
    // Linux console F1..F5: Esc [ [ A .. E
    if (bytes.size() >= 3 && bytes[2] == '[') {
      if (bytes.size() < 4) return complete ? bytes.size() : 0;
      if (bytes[3] >= 'A' && bytes[3] <= 'E') keys.push_back(FunctionKeyCode(bytes[3] - 'A' + 1));
      return 4;
    }
    // CSI: parameters (digits and ';'; only the first one matters), then one final byte.
    std::size_t i = 2;
    int first = 0;
    bool inFirst = true;
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) {
      if (bytes[i] == ';') {
        inFirst = false;
      } else if (inFirst && first < 1000) {
        first = first * 10 + (bytes[i] - '0');
      }
      ++i;
    }
    if (i >= bytes.size()) return complete ? bytes.size() : 0;  // cut off: dropped if no more comes
    const char final = bytes[i];
    const std::uint16_t key = final == '~' ? TildeKey(first) : FinalKey(final);
    if (key != 0) keys.push_back(key);
    return i + 1;
  }
  if (kind == 'O') {
    if (bytes.size() < 3) {
      if (!complete) return 0;
      keys.push_back(AltKeyCode('O'));
      return 2;
    }
    const std::uint16_t key = FinalKey(bytes[2]);
    if (key != 0) keys.push_back(key);
    return 3;
  }
  if ((kind >= 'a' && kind <= 'z') || (kind >= 'A' && kind <= 'Z')) {
    keys.push_back(AltKeyCode(kind));
    return 2;
  }
  keys.push_back(PcEsc);  // Esc, then whatever follows on its own
  return 1;
}

void RestoreOnSignal(int sig) {
  if (Terminal.Raw) tcsetattr(STDIN_FILENO, TCSANOW, &Terminal.Saved);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void EnterRawMode() {
  if (Terminal.Raw || !TerminalHasKeys()) return;
  if (tcgetattr(STDIN_FILENO, &Terminal.Saved) != 0) return;
  termios raw = Terminal.Saved;
  // Keys as they are typed, without echo; Ctrl-C still ends the program.
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | IXON | INLCR | IGNCR));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return;
  Terminal.Raw = true;
  if (!Terminal.HandlersInstalled) {
    Terminal.HandlersInstalled = true;
    std::atexit(RestoreTerminal);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(sig, RestoreOnSignal);
  }
}

enum class ReadOutcome { Data, Timeout, Closed };

// Waits up to timeoutMs (-1: for ever) for input and reads what there is.
ReadOutcome ReadSome(int timeoutMs) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  int ready;
  do {
    ready = poll(&fd, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready == 0) return ReadOutcome::Timeout;
  if (ready < 0) return ReadOutcome::Closed;
  char buf[256];
  ssize_t got;
  do {
    got = read(STDIN_FILENO, buf, sizeof buf);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return ReadOutcome::Closed;
  Terminal.Pending.append(buf, static_cast<std::size_t>(got));
  return ReadOutcome::Data;
}

void DecodePending(std::deque<std::uint16_t>& buffer, bool complete) {
  std::vector<std::uint16_t> keys;
  const std::size_t used = DecodeTerminalKeys(Terminal.Pending, complete, keys);
  Terminal.Pending.erase(0, used);
  buffer.insert(buffer.end(), keys.begin(), keys.end());
}

}  // namespace

std::size_t DecodeTerminalKeys(std::string_view bytes, bool complete,
                               std::vector<std::uint16_t>& keys) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::string_view rest = bytes.substr(at);
    const auto b = static_cast<unsigned char>(rest[0]);
    std::size_t used = 1;
    if (b == 0x1B) {
      used = DecodeEscape(rest, complete, keys);
    } else if (b == '\r' || b == '\n') {
      keys.push_back(PcEnter);
    } else if (b == 0x7F || b == 0x08) {
      keys.push_back(PcBackspace);
    } else if (b >= 0x80) {
      char32_t c = 0;
      used = DecodeUtf8(rest, c);
      if (used == 0 && complete) used = rest.size();  // cut off for good: dropped
      if (used != 0) {
        const int code = UnicodeToCp437(c);
        if (code > 0 && c != 0xFFFD) keys.push_back(static_cast<std::uint16_t>(code));
      }
    } else if (b != 0) {
      keys.push_back(b);
    }
    if (used == 0) break;
    at += used;
  }
  return at;
}

bool TerminalHasKeys() { return isatty(STDIN_FILENO) == 1; }

bool TerminalReadKeys(std::deque<std::uint16_t>& buffer, bool block) {
  if (!TerminalHasKeys()) return false;
  EnterRawMode();
  const std::size_t before = buffer.size();
  ReadOutcome r;
  while ((r = ReadSome(0)) == ReadOutcome::Data) {
  }
  bool open = r != ReadOutcome::Closed;
  for (;;) {
    DecodePending(buffer, false);
    if (!Terminal.Pending.empty()) {
      // A sequence cut off: give the rest a moment, then take it as it is.
      if (open) {
        r = ReadSome(EscapeWaitMs);
        if (r == ReadOutcome::Data) continue;
        if (r == ReadOutcome::Closed) open = false;
      }
      DecodePending(buffer, true);
    }
    if (!block || buffer.size() > before || !open) break;
    if (ReadSome(-1) == ReadOutcome::Closed) open = false;
  }
  return buffer.size() > before || open;
}

void RestoreTerminal() {
  if (!Terminal.Raw) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &Terminal.Saved);
  Terminal.Raw = false;
}

}  // namespace lumaplot
