#include "backends/gl/impostor_atlas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace liftload {

namespace {

constexpr int LARGEST_TEXTURE = 4096;
constexpr int BORDER = 1;  // transparent pixels round a picture, so that no neighbour shows

void ClearErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

GlObject Storage(GLenum format, glm::ivec2 size) {
  GlObject buffer = GlObject::Renderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, buffer.id());
  glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  return buffer;
}

GlObject AtlasTexture(glm::ivec2 size) {
  GlObject texture = GlObject::Texture();
  glBindTexture(GL_TEXTURE_2D, texture.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

bool Complete() {
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

std::unique_ptr<ImpostorAtlas> ImpostorAtlas::Create(glm::ivec2 slotSize, int slotsWanted) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  largest = std::min(largest, LARGEST_TEXTURE);
  if (slotSize.x <= 2 * BORDER || slotSize.y <= 2 * BORDER || slotSize.x > largest ||
      slotSize.y > largest || slotsWanted <= 0) {
    return nullptr;
  }
  ClearErrors();
  glm::ivec2 largestPage = glm::ivec2(largest) / slotSize;
  int rows = std::min(largestPage.y, (slotsWanted + largestPage.x - 1) / largestPage.x);
  // A page of one slot, dropped at once: whether the driver draws into such textures at all.
  bool pagesWork = MakePage(slotSize).has_value();
  GlObject scratchColor = Storage(GL_RGBA8, slotSize);
  GlObject scratchDepth = Storage(GL_DEPTH_COMPONENT24, slotSize);
  GlObject scratchFramebuffer = GlObject::Framebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, scratchFramebuffer.id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            scratchColor.id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                            scratchDepth.id());
  bool complete = Complete();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!pagesWork || !complete || glGetError() != GL_NO_ERROR) {
    return nullptr;
  }
  return std::unique_ptr<ImpostorAtlas>(
      new ImpostorAtlas(slotSize, largestPage, largestPage.x * rows, std::move(scratchFramebuffer),
                        std::move(scratchColor), std::move(scratchDepth)));
}

std::optional<ImpostorAtlas::Page> ImpostorAtlas::MakePage(glm::ivec2 size) {
  ClearErrors();
  Page page{AtlasTexture(size), GlObject::Framebuffer(), size};
  glBindFramebuffer(GL_FRAMEBUFFER, page.framebuffer.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.texture.id(), 0);
  // Not cleared: every slot is written whole before it is read.
  bool complete = Complete();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete || glGetError() != GL_NO_ERROR) {
    return std::nullopt;
  }
  return page;
}

ImpostorAtlas::ImpostorAtlas(glm::ivec2 slotSize, glm::ivec2 largestPage, int capacity,
                             GlObject scratchFramebuffer, GlObject scratchColor,
                             GlObject scratchDepth)
    : slotSize_(slotSize),
      largestPage_(largestPage),
      capacity_(capacity),
      scratchFramebuffer_(std::move(scratchFramebuffer)),
      scratchColor_(std::move(scratchColor)),
      scratchDepth_(std::move(scratchDepth)) {}

long ImpostorAtlas::pageBytes() const {
  long bytes = 0;
  for (const Page& page : pages_) {
    bytes += 4L * page.size.x * page.size.y;
  }
  return bytes;
}

const ImpostorAtlas::Picture* ImpostorAtlas::Find(const Key& key, long frame) {
  auto found = slotOf_.find(key);
  if (found == slotOf_.end()) {
    return nullptr;
  }
  Slot& slot = slots_[static_cast<std::size_t>(found->second)];
  slot.lastUsed = frame;
  return &slot.picture;
}

std::optional<int> ImpostorAtlas::FreeSlot(long frame) {
  std::optional<int> empty;
  std::optional<int> oldest;
  for (int i = 0; i < slotsMade(); ++i) {
    const Slot& slot = slots_[static_cast<std::size_t>(i)];
    if (!slot.key) {
      empty = empty ? empty : i;
    } else if (slot.lastUsed < frame &&
               (!oldest || slot.lastUsed < slots_[static_cast<std::size_t>(*oldest)].lastUsed)) {
      oldest = i;
    }
  }
  // A picture nobody has used for a while gives way before a slot is used for the first time:
  // the slots in use stay as few as the pictures the scene keeps coming back to.
  long oldestUse = oldest ? slots_[static_cast<std::size_t>(*oldest)].lastUsed : frame;
  if (empty && oldestUse >= frame - STALE_FRAMES) {
    return empty;
  }
  // A new page costs memory for all its slots at once: a picture idle for a while gives way
  // first. A scene that comes back to more pictures than the pages hold gets another.
  if (oldest && oldestUse < frame - IDLE_FRAMES) {
    return oldest;
  }
  int firstOfPage = slotsMade();
  if (AddPage()) {
    return firstOfPage;
  }
  return oldest;
}

