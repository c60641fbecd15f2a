// Private to the window: SDL2, loaded (dlopen) the first time a window is
// wanted, so that a headless program maps none of it and a host need not link
// it. The SDL headers give the types; only the function pointers below, found
// in the loaded library, are ever called.
#pragma once

#include <SDL.h>

#include <string>

struct SDL_SysWMinfo;  // SDL_syswm.h, which brings X11's headers, is left to window_x11.cpp

namespace lumaplot::display {

// Every SDL function the window calls.
#define LUMAPLOT_SDL_FUNCTIONS(X) \
  X(SDL_CreateRenderer)           \
  X(SDL_CreateTexture)            \
  X(SDL_CreateWindow)             \
  X(SDL_DestroyRenderer)          \
  X(SDL_DestroyTexture)           \
  X(SDL_DestroyWindow)            \
  X(SDL_EventState)               \
  X(SDL_GetCurrentVideoDriver)    \
  X(SDL_GetDisplayUsableBounds)   \
  X(SDL_GetError)                 \
  X(SDL_GetModState)              \
  X(SDL_GetRendererOutputSize)    \
  X(SDL_GetWindowDisplayIndex)    \
  X(SDL_GetWindowDisplayMode)     \
  X(SDL_InitSubSystem)            \
  X(SDL_LockTexture)              \
  X(SDL_PollEvent)                \
  X(SDL_QuitSubSystem)            \
  X(SDL_RenderClear)              \
  X(SDL_RenderCopy)               \
  X(SDL_RenderPresent)            \
  X(SDL_SetHint)                  \
  X(SDL_SetRenderDrawColor)       \
  X(SDL_SetTextureScaleMode)      \
  X(SDL_UnlockTexture)            \
  X(SDL_WaitEventTimeout)

struct SdlLibrary {
#define LUMAPLOT_SDL_POINTER(name) decltype(&::name) name = nullptr;
  LUMAPLOT_SDL_FUNCTIONS(LUMAPLOT_SDL_POINTER)
#undef LUMAPLOT_SDL_POINTER
  SDL_bool (*SDL_GetWindowWMInfo)(SDL_Window*, SDL_SysWMinfo*) = nullptr;
};

// The loaded library; nullptr with *why set ("SDL2 cannot be loaded: ...")
// when it is missing or lacks a function. Loaded once: later calls give the
// same answer without trying again.
const SdlLibrary* LoadSdl(std::string* why);

}  // namespace lumaplot::display
