// The keyboard: when script keys arrive (waits, typed ahead, held back),
// extended keys as two reads, the key sources from the environment, the
// terminal's escape sequences, and a real terminal (a pseudo-terminal) in raw
// mode.
#include "lumaplot/platform/keyboard.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "lumaplot/platform/key_script.h"
#include "lumaplot/platform/pc_keys.h"
#include "lumaplot/platform/terminal_keys.h"
#include "platform/pty_run.h"
#include "support/case_names.h"
#include "support/child_process.h"

namespace lumaplot {
namespace {

// Reads one key as the library's GetKey does: 0 then the scan code is scan * 256.
std::uint16_t ReadKeyCode() {
  // A plain key takes one ReadKey call. A zero byte means an extended key whose scan code is the
  // next read, so Down arrives as 0 then 0x50 and becomes 0x5000. Call this on a key boundary:
  // called between the two halves it would take 0x50 for the letter 'P'.
  const std::uint8_t c = ReadKey();
  return c != 0 ? c : static_cast<std::uint16_t>(ReadKey() << 8);
}

// Throws away what KeyPressed sees, as the interactive waits do first.
int Flush() {
  int thrown = 0;
  // KeyPressed is asked before each read, so this does not wait for a key. Reading through
  // ReadKeyCode takes both halves of an extended key in one turn; with a bare ReadKey, its scan
  // code would be seen as pressed again and counted twice.
  while (KeyPressed()) {
    ReadKeyCode();
    ++thrown;
  }
  return thrown;
}

// [SECTION] Script delivery

TEST(ScriptDelivery, PlainKeysComeOnlyAtWaits) {
  UseKeyScript("a Down b");
  // The script still holds three keys here, yet a poll reports none: a plain script key shows
  // itself to a wait, not to KeyPressed. That is why a flush before a prompt does not eat the
  // answer meant for it.
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(Flush(), 0);
  EXPECT_EQ(ReadKeyCode(), 'a');
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(ReadKeyCode(), PcDown);
  EXPECT_EQ(Flush(), 0);
  EXPECT_EQ(ReadKeyCode(), 'b');
}

TEST(ScriptDelivery, TypedAheadKeysAreSeenAndFlushed) {
  UseKeyScript("+x +Esc z");
  EXPECT_TRUE(KeyPressed());
  // The flush takes x and Esc, both marked with +, and stops at z, which is plain and so invisible
  // to polls. A count of 3 would mean that z was lost to the flush.
  EXPECT_EQ(Flush(), 2);
  EXPECT_EQ(ReadKeyCode(), 'z');
}

TEST(ScriptDelivery, TypedAheadKeyAfterAPlainOneIsTypedWhenThatIsDelivered) {
  UseKeyScript("a +b c");
  EXPECT_FALSE(KeyPressed());
  // Delivering a is what types b. Before this read the poll is false, because the + key stands
  // behind a plain key that has not been taken yet.
  EXPECT_EQ(ReadKeyCode(), 'a');
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKeyCode(), 'b');
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(ReadKeyCode(), 'c');
}

TEST(ScriptDelivery, AfterHoldsTheKeyForThatManyPolls) {
  UseKeyScript("after:3 +Esc +q w");
  // The count goes down with each KeyPressed call, so the number of polls here matters: three
  // answer false and the fourth sees Esc. One more poll added before the loop would make its last
  // turn fail.
  for (int poll = 1; poll <= 3; ++poll) EXPECT_FALSE(KeyPressed()) << "poll " << poll;
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKeyCode(), PcEsc);
  EXPECT_EQ(ReadKeyCode(), 'q');  // typed right after the held key
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(ReadKeyCode(), 'w');
}

TEST(ScriptDelivery, AfterZeroCostsNoPoll) {
  // The first after:0 stands at the start of the script and the second behind a plain key, so both
  // places where a hold can begin are tried. A hold of zero behaves like a bare + key in each.
  UseKeyScript("after:0 +Esc a after:0 +q");
  EXPECT_TRUE(KeyPressed());  // the very first poll sees it
  EXPECT_EQ(ReadKeyCode(), PcEsc);
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(ReadKeyCode(), 'a');
  EXPECT_TRUE(KeyPressed());  // typed as soon as a was delivered
  EXPECT_EQ(ReadKeyCode(), 'q');
}

TEST(ScriptDelivery, AWaitBeforeThePollsAreDoneTakesTheHeldKey) {
  UseKeyScript("after:1000 +Esc Enter");
  EXPECT_FALSE(KeyPressed());
  // One poll of the 1000 has been spent. The wait does not sit out the other 999 but takes Esc at
  // once, so a program that stops polling and starts waiting cannot hang on a held key.
  EXPECT_EQ(ReadKeyCode(), PcEsc);
  EXPECT_EQ(ReadKeyCode(), PcEnter);
}

