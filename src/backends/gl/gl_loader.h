#pragma once

namespace liftload {

// How the renderer finds the entry points and extensions that are not in every GL: the
// window's backend hands in its own loader (SDL's on the desktop) when it makes the context.
class GlLoader {
 public:
  using ProcAddress = void* (*)(const char* name);

  static void Use(ProcAddress lookup);
  // nullptr where there is no loader or the driver has no such function.
  static void* Find(const char* name);
  // Whether the current context lists the extension.
  static bool HasExtension(const char* name);
};

}  // namespace liftload
