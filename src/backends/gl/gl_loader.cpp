/*
 * Keeps one loader function for the whole process and looks names up through it; before Use is
 * called, Find returns nullptr.
 */
#include "backends/gl/gl_loader.h"

#include <cstring>

#include "backends/gl/gl_api.h"

namespace liftload {

namespace {

GlLoader::ProcAddress& Lookup() {
  static GlLoader::ProcAddress lookup = nullptr;
  return lookup;
}

}  // namespace

void GlLoader::Use(ProcAddress lookup) {
  Lookup() = lookup;
}

void* GlLoader::Find(const char* name) {
  return Lookup() != nullptr ? Lookup()(name) : nullptr;
}

// Asks the current context directly, without the loader, and compares full names, so a mere prefix
// does not match.
bool GlLoader::HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* listed =
        reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (listed != nullptr && std::strcmp(listed, name) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace liftload
