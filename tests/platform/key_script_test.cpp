// The key script language: what each kind of token parses to, and the tokens
// that are refused (in a child process: a bad token ends the run with status 3).
#include "lumaplot/platform/key_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/platform/pc_keys.h"
#include "support/case_names.h"
#include "support/child_process.h"

namespace lumaplot {
namespace {

using Kind = KeyScriptStep::Kind;

KeyScriptStep K(std::uint16_t key) { return {Kind::Key, key, 0}; }
KeyScriptStep T(std::uint16_t key) { return {Kind::TypeAhead, key, 0}; }
KeyScriptStep A(long polls) { return {Kind::After, 0, polls}; }

struct ParseCase {
  const char* Script;
  std::vector<KeyScriptStep> Steps;
};

class KeyScriptParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(KeyScriptParse, GivesTheSteps) {
  const ParseCase& c = GetParam();
  KeyScript script;
  std::string error;
  ASSERT_TRUE(ParseKeyScript(c.Script, script, &error)) << error;
  EXPECT_FALSE(script.Auto);
  EXPECT_EQ(script.Steps, c.Steps);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, KeyScriptParse,
    ::testing::Values(
        ParseCase{"", {}}, ParseCase{" \n\t ", {}},
        ParseCase{"Enter Esc Tab Backspace Space", {K(13), K(27), K(9), K(8), K(32)}},
        ParseCase{"Left Right Up Down Home End PgUp PgDn Ins Del",
                  {K(0x4B00), K(0x4D00), K(0x4800), K(0x5000), K(0x4700), K(0x4F00), K(0x4900),
                   K(0x5100), K(0x5200), K(0x5300)}},
        ParseCase{"F1 F2 F9 F10", {K(0x3B00), K(0x3C00), K(0x4300), K(0x4400)}},
        ParseCase{"Alt-A Alt-X Alt-Z alt-q", {K(0x1E00), K(0x2D00), K(0x2C00), K(0x1000)}},
        // Alt with the digit keys of the top row: each its own code.
        ParseCase{"Alt-1 Alt-2 Alt-3 Alt-4 Alt-5 Alt-6 Alt-7 Alt-8 Alt-9 Alt-0",
                  {K(0x7800), K(0x7900), K(0x7A00), K(0x7B00), K(0x7C00), K(0x7D00), K(0x7E00),
                   K(0x7F00), K(0x8000), K(0x8100)}},
        ParseCase{"enter ESC pgdn", {K(13), K(27), K(0x5100)}},
        // Single characters type themselves, the quote and the prefix signs too.
        ParseCase{"y 7 + * \" \\ é", {K('y'), K('7'), K('+'), K('*'), K('"'), K('\\'), K(0x82)}},
        // Quoted text: one key per character, blanks kept, \" and \\ escaped.
        ParseCase{"\"a b\"", {K('a'), K(' '), K('b')}},
        ParseCase{
            "\"say \\\"hi\\\" \\\\\"",
            {K('s'), K('a'), K('y'), K(' '), K('"'), K('h'), K('i'), K('"'), K(' '), K('\\')}},
        ParseCase{"\"\"", {}},
        // A blank right after the opening quote is text too; a lone quote with
        // no closing one is the quote character.
        ParseCase{"\" ab\" Enter", {K(' '), K('a'), K('b'), K(13)}},
        ParseCase{"\" \" 2*\" x\" +\" \"", {K(' '), K(' '), K('x'), K(' '), K('x'), T(' ')}},
        ParseCase{"x \" Enter", {K('x'), K('"'), K(13)}},
        // Repetition: each a separate key.
        ParseCase{"3*Down", {K(0x5000), K(0x5000), K(0x5000)}},
        ParseCase{"2*\"ab\"", {K('a'), K('b'), K('a'), K('b')}}, ParseCase{"2**", {K('*'), K('*')}},
        ParseCase{"1*x", {K('x')}},
        // Typed ahead, and held back.
        ParseCase{"+Esc +\"ab\" ++", {T(27), T('a'), T('b'), T('+')}},
        ParseCase{"2*+F1", {T(0x3B00), T(0x3B00)}},
        ParseCase{"Enter after:5 +Esc Down", {K(13), A(5), T(27), K(0x5000)}},
        ParseCase{"after:0 3*+\"x y\"",
                  {A(0), T('x'), T(' '), T('y'), T('x'), T(' '), T('y'), T('x'), T(' '), T('y')}}),
    testing::NamedBy([](const ParseCase& c) { return testing::SpelledCaseName(c.Script); }));

TEST(KeyScriptParse, AutoIsTheWholeScript) {
  KeyScript script;
  ASSERT_TRUE(ParseKeyScript("  auto\n", script, nullptr));
  EXPECT_TRUE(script.Auto);
  EXPECT_TRUE(script.Steps.empty());
}

struct BadCase {
  const char* Script;
  const char* Message;  // what the error starts with
};

class KeyScriptBadToken : public ::testing::TestWithParam<BadCase> {};

TEST_P(KeyScriptBadToken, IsNamedInTheError) {
  KeyScript script;
  std::string error;
  EXPECT_FALSE(ParseKeyScript(GetParam().Script, script, &error));
  EXPECT_EQ(error.rfind(GetParam().Message, 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, KeyScriptBadToken,
    ::testing::Values(
        BadCase{"Enter Bogus", "bad key script token: Bogus"},
        BadCase{"ab", "bad key script token: ab"}, BadCase{"F11", "bad key script token: F11"},
        BadCase{"F0", "bad key script token: F0"}, BadCase{"Alt-!", "bad key script token: Alt-!"},
        BadCase{"Alt-", "bad key script token: Alt-"},
        BadCase{"0*Enter", "bad key script token: 0*Enter (a repeat count is 1 or more)"},
        BadCase{"3*", "bad key script token: 3*"},
        BadCase{"2*Bogus", "bad key script token: 2*Bogus"},
        BadCase{"+Bogus", "bad key script token: +Bogus"},
        BadCase{"\"abc", "bad key script token: \"abc (the quoted text has no closing quote)"},
        BadCase{"\"ab\"cd", "bad key script token: \"ab\"cd"},
        BadCase{"\"\xFF\"", "bad key script token: \"\xFF\""},
        BadCase{"\"\xE2\x82\xAC\"",
                "bad key script token: \"\xE2\x82\xAC\""},  // the euro sign: not in code page 437
        BadCase{"after:x +a", "bad key script token: after:x"},
        BadCase{"after:5 Enter",
                "bad key script token: after:5 (after:N must be followed by a +token)"},
        BadCase{"+a after:5",
                "bad key script token: after:5 (after:N must be followed by a +token)"},
        BadCase{"3*after:2 +a", "bad key script token: 3*after:2 (after:N cannot be repeated)"},
        BadCase{"Enter auto", "bad key script token: auto (auto must be the whole script)"}),
    testing::NamedBy([](const BadCase& c) { return testing::SpelledCaseName(c.Script); }));

// A token that is no key says what a token may be, as the settings do.
const std::string ValidTokens =
    " (use a key name: Enter, Esc, Tab, Backspace, Space, Left, Right, Up, Down, Home, End, "
    "PgUp, PgDn, Ins, Del, F1..F10, Alt-A..Alt-Z, Alt-0..Alt-9; one character; or \"text\")";

TEST(KeyScriptBadToken, AnUnknownNameIsToldTheValidOnes) {
  for (const char* token : {"Foo", "+Ecs", "3*F11"}) {
    KeyScript script;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(std::string("Enter ") + token, script, &error));
    EXPECT_EQ(error, "bad key script token: " + std::string(token) + ValidTokens);
  }
  // Quoted text is text: what is wrong there is a character, not a name.
  KeyScript script;
  std::string error;
  EXPECT_FALSE(ParseKeyScript("\"\xFF\"", script, &error));
  EXPECT_EQ(error, "bad key script token: \"\xFF\"");
}

TEST(KeyScriptBadToken, UseKeyScriptEndsTheRunWithStatus3) {
  const auto result = testing::RunInChild([] {
    UseKeyScript("Enter 2*Dwon");
    std::puts("went on");
  });
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, KeyScriptEndStatus);
  EXPECT_EQ(result.Stderr, "bad key script token: 2*Dwon" + ValidTokens + "\n");
  EXPECT_EQ(result.Stdout, "");
}

// A script from the environment is read when the library first needs it, never
// before main: here at graphics start-up, which it ends before anything is
// drawn. What the program wrote before stands.
TEST(KeyScriptBadToken, FromTheEnvironmentEndsTheRunWhenGraphicsStart) {
  const auto result = testing::RunInChild([] {
    setenv("LUMAPLOT_KEYS", "Enter Ecs", 1);
    ResetKeyboard();
    std::printf("main ran\n");
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    std::printf("graphics started\n");
  });
  ASSERT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, KeyScriptEndStatus);
  EXPECT_EQ(result.Stderr, "bad key script token: Ecs" + ValidTokens + "\n");
  EXPECT_EQ(result.Stdout, "main ran\n");
}

// Nothing reads a setting before the library needs it: this very test program,
// started with settings that cannot be used and asked only for its list of
// tests (no keyboard, no graphics), lists them and ends normally. A check in a
// static initialiser would end it before main.
TEST(KeyScriptBadToken, AProgramThatNeverNeedsTheSettingIsNotEndedByIt) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  for (const char* setting : {"LUMAPLOT_KEYS=Enter Ecs", "LUMAPLOT_KEYS_FILE=/nonexistent/keys",
                              "LUMAPLOT_ADAPTER=svga"}) {
    SCOPED_TRACE(setting);
    const auto result = testing::RunProgram(self, {"--gtest_list_tests"}, {setting});
    ASSERT_TRUE(result.Exited);
    EXPECT_EQ(result.ExitStatus, 0) << result.Stderr;
    EXPECT_EQ(result.Stderr, "");
    EXPECT_NE(result.Stdout.find("AProgramThatNeverNeedsTheSettingIsNotEndedByIt"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace lumaplot