bool ImpostorAtlas::AddPage() {
  // A scene of many pictures gets larger pages, every other one twice the size, so that its
  // pages, and the draws of their squares, stay few.
  int later = PAGE_SLOTS << std::min(std::max(pages() - 1, 0) / 2, 16);
  int wanted = std::min(pages_.empty() ? FIRST_PAGE_SLOTS : later, capacity_ - slotsMade());
  if (wanted <= 0) {
    return false;
  }
  // About square, which keeps a small page's rows short.
  float aspect = static_cast<float>(slotSize_.y) / static_cast<float>(slotSize_.x);
  int across = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(wanted) * aspect)));
  across = std::clamp(across, (wanted + largestPage_.y - 1) / largestPage_.y, largestPage_.x);
  glm::ivec2 slots{across, std::min(largestPage_.y, (wanted + across - 1) / across)};
  std::optional<Page> made = MakePage(slots * slotSize_);
  if (!made) {
    return false;
  }
  int page = pages();
  pages_.push_back(std::move(*made));
  int count = std::min(slots.x * slots.y, capacity_ - slotsMade());
  for (int i = 0; i < count; ++i) {
    Slot& slot = slots_.emplace_back();
    slot.page = page;
    slot.origin = glm::ivec2(i % slots.x, i / slots.x) * slotSize_;
  }
  return true;
}

std::optional<glm::mat4> ImpostorAtlas::BeginPicture(const ImpostorView::Frame& frame,
                                                     const glm::vec3& centre,
                                                     const glm::vec3& direction, long now) {
  glm::vec2 extent = frame.max - frame.min;
  if (extent.x <= 0.0f || extent.y <= 0.0f) {
    return std::nullopt;
  }
  std::optional<int> slot = FreeSlot(now);
  if (!slot) {
    return std::nullopt;
  }
  const Slot& target = slots_[static_cast<std::size_t>(*slot)];
  // As many pixels to the world unit as the slot allows for the taller or wider side.
  glm::vec2 room = glm::vec2(slotSize_ - 2 * BORDER);
  float pixelsPerUnit = std::min(room.x / extent.x, room.y / extent.y);
  glm::ivec2 used = glm::min(glm::ivec2(glm::ceil(extent * pixelsPerUnit)), slotSize_ - 2 * BORDER);
  pendingSlot_ = *slot;
  pendingFrame_ = now;
  pending_.frame = {frame.min, frame.min + glm::vec2(used) / pixelsPerUnit};
  const Page& page = pages_[static_cast<std::size_t>(target.page)];
  pending_.texture = page.texture.id();
  glm::vec2 atlasSize = glm::vec2(page.size);
  glm::vec2 origin = glm::vec2(target.origin + BORDER);
  pending_.uvMin = origin / atlasSize;
  pending_.uvMax = (origin + glm::vec2(used)) / atlasSize;

  glBindFramebuffer(GL_FRAMEBUFFER, scratchFramebuffer_.id());
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, slotSize_.x, slotSize_.y);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(BORDER, BORDER, used.x, used.y);

  // An orthographic camera well outside the object, looking along the line of sight.
  float reach = 4.0f * std::max(glm::length(frame.min), glm::length(frame.max)) + 1.0f;
  glm::mat3 look = ImpostorView::LookRotation(direction);
  glm::mat4 cameraToWorld =
      glm::translate(glm::mat4(1.0f), centre - look[2] * reach) * glm::mat4(look);
  glm::mat4 projection =
      glm::orthoLH_NO(pending_.frame.min.x, pending_.frame.max.x, pending_.frame.min.y,
                      pending_.frame.max.y, 0.0f, reach * 2.0f);
  return projection * glm::inverse(cameraToWorld);
}

const ImpostorAtlas::Picture& ImpostorAtlas::EndPicture(const Key& key) {
  Slot& slot = slots_[static_cast<std::size_t>(pendingSlot_)];
  if (slot.key) {
    slotOf_.erase(*slot.key);
  }
  glm::ivec2 origin = slot.origin;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scratchFramebuffer_.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER,
                    pages_[static_cast<std::size_t>(slot.page)].framebuffer.id());
  glBlitFramebuffer(0, 0, slotSize_.x, slotSize_.y, origin.x, origin.y, origin.x + slotSize_.x,
                    origin.y + slotSize_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  slot.key = key;
  slot.lastUsed = pendingFrame_;
  slot.picture = pending_;
  slotOf_[key] = pendingSlot_;
  pendingSlot_ = -1;
  return slot.picture;
}

void ImpostorAtlas::Clear() {
  slotOf_.clear();
  for (Slot& slot : slots_) {
    slot.key.reset();
    slot.lastUsed = -1;
  }
}

}  // namespace liftload
