#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "backends/gl/gl_object.h"
#include "backends/gl/impostor_view.h"

namespace liftload {

// The pictures impostors are drawn from, in equal slots of a few textures (pages). A page is
// made when its first slot is needed: a software driver fills a texture's memory when it is
// made, so the pages hold about as many slots as the scene uses. A picture is drawn
// into a small offscreen target of a slot's size (with depth, so that the object's own parts
// hide each other) and copied into its slot. When every slot is taken, the picture used least
// recently gives way; pictures used in the frame being drawn are kept, so a frame never loses
// a picture it has already placed. A picture not used for STALE_FRAMES frames gives way even
// while slots are still unused, so that only as many slots are written as the scene needs.
class ImpostorAtlas {
 public:
  static constexpr long STALE_FRAMES = 120;
  struct Key {
    int look = 0;  // which object, as the caller tells objects that look alike apart
    ImpostorView::Pose pose;
    auto operator<=>(const Key&) const = default;
  };
  struct Picture {
    ImpostorView::Frame frame;  // the world square the picture covers
    GLuint texture = 0;         // the page it is in
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
  };

  // nullptr when the driver cannot draw into such targets.
  static std::unique_ptr<ImpostorAtlas> Create(glm::ivec2 slotSize, int slotsWanted);

  glm::ivec2 slotSize() const { return slotSize_; }
  int capacity() const { return static_cast<int>(slots_.size()); }
  int pictures() const { return static_cast<int>(slotOf_.size()); }
  int pages() const { return static_cast<int>(pages_.size()); }

  // The picture filed under key, marked as used in this frame; nullptr when there is none.
  const Picture* Find(const Key& key, long frame);
  // Starts drawing a picture of frame (world units) into the offscreen target: binds it,
  // cleared to transparent, with the viewport set; returns the view-projection that maps the
  // picture's square (widened to whole pixels) onto it, looking along direction from the
  // world's origin side at centre. Nothing when every slot holds a picture used in this frame.
  std::optional<glm::mat4> BeginPicture(const ImpostorView::Frame& frame, const glm::vec3& centre,
                                        const glm::vec3& direction, long now);
  // Copies the drawn picture into a slot, files it under key and binds the window again.
  const Picture& EndPicture(const Key& key);
  // Forgets every picture (the light, the size of the pictures or the objects changed).
  void Clear();

 private:
  struct Slot {
    std::optional<Key> key;
    long lastUsed = -1;
    Picture picture;
  };

  struct Page {
    GlObject texture;
    GlObject framebuffer;
  };

  ImpostorAtlas(glm::ivec2 slotSize, glm::ivec2 slotsAcross, int rowsPerPage, Page first,
                GlObject scratchFramebuffer, GlObject scratchColor, GlObject scratchDepth);
  static std::optional<Page> MakePage(glm::ivec2 size);
  glm::ivec2 PageSize() const { return {slotsAcross_.x * slotSize_.x, rowsPerPage_ * slotSize_.y}; }
  int SlotsPerPage() const { return slotsAcross_.x * rowsPerPage_; }
  std::optional<int> FreeSlot(long frame) const;
  bool HasPageFor(int slot);
  glm::ivec2 SlotOrigin(int slot) const;  // within its page

  glm::ivec2 slotSize_;
  glm::ivec2 slotsAcross_;  // columns, and rows of all pages together
  int rowsPerPage_;
  std::vector<Page> pages_;
  GlObject scratchFramebuffer_;
  GlObject scratchColor_;
  GlObject scratchDepth_;
  std::vector<Slot> slots_;
  std::map<Key, int> slotOf_;
  // The picture being drawn.
  int pendingSlot_ = -1;
  long pendingFrame_ = -1;
  Picture pending_;
};

}  // namespace liftload
