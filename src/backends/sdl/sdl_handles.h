#pragma once

#include <SDL2/SDL.h>
#if __has_include(<SDL2/SDL_mixer.h>)
#include <SDL2/SDL_mixer.h>
#define LIFTLOAD_SDL_MIXER 1
#endif
#include <SDL2/SDL_ttf.h>

#include <memory>

namespace liftload {

// Frees SDL, SDL_ttf and SDL_mixer objects with their own calls, for std::unique_ptr.
struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
#ifdef LIFTLOAD_SDL_MIXER
  void operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
  }
#endif
};

using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using TtfFontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;
#ifdef LIFTLOAD_SDL_MIXER
using MixChunkPtr = std::unique_ptr<Mix_Chunk, SdlDeleter>;
#endif

// SDL_GLContext is a plain pointer type; this owns one.
struct GlContextDeleter {
  void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};
using GlContextPtr = std::unique_ptr<void, GlContextDeleter>;

}  // namespace liftload