TEST(ScriptDelivery, ExtendedKeysReadAsZeroThenTheScanCode) {
  UseKeyScript("Down Alt-X F1 Del");
  // The bytes come in pairs, a zero then the scan code: Down 0x50, Alt-X 0x2D, F1 0x3B, Del 0x53.
  // The loop uses ReadKey rather than ReadKeyCode because joining the halves would hide their
  // order.
  const std::vector<std::uint8_t> expected = {0, 0x50, 0, 0x2D, 0, 0x3B, 0, 0x53};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ReadKey(), expected[i]) << "byte " << i;
    // The scan code waits as a key of its own.
    if (i % 2 == 0) {
      // These are plain script keys, which polls otherwise do not see. Once the zero has been read
      // the second half must show, or a program that polls before each read would leave it behind.
      EXPECT_TRUE(KeyPressed());
    }
  }
}

TEST(ScriptDelivery, AutoAnswersEveryWaitWithEnter) {
  UseKeyScript("auto");
  for (int wait = 0; wait < 1000; ++wait) ASSERT_EQ(ReadKey(), PcEnter);
  // The endless supply of Enter stays hidden from polls. If KeyPressed saw it, a loop such as
  // Flush would not end.
  EXPECT_FALSE(KeyPressed());
}

TEST(ScriptDelivery, PushedKeysComeBeforeTheScriptsNext) {
  UseKeyScript("a");
  // PushKey takes a whole 16-bit code, so one call stores an extended key that is later read as
  // two bytes. Pushed keys are also visible to KeyPressed, unlike the plain a still in the script.
  PushKey(PcLeft);
  PushKey('k');
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKeyCode(), PcLeft);
  EXPECT_EQ(ReadKeyCode(), 'k');
  EXPECT_EQ(ReadKeyCode(), 'a');
}

TEST(KeyboardBuffer, KeepsAtMostItsCapacityInTheOrderTyped) {
  // An empty script adds no keys of its own, so whatever is read below was pushed here.
  UseKeyScript("");
  const int pushed = static_cast<int>(KeyBufferCapacity) + 44;
  // The values run 1 to 255 and start again at 1, leaving out 0, which would read as the first
  // half of an extended key. With 44 keys too many, a buffer that dropped the oldest would give 45
  // first instead of 1.
  for (int i = 0; i < pushed; ++i) PushKey(static_cast<std::uint16_t>(1 + i % 255));
  for (std::size_t i = 0; i < KeyBufferCapacity; ++i) {
    ASSERT_TRUE(KeyPressed()) << "key " << i;
    ASSERT_EQ(ReadKeyCode(), 1 + i % 255) << "key " << i;
  }
  EXPECT_FALSE(KeyPressed());  // the keys beyond were dropped
  // Room again once keys are read.
  PushKey('z');
  EXPECT_EQ(Flush(), 1);
}

struct UsedUpCase {
  const char* Name;
  std::function<void()> Setup;
  // How many keys the child reads by waiting before it flushes. Keys typed ahead are left out of
  // the count, as the flush takes those.
  int KeysBeforeTheEnd;
};

class ScriptUsedUp : public ::testing::TestWithParam<UsedUpCase> {};

TEST_P(ScriptUsedUp, EndsTheRunWithStatus3AtTheNextWait) {
  const UsedUpCase& c = GetParam();
  // The wait under test ends the whole process, so it runs in a child and the parent judges the
  // exit status and the captured output.
  const auto result = testing::RunInChild([&] {
    c.Setup();
    for (int i = 0; i < c.KeysBeforeTheEnd; ++i) std::printf("%d ", ReadKeyCode());
    // With the script at its end a poll still just answers false; it is the ReadKey below that
    // ends the run. For "+a +b" this flush is what uses the script up.
    std::printf("flushed %d ", Flush());
    ReadKey();
    std::puts("went on");
  });
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 3);
  EXPECT_EQ(result.Stderr, "key script used up\n");
  EXPECT_EQ(result.Stdout.find("went on"), std::string::npos);
}

