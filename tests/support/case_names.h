// Readable names for the cases of parameterised suites: every suite gives
// INSTANTIATE_TEST_SUITE_P a name generator, so that a case reads
// "Tokens/KeyScriptBadToken.IsNamedInTheError/Alt_1", not as the bytes of its
// parameter.
#pragma once

#include <iterator>
#include <string>
#include <string_view>

namespace lumaplot::testing {

// A test name from a text that says what the case is: letters and digits
// kept, every other run of characters one '_', none at either end; "empty"
// for an empty text, "blank" for one with no letter or digit.
inline std::string CaseName(std::string_view text) {
  std::string name;
  bool gap = false;
  for (const char c : text) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!keep) {
      gap = !name.empty();
      continue;
    }
    if (gap) name += '_';
    gap = false;
    name += c;
  }
  if (name.empty()) return text.empty() ? "empty" : "blank";
  return name;
}

// CaseName of a text whose signs matter (key scripts, terminal bytes): every
// sign but the blank, '-' and ':' spelled as a word, Esc and every other
// control or non-ASCII byte by name or in hex ("2*+F1" is 2_times_plus_F1,
// "Alt-!" is Alt_bang, "\x1b[A" is Esc_lbracket_A, "\xC3" is xC3).
inline std::string SpelledCaseName(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  static constexpr std::string_view Signs = "!\"#$%&'()*+,./;<=>?@[\\]^_`{|}~";
  static constexpr const char* Words[] = {
      "bang",       "quote",    "hash",      "dollar",    "percent",  "amp",
      "apostrophe", "lparen",   "rparen",    "times",     "plus",     "comma",
      "dot",        "slash",    "semicolon", "lt",        "eq",       "gt",
      "question",   "at",       "lbracket",  "backslash", "rbracket", "caret",
      "underscore", "backtick", "lbrace",    "bar",       "rbrace",   "tilde"};
  static_assert(std::size(Words) == Signs.size());
  std::string spelled;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const std::size_t sign = Signs.find(c);
    if (c == '\x1b') {
      spelled += " Esc ";
    } else if (sign != std::string_view::npos) {
      spelled += std::string(" ") + Words[sign] + " ";
    } else if (byte < 0x20 || byte >= 0x7F) {
      spelled += std::string(" x") + Hex[byte >> 4] + Hex[byte & 15] + " ";
    } else {
      spelled += c;
    }
  }
  return CaseName(spelled);
}

// The name generator of a suite whose parameter `describe` turns into a text:
//   INSTANTIATE_TEST_SUITE_P(Tokens, KeyScriptParse, ::testing::ValuesIn(Cases),
//                            NamedBy([](const ParseCase& c) { return c.Script; }));
template <typename Describe>
auto NamedBy(Describe describe) {
  return [describe](const auto& param) { return CaseName(describe(param.param)); };
}

}  // namespace lumaplot::testing
