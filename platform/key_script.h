// Key scripts: the keys a run is given instead of a person at the keyboard
// (LUMAPLOT_KEYS, LUMAPLOT_KEYS_FILE or UseKeyScript).
//
// The token language. A script is tokens separated by whitespace:
//
//   Enter Esc Tab Backspace Space     the key of that name
//   Left Right Up Down Home End       (names are matched without regard to
//   PgUp PgDn Ins Del                 letter case)
//   F1 .. F10
//   Alt-A .. Alt-Z, Alt-0 .. Alt-9
//   x                                 a single character types itself ("7",
//                                     "y", "+", "*", "\"" ...)
//   "some text"                       types each character; each one is its
//                                     own key (one per wait). Inside the quotes
//                                     blanks are kept (" ab" begins with a
//                                     blank), \" is a quote and \\ a
//                                     backslash. A lone " with no closing
//                                     quote after it is the quote character.
//   N*token                           the token N times, each a separate key
//                                     (a whole script types at most 1000000)
//                                     (3*Down, 2*"ab", 4*+Esc)
//   +token                            typed ahead, see below (+Esc, +"abc")
//   after:N                           holds the next typed-ahead key back
//                                     until KeyPressed has been polled N more
//                                     times; must be followed by a +token
//   auto                              (the whole script) answers every wait
//                                     with Enter, for ever
//
// When keys arrive. A plain token is delivered when the program next waits for
// a key, that is a ReadKey that finds the keyboard buffer empty; so a flush,
// which reads only while KeyPressed is true, never sees it. A +token enters the
// keyboard buffer as soon as the script reaches it (at the start, or right
// after the key before it was delivered): KeyPressed sees it and a flush
// throws it away. after:N lets N polls of KeyPressed answer "no key" first; a
// wait that comes before the N polls are done types the held key at once.
//
// When an explicit script is used up and the program waits for a key, it
// writes "key script used up" to standard error and ends with status 3. A bad
// token ends the program the same way, with the message "bad key script
// token: <token> (<what a token may be>)", when the script is first needed:
// at graphics start-up or the first keyboard call, before anything is drawn.
// An empty script is used up at the first wait.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace lumaplot {

inline constexpr int KeyScriptEndStatus = 3;

struct KeyScriptStep {
  enum class Kind { Key, TypeAhead, After };
  Kind What = Kind::Key;
  std::uint16_t Key = 0;  // Key, TypeAhead: the key code
  long Polls = 0;         // After: polls to wait
  bool operator==(const KeyScriptStep&) const = default;
};

struct KeyScript {
  bool Auto = false;  // the script "auto"
  std::vector<KeyScriptStep> Steps;
};

// Parses a script. False on a bad token, with *error set to
// "bad key script token: <token>" and, in brackets, what is wrong with it or
// what a token may be.
bool ParseKeyScript(const std::string& text, KeyScript& script, std::string* error);

// Plays a parsed script into a keyboard buffer.
class KeyScriptPlayer {
 public:
  KeyScriptPlayer() = default;
  explicit KeyScriptPlayer(KeyScript script) : script_(std::move(script)) {}

  // Types the typed-ahead keys the script has reached (call once at the start).
  void Start(std::deque<std::uint16_t>& buffer);
  // One poll of KeyPressed: counts down a held key and types it when due.
  void Poll(std::deque<std::uint16_t>& buffer);
  // The program waits with an empty buffer: puts the key that answers the wait
  // into the buffer. False when the script is used up.
  bool Wait(std::deque<std::uint16_t>& buffer);

 private:
  void Advance(std::deque<std::uint16_t>& buffer);

  KeyScript script_;
  std::size_t next_ = 0;  // the step the script has reached
  long holdPolls_ = -1;   // polls left before the held key; -1: none held
};

}  // namespace lumaplot
