#include "backends/gl/impostor_atlas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace liftload {

namespace {

constexpr int LARGEST_TEXTURE = 4096;
constexpr int BORDER = 1;        // transparent pixels round a picture, so that no neighbour shows
constexpr int PAGE_SLOTS = 128;  // at least, in whole rows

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
  glm::ivec2 across{largest / slotSize.x, 0};
  across.y = std::min(largest / slotSize.y, (slotsWanted + across.x - 1) / across.x);
  int rowsPerPage = std::min(across.y, (PAGE_SLOTS + across.x - 1) / across.x);
  std::optional<Page> first = MakePage(glm::ivec2(across.x, rowsPerPage) * slotSize);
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
  if (!first || !complete || glGetError() != GL_NO_ERROR) {
    return nullptr;
  }
  return std::unique_ptr<ImpostorAtlas>(new ImpostorAtlas(
      slotSize, across, rowsPerPage, std::move(*first), std::move(scratchFramebuffer),
      std::move(scratchColor), std::move(scratchDepth)));
}

std::optional<ImpostorAtlas::Page> ImpostorAtlas::MakePage(glm::ivec2 size) {
  ClearErrors();
  Page page{AtlasTexture(size), GlObject::Framebuffer()};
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

ImpostorAtlas::ImpostorAtlas(glm::ivec2 slotSize, glm::ivec2 slotsAcross, int rowsPerPage,
                             Page first, GlObject scratchFramebuffer, GlObject scratchColor,
                             GlObject scratchDepth)
    : slotSize_(slotSize),
      slotsAcross_(slotsAcross),
      rowsPerPage_(rowsPerPage),
      scratchFramebuffer_(std::move(scratchFramebuffer)),
      scratchColor_(std::move(scratchColor)),
      scratchDepth_(std::move(scratchDepth)),
      slots_(static_cast<std::size_t>(slotsAcross.x * slotsAcross.y)) {
  pages_.push_back(std::move(first));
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

std::optional<int> ImpostorAtlas::FreeSlot(long frame) const {
  std::optional<int> empty;
  std::optional<int> oldest;
  for (int i = 0; i < capacity(); ++i) {
    const Slot& slot = slots_[static_cast<std::size_t>(i)];
    if (!slot.key) {
      empty = empty ? empty : i;
    } else if (slot.lastUsed < frame &&
               (!oldest || slot.lastUsed < slots_[static_cast<std::size_t>(*oldest)].lastUsed)) {
      oldest = i;
    }
  }
  // A picture nobody has used for a while gives way before a slot is used for the first time:
  // the slots in use stay as few as the pictures the scene keeps coming back to, and a
  // software driver only holds memory for the rows of slots it has written.
  bool oldestIsStale =
      oldest && slots_[static_cast<std::size_t>(*oldest)].lastUsed < frame - STALE_FRAMES;
  if (empty && !oldestIsStale) {
    return empty;
  }
  return oldest;
}

bool ImpostorAtlas::HasPageFor(int slot) {
  // Slots are taken in order, so the pages before the one a slot needs are all there.
  auto page = static_cast<std::size_t>(slot / SlotsPerPage());
  if (page < pages_.size()) {
    return true;
  }
  std::optional<Page> made = MakePage(PageSize());
  if (!made) {
    return false;
  }
  pages_.push_back(std::move(*made));
  return page < pages_.size();
}

glm::ivec2 ImpostorAtlas::SlotOrigin(int slot) const {
  int inPage = slot % SlotsPerPage();
  return glm::ivec2(inPage % slotsAcross_.x, inPage / slotsAcross_.x) * slotSize_;
}

std::optional<glm::mat4> ImpostorAtlas::BeginPicture(const ImpostorView::Frame& frame,
                                                     const glm::vec3& centre,
                                                     const glm::vec3& direction, long now) {
  std::optional<int> slot = FreeSlot(now);
  glm::vec2 extent = frame.max - frame.min;
  if (!slot || extent.x <= 0.0f || extent.y <= 0.0f || !HasPageFor(*slot)) {
    return std::nullopt;
  }
  // As many pixels to the world unit as the slot allows for the taller or wider side.
  glm::vec2 room = glm::vec2(slotSize_ - 2 * BORDER);
  float pixelsPerUnit = std::min(room.x / extent.x, room.y / extent.y);
  glm::ivec2 used = glm::min(glm::ivec2(glm::ceil(extent * pixelsPerUnit)), slotSize_ - 2 * BORDER);
  pendingSlot_ = *slot;
  pendingFrame_ = now;
  pending_.frame = {frame.min, frame.min + glm::vec2(used) / pixelsPerUnit};
  pending_.texture = pages_[static_cast<std::size_t>(*slot / SlotsPerPage())].texture.id();
  glm::vec2 atlasSize = glm::vec2(PageSize());
  glm::vec2 origin = glm::vec2(SlotOrigin(*slot) + BORDER);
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
  glm::ivec2 origin = SlotOrigin(pendingSlot_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scratchFramebuffer_.id());
  glBindFramebuffer(
      GL_DRAW_FRAMEBUFFER,
      pages_[static_cast<std::size_t>(pendingSlot_ / SlotsPerPage())].framebuffer.id());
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
    slot = Slot{};
  }
}

}  // namespace liftload