// The third case sets LUMAPLOT_KEYS to an empty string, which counts as a script with no keys
// rather than as no script. It therefore ends with the "used up" message, not with the "no key to
// read" one. ResetKeyboard is needed there for the new setting to be looked at.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptUsedUp,
                         ::testing::Values(UsedUpCase{"Explicit", [] { UseKeyScript("a b"); }, 2},
                                           UsedUpCase{"TypedAheadOnly",
                                                      [] { UseKeyScript("+a +b"); }, 0},
                                           UsedUpCase{"EmptyEnvironmentScript",
                                                      [] {
                                                        setenv("LUMAPLOT_KEYS", "", 1);
                                                        ResetKeyboard();
                                                      },
                                                      0}),
                         testing::NamedBy([](const auto& c) { return c.Name; }));

// [SECTION] Key sources from the environment

class KeySources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's directory.
    // Both variables are removed here because a LUMAPLOT_KEYS left from an earlier test or the
    // shell would win over the file a test sets.
    dir_ = std::filesystem::temp_directory_path() / ("lumaplot_keys_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    unsetenv("LUMAPLOT_KEYS");
    unsetenv("LUMAPLOT_KEYS_FILE");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string WriteFile(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before its path is handed back.
    std::ofstream(path) << text;
    return path.string();
  }

  std::filesystem::path dir_;
};

TEST_F(KeySources, KeysFileIsAScript) {
  // Line ends separate keys, 2*Up gives Up twice, and quoted text is typed letter by letter, so
  // the fourth key is a. The temporary path string may go after this call, since setenv copies its
  // value.
  setenv("LUMAPLOT_KEYS_FILE", WriteFile("keys.txt", "x\n2*Up\n\"a b\"\n").c_str(), 1);
  ResetKeyboard();
  EXPECT_EQ(ReadKeyCode(), 'x');
  EXPECT_EQ(ReadKeyCode(), PcUp);
  EXPECT_EQ(ReadKeyCode(), PcUp);
  EXPECT_EQ(ReadKeyCode(), 'a');
}

TEST_F(KeySources, KeysWinOverKeysFile) {
  setenv("LUMAPLOT_KEYS_FILE", WriteFile("keys.txt", "x").c_str(), 1);
  setenv("LUMAPLOT_KEYS", "y", 1);
  ResetKeyboard();
  EXPECT_EQ(ReadKeyCode(), 'y');
}

TEST_F(KeySources, UnreadableKeysFileEndsTheRunNamingTheSetting) {
  const std::string missing = (dir_ / "none.txt").string();
  const auto result = testing::RunInChild([&] {
    setenv("LUMAPLOT_KEYS_FILE", missing.c_str(), 1);
    ResetKeyboard();
    // No wait is needed to meet the bad file: the run has ended by this first poll at the latest.
    KeyPressed();
  });
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 3);
  EXPECT_EQ(result.Stderr, "LUMAPLOT_KEYS_FILE: cannot read the key script \"" + missing +
                               "\": No such file or directory\n");
}

TEST_F(KeySources, WithoutScriptOrTerminalAWaitEndsTheRun) {
  const auto result = testing::RunInChild(
      [] {
        ResetKeyboard();
        std::printf("pressed %d\n", KeyPressed() ? 1 : 0);
        // Flushing here puts the line out before the wait ends the process, so the check of Stdout
        // does not depend on how the run ends.
        std::fflush(stdout);
        ReadKey();
        std::puts("went on");
      },
      "typed into a pipe\n");
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 3);
  // The pipe holds text, yet the poll gave 0: input that is not a terminal is not taken for keys.
  // The exact match also shows that "went on" was not printed.
  EXPECT_EQ(result.Stdout, "pressed 0\n");
  EXPECT_NE(result.Stderr.find("no key to read"), std::string::npos) << result.Stderr;
  EXPECT_NE(result.Stderr.find("LUMAPLOT_KEYS"), std::string::npos) << result.Stderr;
}

// [SECTION] Terminal escape sequences

struct TerminalCase {
  const char* Bytes;
  std::vector<std::uint16_t> Keys;
};

class TerminalDecoding : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalDecoding, GivesPcKeyCodes) {
  std::vector<std::uint16_t> keys;
  const std::string bytes = GetParam().Bytes;
  // The true says that no more bytes will come, so a lone Esc has to be decided now. The result is
  // the number of bytes used up and must be all of them, those of dropped sequences included.
  EXPECT_EQ(DecodeTerminalKeys(bytes, true, keys), bytes.size());
  EXPECT_EQ(keys, GetParam().Keys);
}

