#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "backends/gl/gl_object.h"
#include "backends/gl/impostor_view.h"

namespace liftload {

// The pictures impostors are drawn from, in equal slots of a few textures (pages). A software
// driver fills a texture's memory when it is made, so pages are made only as slots are needed:
// none while nobody is drawn at this size, a small first one, then larger ones. A picture is
// drawn into a small offscreen target of a slot's size (with depth, so that the object's own
// parts hide each other) and copied into its slot. When every slot is taken, the picture used
// least recently gives way; pictures used in the frame being drawn are kept, so a frame never
// loses a picture it has already placed. A picture not used for STALE_FRAMES frames gives way
// even while slots are still unused, so that only as many slots are written as the scene needs,
// and one not used for IDLE_FRAMES gives way before another page is made.
class ImpostorAtlas {
 public:
  static constexpr long STALE_FRAMES = 120;
  static constexpr long IDLE_FRAMES = 90;
  // Slots of the first page and of the next two, at least (in whole rows); later pages grow.
  static constexpr int FIRST_PAGE_SLOTS = 48;
  static constexpr int PAGE_SLOTS = 96;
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
  // Slots at most, and in the pages made so far.
  int capacity() const { return capacity_; }
  int slotsMade() const { return static_cast<int>(slots_.size()); }
  int pictures() const { return static_cast<int>(slotOf_.size()); }
  int pages() const { return static_cast<int>(pages_.size()); }
  // Bytes of the pages' colour, as the driver holds them.
  long pageBytes() const;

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
    int page = 0;
    glm::ivec2 origin{0};  // in its page, in pixels
    Picture picture;
  };

  struct Page {
    GlObject texture;
    GlObject framebuffer;
    glm::ivec2 size{0};
  };

  ImpostorAtlas(glm::ivec2 slotSize, glm::ivec2 largestPage, int capacity,
                GlObject scratchFramebuffer, GlObject scratchColor, GlObject scratchDepth);
  static std::optional<Page> MakePage(glm::ivec2 size);
  std::optional<int> FreeSlot(long frame);
  // Makes the next page; false when every slot is made or the driver refuses.
  bool AddPage();

  glm::ivec2 slotSize_;
  glm::ivec2 largestPage_;  // in slots across and down
  int capacity_;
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
