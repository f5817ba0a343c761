#include "backends/gl/ui_damage.h"

namespace liftload {

namespace {

bool HasArea(glm::vec2 low, glm::vec2 high) {
  return low.x < high.x && low.y < high.y;
}

}  // namespace

void UiDamage::BeginFrame(glm::ivec2 screen) {
  screen_ = screen;
  begun_ = true;
  changes_.BeginFrame();
  opaque_.clear();
}

void UiDamage::MarkQuad(std::uint64_t hash, glm::vec2 low, glm::vec2 high) {
  changes_.Mark(hash, WindowRect(low, high));
}

// Every pixel whose centre lies within low..high (top-left origin), in window pixels from the
// bottom left.
FrameDamage::Rect UiDamage::WindowRect(glm::vec2 low, glm::vec2 high) const {
  // Far outside the window the floats would not fit an int; the window is all that matters.
  glm::vec2 limit = glm::vec2(screen_) + 1.0f;
  glm::ivec2 from{glm::clamp(glm::floor(low), glm::vec2(-1.0f), limit)};
  glm::ivec2 to{glm::clamp(glm::ceil(high), glm::vec2(-1.0f), limit)};
  return {from.x, screen_.y - to.y, to.x - from.x, to.y - from.y};
}

// The whole pixels the box writes (their centres inside it), from the bottom left: what the
// scene draws under them never shows.
void UiDamage::MarkOpaque(glm::vec2 low, glm::vec2 high) {
  glm::ivec2 from{glm::ceil(glm::max(low, glm::vec2(0.0f)))};
  glm::ivec2 to{glm::floor(glm::min(high, glm::vec2(screen_)))};
  if (from.x < to.x && from.y < to.y) {
    opaque_.push_back({from.x, screen_.y - to.y, to.x - from.x, to.y - from.y});
  }
}

void UiDamage::EndFrame(FrameDamage& damage) {
  if (begun_) {
    changes_.EndFrame(damage);
    begun_ = false;
  }
  damage.HideScene(opaque_);
}

void UiDamage::ClipTo(const std::vector<FrameDamage::Rect>& rects) {
  // The rectangles in the quads' own coordinates, pixels from the top left.
  areas_.clear();
  for (const FrameDamage::Rect& rect : rects) {
    areas_.push_back(
        {{static_cast<float>(rect.x), static_cast<float>(screen_.y - rect.y - rect.w)},
         {static_cast<float>(rect.x + rect.z), static_cast<float>(screen_.y - rect.y)}});
  }
}

void UiDamage::ClipQuad(const UiVertex* quad, std::vector<UiVertex>& out) const {
  const UiVertex& a = quad[0];
  const UiVertex& b = quad[1];
  const UiVertex& c = quad[2];
  const UiVertex& d = quad[5];
  for (const Area& area : areas_) {
    glm::vec2 low = glm::max(a.position, area.low);
    glm::vec2 high = glm::min(c.position, area.high);
    if (!HasArea(low, high)) {
      continue;
    }
    if (low == a.position && high == c.position) {
      out.insert(out.end(), quad, quad + 6);
      continue;
    }
    auto at = [&](float x, float y) {
      float across = (x - a.position.x) / (b.position.x - a.position.x);
      float down = (y - a.position.y) / (d.position.y - a.position.y);
      UiVertex v = a;
      v.position = {x, y};
      v.local = a.local + (b.local - a.local) * across + (d.local - a.local) * down;
      v.uv = a.uv + (b.uv - a.uv) * across + (d.uv - a.uv) * down;
      return v;
    };
    UiVertex ca = at(low.x, low.y), cb = at(high.x, low.y), cc = at(high.x, high.y),
             cd = at(low.x, high.y);
    out.insert(out.end(), {ca, cb, cc, ca, cc, cd});
  }
}

}  // namespace liftload
