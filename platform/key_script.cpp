#include "lumaplot/platform/key_script.h"

#include <array>
#include <cctype>
#include <string_view>

#include "lumaplot/platform/pc_keys.h"

namespace lumaplot {
namespace {

constexpr long MaxRepeat = 1000000;  // N*token: far more keys than any run reads
// Keys of a whole script: as many as one token may type, so that a short
// script cannot ask for gigabytes of keys.
constexpr std::size_t MaxScriptKeys = MaxRepeat;

struct KeyName {
  std::string_view Name;
  std::uint16_t Code;
};

constexpr std::array<KeyName, 15> KeyNames = {{
    {"Enter", PcEnter},
    {"Esc", PcEsc},
    {"Tab", PcTab},
    {"Backspace", PcBackspace},
    {"Space", PcSpace},
    {"Left", PcLeft},
    {"Right", PcRight},
    {"Up", PcUp},
    {"Down", PcDown},
    {"Home", PcHome},
    {"End", PcEnd},
    {"PgUp", PcPgUp},
    {"PgDn", PcPgDn},
    {"Ins", PcIns},
    {"Del", PcDel},
}};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualIgnoringCase(s.substr(0, prefix.size()), prefix);
}

// A whole number of digits only, 0..MaxRepeat; -1 otherwise.
long WholeNumber(std::string_view s) {
  if (s.empty() || s.size() > 9) return -1;
  long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v <= MaxRepeat ? v : -1;
}

// Whether a quote at `at` has a closing quote after it (\" inside does not close).
bool ClosedLater(const std::string& text, std::size_t at) {
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return true;
    }
  }
  return false;
}

// The tokens of a script. A quote that opens a token's text (after any N* and
// + prefix) runs to its closing quote, blanks included. A quote with a blank
// after it opens text only when a closing quote follows; else it is the quote
// character itself.
bool SplitTokens(const std::string& text, std::vector<std::string>& tokens, std::string* bad) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    bool inQuote = false;
    while (i < n) {
      const char c = text[i];
      if (inQuote) {
        if (c == '\\' && i + 1 < n) {
          i += 2;
          continue;
        }
        if (c == '"') inQuote = false;
        ++i;
        continue;
      }
      if (std::isspace(static_cast<unsigned char>(c))) break;
      if (c == '"' && i + 1 < n &&
          (!std::isspace(static_cast<unsigned char>(text[i + 1])) || ClosedLater(text, i))) {
        // Only a quote right after the prefix opens text; elsewhere it is a character.
        std::string_view prefix(text.data() + start, i - start);
        const std::size_t star = prefix.find('*');
        if (star != std::string_view::npos && WholeNumber(prefix.substr(0, star)) >= 0) {
          prefix.remove_prefix(star + 1);
        }
        if (prefix.empty() || prefix == "+") inQuote = true;
      }
      ++i;
    }
    if (inQuote) {
      *bad = text.substr(start);
      return false;
    }
    tokens.push_back(text.substr(start, i - start));
  }
  return true;
}

// The keys of one character token or of quoted text (UTF-8, each character
// turned into code page 437).
bool CharacterKeys(std::string_view chars, std::vector<std::uint16_t>& keys) {
  while (!chars.empty()) {
    char32_t c = 0;
    const std::size_t used = DecodeUtf8(chars, c);
    if (used == 0) return false;
    const int code = UnicodeToCp437(c);
    if (code <= 0) return false;
    keys.push_back(static_cast<std::uint16_t>(code));
    chars.remove_prefix(used);
  }
  return true;
}

bool QuotedKeys(std::string_view body, std::vector<std::uint16_t>& keys) {
  if (body.size() < 2 || body.front() != '"' || body.back() != '"') return false;
  std::string text;
  for (std::size_t i = 1; i + 1 < body.size(); ++i) {
    char c = body[i];
    if (c == '\\') {
      if (i + 2 >= body.size()) return false;  // a backslash escaping the closing quote
      c = body[++i];
    } else if (c == '"') {
      return false;  // a stray quote: "ab"cd"
    }
    text.push_back(c);
  }
  return CharacterKeys(text, keys);
}

// The keys of a token without its N* and + prefixes.
bool BodyKeys(std::string_view body, std::vector<std::uint16_t>& keys) {
  for (const KeyName& k : KeyNames) {
    if (EqualIgnoringCase(body, k.Name)) {
      keys.push_back(k.Code);
      return true;
    }
  }
  if ((body.size() == 2 || body.size() == 3) && (body[0] == 'F' || body[0] == 'f')) {
    const long n = WholeNumber(body.substr(1));
    if (n >= 1 && n <= 10) {
      keys.push_back(FunctionKeyCode(static_cast<int>(n)));
      return true;
    }
  }
  if (body.size() == 5 && StartsWithIgnoringCase(body, "Alt-") &&
      std::isalnum(static_cast<unsigned char>(body[4]))) {
    keys.push_back(AltKeyCode(body[4]));
    return true;
  }
  if (body.size() >= 2 && body.front() == '"') return QuotedKeys(body, keys);
  char32_t c = 0;
  if (DecodeUtf8(body, c) == body.size()) return CharacterKeys(body, keys);
  return false;
}

