/*
 * Turns a program end into an exception, prepares the environment for runs without a real screen,
 * and keeps the scratch files. ScratchPath only makes a name and remembers it for deletion at
 * normal exit; WriteScratch then fills it, as often as a target likes. Failures in set-up or
 * writing go through Finding, which aborts.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include "lumaplot/platform/keyboard.h"

// The wrapped lumaplot::EndProgram(int): its mangled name, as the linker sees it.
extern "C" [[noreturn]] void __wrap__ZN8lumaplot10EndProgramEi(int status) {
  throw lumaplot::fuzz::ProgramEnded{status};
}

namespace lumaplot::fuzz {

void StartHeadless() {
  ::setenv("LUMAPLOT_DISPLAY", "headless", 1);
  ::setenv("LUMAPLOT_ADAPTER", "ega", 0);
  ::unsetenv("LUMAPLOT_SNAPSHOTS");
  UseKeyScript("auto");
  if (std::freopen("/dev/null", "w", stdout) == nullptr) Finding("cannot silence standard output");
}

namespace {

std::vector<std::string> ScratchFiles;

void RemoveScratchFiles() {
  for (const std::string& path : ScratchFiles) std::remove(path.c_str());
}

}  // namespace

std::string ScratchPath(const std::string& what) {
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") +
                     "/lumaplot-fuzz-" + std::to_string(::getpid()) + "-" + what;
  // Registered once, while the list is still empty. abort does not run atexit handlers, so scratch
  // files stay after a finding.
  if (ScratchFiles.empty()) std::atexit(RemoveScratchFiles);
  ScratchFiles.push_back(path);
  return path;
}

void WriteScratch(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // fclose is checked too, since buffered bytes may fail only when flushed.
  if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
    Finding("cannot write the scratch file " + path);
  }
}

void Finding(const std::string& message) {
  std::fprintf(stderr, "FINDING: %s\n", message.c_str());
  std::abort();
}

}  // namespace lumaplot::fuzz
