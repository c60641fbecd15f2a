// Key scripts the fuzzer showed to be costly: a short script repeating tokens
// a million times each once asked for gigabytes of keys (100 such tokens,
// 1 KB of text, took 2 GB and 3 seconds). A whole script types at most as many
// keys as one token may repeat.
#include <gtest/gtest.h>

#include <string>

#include "lumaplot/platform/key_script.h"

namespace lumaplot {
namespace {

TEST(KeyScriptRegression, AScriptTypesAtMostAMillionKeys) {
  struct Case {
    std::string Script;
    bool Parses;
    std::size_t Keys;
  };
  const Case cases[] = {
      {"1000000*x", true, 1000000},     {"999999*x Enter", true, 1000000},
      {"500000*\"ab\"", true, 1000000}, {"1000000*x Enter", false, 0},
      {"2*x 999999*+Esc", false, 0},    {"500001*\"ab\"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Script);
    KeyScript script;
    std::string error;
    EXPECT_EQ(ParseKeyScript(c.Script, script, &error), c.Parses) << error;
    if (c.Parses) {
      EXPECT_EQ(script.Steps.size(), c.Keys);
    } else {
      EXPECT_NE(error.find("bad key script token: "), std::string::npos) << error;
      EXPECT_NE(error.find("more than 1000000 keys"), std::string::npos) << error;
    }
  }
  std::string many;
  for (int i = 0; i < 100; ++i) many += "1000000*x ";
  KeyScript script;
  std::string error;
  EXPECT_FALSE(ParseKeyScript(many, script, &error));
  EXPECT_EQ(error,
            "bad key script token: 1000000*x (the script would type more than 1000000 keys)");
}

}  // namespace
}  // namespace lumaplot