// The numbered function keys have a gap: 15~ is 0x3F00 and 17~ is the next code, 0x4000. One
// literal is split after \x1b because a hex escape would otherwise take the digit 1 as part of
// itself.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TerminalDecoding,
    ::testing::Values(
        TerminalCase{"a Z~", {'a', ' ', 'Z', '~'}},
        TerminalCase{"\r\n\t\x7f\x08", {PcEnter, PcEnter, PcTab, PcBackspace, PcBackspace}},
        TerminalCase{"\x1b[A\x1b[B\x1b[C\x1b[D", {PcUp, PcDown, PcRight, PcLeft}},
        TerminalCase{"\x1bOA\x1bOD", {PcUp, PcLeft}},
        TerminalCase{"\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
                     {PcHome, PcEnd, PcHome, PcEnd, PcHome, PcEnd, PcHome, PcEnd}},
        TerminalCase{"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {PcIns, PcDel, PcPgUp, PcPgDn}},
        TerminalCase{"\x1bOP\x1bOQ\x1bOR\x1bOS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
        TerminalCase{"\x1b[11~\x1b[15~\x1b[17~\x1b[21~", {0x3B00, 0x3F00, 0x4000, 0x4400}},
        TerminalCase{"\x1b[[A\x1b[[E", {0x3B00, 0x3F00}},
        TerminalCase{"\x1b[1;5A\x1b[3;2~", {PcUp, PcDel}},  // modifiers ignored
        TerminalCase{"\x1bx\x1bX", {0x2D00, 0x2D00}},       // Esc + letter is Alt
        TerminalCase{"\x1b", {PcEsc}}, TerminalCase{"\x1b\x1b", {PcEsc, PcEsc}},
        TerminalCase{"\x1b"
                     "1",
                     {PcEsc, '1'}},
        TerminalCase{"\x1b[99~\x1b[Zq", {'q'}},  // unknown sequences dropped
        TerminalCase{"\xc3\xa9\xe2\x96\x91\xe2\x82\xac", {0x82, 0xB0}}),
    testing::NamedBy([](const TerminalCase& c) {
      // The bytes hold control characters, which a test name may not contain, so they are spelled
      // out.
      return testing::SpelledCaseName(c.Bytes);
    }));  // é, light shade; no euro

TEST(TerminalDecoding, ASequenceCutOffWaitsForItsRest) {
  std::vector<std::uint16_t> keys;
  // With false, more bytes may follow. Only a is used up, giving 1, and the caller must keep the
  // two bytes left over and offer them again with what comes next.
  EXPECT_EQ(DecodeTerminalKeys("a\x1b[", false, keys), 1u);
  EXPECT_EQ(keys, std::vector<std::uint16_t>{'a'});
  keys.clear();
  EXPECT_EQ(DecodeTerminalKeys("\x1b", false, keys), 0u);
  // 0xC3 opens a two-byte UTF-8 character, as in 0xC3 0xA9 for é, so it is kept back just like an
  // unfinished escape sequence.
  EXPECT_EQ(DecodeTerminalKeys("\xc3", false, keys), 0u);
  EXPECT_TRUE(keys.empty());
}

// [SECTION] A real terminal

TEST(TerminalKeys, RawKeysWithSequencesAndEchoRestoredAtTheEnd) {
  const testing::TerminalRun run = testing::RunOnTerminal(
      [] {
        // Registered before raw mode starts, so it runs after the keyboard's
        // own handler at exit.
        std::atexit([] {
          termios t{};
          tcgetattr(STDIN_FILENO, &t);
          std::printf("echo at exit %d\n", (t.c_lflag & ECHO) != 0 ? 1 : 0);
        });
        ResetKeyboard();
        KeyPressed();  // the first look at the terminal turns raw mode on
        // RunOnTerminal types nothing until it sees this word, so it must come after raw mode is
        // on. Earlier, the terminal would echo the q itself, and the check for a missing q relies
        // on nothing printed here having that letter.
        std::printf("ready\n");
        std::fflush(stdout);
        std::string seen;
        for (int i = 0; i < 5; ++i) seen += std::to_string(ReadKeyCode()) + " ";
        std::printf("keys %s\n", seen.c_str());
        // Leaving through exit runs the handlers registered with atexit. Returning would reach the
        // _exit(99) in RunOnTerminal, which skips them, and the echo line would not be printed.
        std::exit(0);
      },
      "q\x1b[Ab\r\x1b");
  EXPECT_EQ(run.ExitStatus, 0);
  // 'q', Up, 'b', Enter, and the lone Esc taken as Esc after a moment.
  EXPECT_NE(run.Output.find("keys 113 18432 98 13 27 "), std::string::npos) << run.Output;
  // Nothing typed was echoed (raw mode), and echo is back for the shell.
  EXPECT_EQ(run.Output.find("q"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("echo at exit 1"), std::string::npos) << run.Output;
}

}  // namespace
}  // namespace lumaplot