bool Fail(std::string* error, const std::string& token, const std::string& hint = "") {
  if (error != nullptr) {
    *error = "bad key script token: " + token;
    if (!hint.empty()) *error += " (" + hint + ")";
  }
  return false;
}

// What a token may be, for a token that is none of it.
std::string ValidTokens() {
  std::string names = "use a key name: ";
  for (const KeyName& k : KeyNames) names += std::string(k.Name) + ", ";
  return names + "F1..F10, Alt-A..Alt-Z, Alt-0..Alt-9; one character; or \"text\"";
}

}  // namespace

bool ParseKeyScript(const std::string& text, KeyScript& script, std::string* error) {
  script = KeyScript{};
  std::vector<std::string> tokens;
  std::string unterminated;
  if (!SplitTokens(text, tokens, &unterminated)) {
    return Fail(error, unterminated, "the quoted text has no closing quote");
  }
  if (tokens.size() == 1 && EqualIgnoringCase(tokens[0], "auto")) {
    script.Auto = true;
    return true;
  }
  for (const std::string& token : tokens) {
    std::string_view body = token;
    if (EqualIgnoringCase(body, "auto")) return Fail(error, token, "auto must be the whole script");

    long repeat = 1;
    const std::size_t star = body.find('*');
    if (star != std::string_view::npos && star > 0 && star + 1 < body.size() &&
        WholeNumber(body.substr(0, star)) >= 0) {
      repeat = WholeNumber(body.substr(0, star));
      if (repeat < 1) return Fail(error, token, "a repeat count is 1 or more");
      body.remove_prefix(star + 1);
    }

    if (StartsWithIgnoringCase(body, "after:")) {
      const long polls = WholeNumber(body.substr(6));
      if (polls < 0) return Fail(error, token, "after:N takes a whole number of polls");
      if (repeat != 1) return Fail(error, token, "after:N cannot be repeated");
      script.Steps.push_back({KeyScriptStep::Kind::After, 0, polls});
      continue;
    }

    KeyScriptStep::Kind kind = KeyScriptStep::Kind::Key;
    if (body.size() > 1 && body.front() == '+') {
      kind = KeyScriptStep::Kind::TypeAhead;
      body.remove_prefix(1);
    }
    std::vector<std::uint16_t> keys;
    if (!BodyKeys(body, keys)) {
      // Quoted text that is refused holds a character it cannot type.
      return Fail(error, token, body.front() == '"' ? "" : ValidTokens());
    }
    if (script.Steps.size() + static_cast<std::size_t>(repeat) * keys.size() > MaxScriptKeys) {
      return Fail(error, token, "the script would type more than 1000000 keys");
    }
    for (long r = 0; r < repeat; ++r) {
      for (std::uint16_t key : keys) script.Steps.push_back({kind, key, 0});
    }
  }
  for (std::size_t i = 0; i < script.Steps.size(); ++i) {
    if (script.Steps[i].What == KeyScriptStep::Kind::After &&
        (i + 1 == script.Steps.size() ||
         script.Steps[i + 1].What != KeyScriptStep::Kind::TypeAhead)) {
      return Fail(error, "after:" + std::to_string(script.Steps[i].Polls),
                  "after:N must be followed by a +token");
    }
  }
  return true;
}

void KeyScriptPlayer::Advance(std::deque<std::uint16_t>& buffer) {
  while (holdPolls_ < 0 && next_ < script_.Steps.size()) {
    const KeyScriptStep& step = script_.Steps[next_];
    if (step.What == KeyScriptStep::Kind::Key) return;  // waits for a wait
    ++next_;
    if (step.What == KeyScriptStep::Kind::TypeAhead) {
      buffer.push_back(step.Key);
    } else if (step.Polls > 0) {
      holdPolls_ = step.Polls;
    }
  }
}

void KeyScriptPlayer::Start(std::deque<std::uint16_t>& buffer) { Advance(buffer); }

void KeyScriptPlayer::Poll(std::deque<std::uint16_t>& buffer) {
  if (holdPolls_ < 0) return;
  if (holdPolls_ > 0) {
    --holdPolls_;
    return;
  }
  holdPolls_ = -1;
  Advance(buffer);
}

bool KeyScriptPlayer::Wait(std::deque<std::uint16_t>& buffer) {
  if (script_.Auto) {
    buffer.push_back(PcEnter);
    return true;
  }
  if (holdPolls_ >= 0) {
    holdPolls_ = -1;
    Advance(buffer);
  }
  if (!buffer.empty()) return true;
  if (next_ < script_.Steps.size() && script_.Steps[next_].What == KeyScriptStep::Kind::Key) {
    buffer.push_back(script_.Steps[next_].Key);
    ++next_;
    Advance(buffer);
    return true;
  }
  return false;
}

}  // namespace lumaplot
