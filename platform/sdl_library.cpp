#include "lumaplot/platform/sdl_library.h"

#include <dlfcn.h>
#include <sys/auxv.h>

namespace lumaplot::display {
namespace {

// The library's run-time name (its soname), as the dynamic loader finds it.
constexpr const char* SdlName = "libSDL2-2.0.so.0";

struct LoadResult {
  SdlLibrary Library;
  std::string Problem;  // empty when loaded
};

template <typename Function>
bool Resolve(void* handle, const char* name, Function& pointer, std::string& problem) {
  pointer = reinterpret_cast<Function>(dlsym(handle, name));
  if (pointer != nullptr) return true;
  problem = std::string(SdlName) + " has no " + name + " (SDL 2.0.12 or later is needed)";
  return false;
}

LoadResult Load() {
  LoadResult result;
  // A program linked fully static has no dynamic loader (the kernel names
  // none): a library loaded into it would bring a second C library along.
  if (getauxval(AT_BASE) == 0) {
    result.Problem = "the program is linked statically";
    return result;
  }
  // Kept for the life of the process: SDL's own threads and handlers may
  // outlive any window.
  void* handle = dlopen(SdlName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = dlerror();
    result.Problem = error != nullptr ? error : SdlName;
    return result;
  }
  SdlLibrary& sdl = result.Library;
  bool ok = true;
#define LUMAPLOT_SDL_RESOLVE(name) ok = ok && Resolve(handle, #name, sdl.name, result.Problem);
  LUMAPLOT_SDL_FUNCTIONS(LUMAPLOT_SDL_RESOLVE)
#undef LUMAPLOT_SDL_RESOLVE
  ok = ok && Resolve(handle, "SDL_GetWindowWMInfo", sdl.SDL_GetWindowWMInfo, result.Problem);
  if (!ok) dlclose(handle);
  return result;
}

}  // namespace

const SdlLibrary* LoadSdl(std::string* why) {
  static const LoadResult Loaded = Load();
  if (Loaded.Problem.empty()) return &Loaded.Library;
  if (why != nullptr) *why = "SDL2 cannot be loaded: " + Loaded.Problem;
  return nullptr;
}

}  // namespace lumaplot::display
