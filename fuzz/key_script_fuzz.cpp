// ParseKeyScript on any text, and the script it makes played through the
// keyboard buffer: a refused script says which token, a parsed one delivers
// its keys in order, one per wait.
#include <deque>

#include "fuzz_support.h"
#include "lumaplot/platform/key_script.h"

using namespace lumaplot;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  KeyScript script;
  std::string error;
  if (!ParseKeyScript(text, script, &error)) {
    if (error.rfind("bad key script token: ", 0) != 0)
      fuzz::Finding("a refused script without its message: " + error);
    return 0;
  }
  if (script.Auto) return 0;

  // Waits alone: every Key and TypeAhead step arrives, in order; then the
  // script is used up.
  std::vector<std::uint16_t> expected;
  for (const KeyScriptStep& step : script.Steps) {
    if (step.What != KeyScriptStep::Kind::After) expected.push_back(step.Key);
  }
  KeyScriptPlayer player(script);
  std::deque<std::uint16_t> buffer;
  player.Start(buffer);
  std::vector<std::uint16_t> delivered;
  while (delivered.size() <= expected.size()) {
    if (buffer.empty() && !player.Wait(buffer)) break;
    delivered.push_back(buffer.front());
    buffer.pop_front();
  }
  if (delivered != expected) fuzz::Finding("a parsed script does not deliver its keys in order");
  return 0;
}
