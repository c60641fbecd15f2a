// display_probe: the display the environment gives a program, and what the
// program loaded to get it. It notes the shared objects mapped when main
// starts, opens graphics mode, waits for one key (a key script gives it) and
// prints
//   display window | display headless     or    graphics error <n>
//   linked <path>     for each shared object mapped when main started
//   loaded <path>     for each one mapped since
// Exit status 0, or 2 when graphics mode cannot start.
#include <lumaplot.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "lumaplot/platform/display.h"

namespace {

std::set<std::string> MappedObjects() {
  std::set<std::string> objects;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t path = line.find('/');
    if (path != std::string::npos && line.find(".so", path) != std::string::npos) {
      objects.insert(line.substr(path));
    }
  }
  return objects;
}

}  // namespace

// A window run keeps blocks of the system's window libraries to the end; in a
// sanitizer build they are not this program's leaks to report.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main() {
  using namespace lumaplot;
  const std::set<std::string> atStart = MappedObjects();
  int driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  if (GraphResult() != GrOk) {
    std::printf("graphics error %d\n", GraphResult());
    return 2;
  }
  std::printf("display %s\n", CurrentDisplayKind() == DisplayKind::Window ? "window" : "headless");
  ReadKey();
  for (const std::string& object : atStart) std::printf("linked %s\n", object.c_str());
  for (const std::string& object : MappedObjects()) {
    if (atStart.count(object) == 0) std::printf("loaded %s\n", object.c_str());
  }
  CloseGraph();
  return 0;
}
