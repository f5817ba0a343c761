#include "backends/gl/sub_buffer_presenter.h"

#include "backends/gl/gl_loader.h"

#include <string>

namespace liftload {

namespace {

// X11 setups with more than one screen of one display are rare; the extensions are the
// driver's, the same on each.
constexpr int FIRST_SCREEN = 0;

template <typename Function>
Function Lookup(const char* name) {
  return reinterpret_cast<Function>(GlLoader::Find(name));
}

bool HasExtension(const char* list, const std::string& name) {
  if (list == nullptr) {
    return false;
  }
  const std::string all = std::string(" ") + list + " ";
  return all.find(" " + name + " ") != std::string::npos;
}

}  // namespace

std::unique_ptr<SubBufferPresenter> SubBufferPresenter::Create(bool x11Window) {
  if (!x11Window) {
    return nullptr;
  }
  // The GLX calls come through the window's loader, so that the game links no X11 library itself.
  using GetDisplay = Display* (*)();
  using GetDrawable = Drawable (*)();
  using QueryExtensions = const char* (*)(Display*, int);
  auto currentDisplay = Lookup<GetDisplay>("glXGetCurrentDisplay");
  auto currentDrawable = Lookup<GetDrawable>("glXGetCurrentDrawable");
  auto extensions = Lookup<QueryExtensions>("glXQueryExtensionsString");
  auto copy = Lookup<CopySubBuffer>("glXCopySubBufferMESA");
  if (currentDisplay == nullptr || currentDrawable == nullptr || extensions == nullptr ||
      copy == nullptr) {
    return nullptr;
  }
  // SDL may drive an X11 window through EGL instead; then there is no current GLX drawable.
  Display* display = currentDisplay();
  Drawable drawable = display != nullptr ? currentDrawable() : 0;
  if (display == nullptr || drawable == 0) {
    return nullptr;
  }
  // A name looked up is no promise that the driver has it: the extension list tells.
  if (!HasExtension(extensions(display, FIRST_SCREEN), "GLX_MESA_copy_sub_buffer")) {
    return nullptr;
  }
  return std::unique_ptr<SubBufferPresenter>(new SubBufferPresenter(copy, display, drawable));
}

void SubBufferPresenter::Show(const std::vector<FrameDamage::Rect>& rects) const {
  if (rects.empty()) {
    return;
  }
  // One copy of the box around them all: each copy waits for the display, and the rectangles
  // of a busy frame are many and close together.
  glm::ivec2 low{rects.front().x, rects.front().y};
  glm::ivec2 high = low;
  for (const FrameDamage::Rect& rect : rects) {
    low = glm::min(low, glm::ivec2(rect.x, rect.y));
    high = glm::max(high, glm::ivec2(rect.x + rect.z, rect.y + rect.w));
  }
  copy_(display_, drawable_, low.x, low.y, high.x - low.x, high.y - low.y);
}

}  // namespace liftload
