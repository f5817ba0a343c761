/*
 * Copies the drawable state of a live scene into a Frame in three passes: cameras with their lit
 * items, impostor groups with their parts, then UI quads. Each pass clears its own lists and
 * refills them through FrameList::Add, which may hand back an entry from the last frame, so the
 * struct defaults cannot be relied on. Items and parts lie in flat lists where a camera or group
 * names a consecutive range, so one range must be complete before the next begins. The member
 * vectors are scratch space whose raw pointers are refilled by each Build.
 */
#include "platform/render/frame_builder.h"

#include <cmath>
#include <utility>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/impostor.h"
#include "platform/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace liftload {

namespace {

constexpr float UNPRESSABLE_GREY = 0.65f;  // how far colours move towards their grey
// A panel drawn more see-through than this would show its own shadow through itself.
constexpr float SHADOW_MIN_ALPHA = 0.9f;
// Slightly under 1, so an alpha that rounding left a hair short still counts as opaque: 0.9995 is
// drawn solid, 0.99 is blended.
constexpr float SEE_THROUGH_BELOW = 0.999f;

// Moves a colour 65% of the way to a slightly lifted grey of its own brightness. Pure red has grey
// 0.299, so the target is 0.299 * 0.9 + 0.08 = 0.349 and the result about (0.577, 0.227, 0.227).
// Alpha passes through, so the alpha tests in AddGraphic and AddImage do not depend on the wash.
glm::vec4 Washed(const glm::vec4& color) {
  float grey = glm::dot(glm::vec3(color), glm::vec3(0.299f, 0.587f, 0.114f));
  glm::vec3 washed = glm::mix(glm::vec3(color), glm::vec3(grey * 0.9f + 0.08f), UNPRESSABLE_GREY);
  return {washed, color.a};
}

bool UnderUnpressable(const Graphic& graphic) {
  const Selectable* selectable = graphic.gameObject().GetComponentInParent<Selectable>();
  return selectable != nullptr && !selectable->interactable;
}

// The part's placing in the object's space, from the local transforms between them: exactly the
// same every frame for parts that do not move in the object, wherever the object walks.
glm::mat4 PlacingIn(const Transform& object, const Transform& part) {
  glm::mat4 placing(1.0f);
  // Climbs from the part, putting each parent's matrix on the left: for object > arm > part the
  // result is arm * part. The object's own matrix is left out, so a part on the object itself gets
  // the identity.
  for (const Transform* t = &part; t != nullptr && t != &object; t = t->parent()) {
    placing = t->LocalMatrix() * placing;
  }
  return placing;
}

// Stable like std::stable_sort, without the buffer that one asks for every frame.
void SortByDepth(std::vector<Camera*>& cameras) {
  for (std::size_t i = 1; i < cameras.size(); ++i) {
    // The strict comparison keeps cameras of equal depth in the order the scene gave them: depths
    // 2, 0, 0 become 0, 0, 2 with the two zeros unswapped.
    for (std::size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j) {
      std::swap(cameras[j], cameras[j - 1]);
    }
  }
}

}  // namespace

void FrameBuilder::Build(const Scene& scene, glm::ivec2 screen, Frame& frame) {
  frame.screen = screen;
  frame.light = scene.light;
  AddCameras(scene, screen, frame);
  AddImpostors(scene, frame);
  AddUi(scene, frame);
}

glm::vec4 FrameBuilder::ColorOf(const Graphic& graphic) {
  glm::vec4 color = graphic.DrawColor();
  return UnderUnpressable(graphic) ? Washed(color) : color;
}

void FrameBuilder::AddCameras(const Scene& scene, glm::ivec2 screen, Frame& frame) {
  cameras_.clear();
  scene.ForEachObjectOfType<Camera>(false, [this](Camera& camera) {
    // The UI camera gets no view here, because AddUi turns the canvases into screen-space quads by
    // itself.
    if (camera.isActiveAndEnabled() && camera.gameObject().tag != "UICamera") {
      cameras_.push_back(&camera);
    }
  });
  SortByDepth(cameras_);
  frame.cameras.Clear();
  frame.items.Clear();
  for (const Camera* camera : cameras_) {
    // This reference points into the camera list, so no other camera may be added until
    // AddLitItems has finished with it.
    CameraView& seen = frame.cameras.Add();
    seen.view = camera->ViewMatrix();
    seen.projection = camera->ProjectionMatrix();
    seen.eye = camera->transform().position();
    seen.forward = camera->transform().forward();
    seen.clearColor = camera->clearColor;
    seen.background = camera->backgroundColor;
    seen.viewport = {0.0f, 0.0f, static_cast<float>(screen.x), static_cast<float>(screen.y)};
    seen.lens = camera->Lens();
    AddLitItems(scene, *camera, seen, frame);
  }
}

void FrameBuilder::AddLitItems(const Scene& scene, const Camera& camera, CameraView& seen,
                               Frame& frame) {
  // The range is measured by the list's size before and after the walk: if the first camera adds 5
  // items and the second 3, they hold [0, 5) and [5, 8).
  seen.firstItem = frame.items.size();
  // The scene's own list, walked in place: a frame gathers no copy of it.
  scene.ForEachObjectOfType<MeshRenderer>(false, [&](MeshRenderer& renderer) {
    if (!renderer.IsDrawn() || renderer.gameObject().layer == Layers::UI) {
      return;
    }
    // A renderer is added once per camera, since its depth and the mesh picked for its size differ
    // between them.
    LitItem& item = frame.items.Add();
    item.model = renderer.transform().LocalToWorldMatrix();
    // The box comes from the renderer's own mesh and not from the one MeshFor picks, so the choice
    // of mesh cannot change the size it is based on.
    item.world = renderer.mesh->bounds().Transformed(item.model);
    item.viewDepth = (seen.view * glm::vec4(item.world.center, 1.0f)).z;
    // Needs the world box and the view depth set just above: the box's height at that depth
    // decides which mesh is used.
    item.mesh = renderer.MeshFor(camera.ScreenHeightFraction(item.world.size().y, item.viewDepth));
    item.tint = renderer.color;
    item.seeThrough = renderer.color.a < SEE_THROUGH_BELOW;
    item.castsShadowBlob = renderer.castsShadowBlob;
    // Components are held by unique_ptr, so this address stays the same for as long as the
    // renderer lives.
    item.owner = &renderer;
  });
  seen.itemCount = frame.items.size() - seen.firstItem;
}

void FrameBuilder::AddImpostors(const Scene& scene, Frame& frame) {
  frame.impostors.Clear();
  frame.impostorParts.Clear();
  scene.ForEachObjectOfType<Impostor>(false, [&frame](Impostor& impostor) {
    if (!impostor.isActiveAndEnabled() || impostor.below <= 0.0f) {
      return;
    }
    std::size_t first = frame.impostorParts.size();
    // Parts go in before the group, so that an object with nothing to draw leaves no empty group
    // behind.
    AddParts(impostor, impostor.gameObject(), frame);
    if (frame.impostorParts.size() == first) {
      return;
    }
    ImpostorGroup& group = frame.impostors.Add();
    group.below = impostor.below;
    group.objectToWorld = impostor.transform().LocalToWorldMatrix();
    group.firstPart = first;
    group.partCount = frame.impostorParts.size() - first;
  });
}

// The drawn mesh renderers of the object and of its active children, parents first.
void FrameBuilder::AddParts(const Impostor& impostor, const GameObject& object, Frame& frame) {
  // Tested at every level of the recursion, so an inactive child cuts off its whole subtree.
  if (!object.activeInHierarchy()) {
    return;
  }
  for (const auto& component : object.components()) {
    const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
    // A destroyed component stays in its object's list until Scene::FlushDestroyed, hence the
    // IsAlive test.
    if (renderer == nullptr || !renderer->IsAlive() || !renderer->IsDrawn()) {
      continue;
    }
    ImpostorPart& part = frame.impostorParts.Add();
    part.mesh = renderer->mesh;
    // Measured from the impostor's object, not from the object this level of the recursion is
    // visiting.
    part.placing = PlacingIn(impostor.transform(), renderer->transform());
    part.tint = renderer->color;
    part.owner = renderer;
    part.onGroupObject = &object == &impostor.gameObject();
  }
  // By index: children() would copy the list.
  for (int i = 0; i < object.childCount(); ++i) {
    AddParts(impostor, *object.GetChild(i), frame);
  }
}

void FrameBuilder::AddUi(const Scene& scene, Frame& frame) {
  frame.ui.Clear();
  Canvas::AllInDrawOrder(scene, canvases_);
  for (const Canvas* canvas : canvases_) {
    // Emptied for each canvas, so the graphics of one canvas all come before those of the next and
    // lie under them.
    graphics_.clear();
    canvas->AddGraphicsInDrawOrder(graphics_);
    for (const Graphic* graphic : graphics_) {
      AddGraphic(*graphic, frame);
    }
  }
}

void FrameBuilder::AddGraphic(const Graphic& graphic, Frame& frame) {
  const RectTransform* rect = graphic.rectTransform();
  // Every reason to skip a graphic is checked before frame.ui.Add, because a FrameList has no way
  // to take an added entry back.
  if (rect == nullptr || !graphic.IsDrawn()) {
    return;
  }
  glm::vec4 color = ColorOf(graphic);
  if (color.a <= 0.0f) {
    return;
  }
  std::optional<Rect> clip = graphic.ScreenClipRect();
  // No clip means unrestricted, while a clip without area means nothing of the graphic can show.
  if (clip && (clip->width <= 0.0f || clip->height <= 0.0f)) {
    return;
  }
  const auto* image = dynamic_cast<const Image*>(&graphic);
  const auto* text = dynamic_cast<const Text*>(&graphic);
  if (image == nullptr && (text == nullptr || text->text.empty())) {
    return;
  }
  UiQuad& quad = frame.ui.Add();
  quad.rect = rect->ScreenRect();
  quad.color = color;
  quad.clip = clip;
  // A mirrored rectangle can have a negative scale, but radii and font sizes need its magnitude.
  // The vertical scale alone is used for them.
  float scale = std::abs(rect->ScreenScale().y);
  if (image != nullptr) {
    AddImage(*image, quad, scale);
  } else {
    AddText(*text, quad, scale);
  }
}

void FrameBuilder::AddImage(const Image& image, UiQuad& quad, float scale) {
  quad.shape = UiQuad::Shape::RoundedRect;
  quad.cornerRadius = image.cornerRadius * scale;
  // A reused quad may still hold last frame's text; clear() drops it but keeps the string's room.
  quad.run.text.clear();
  quad.shadow.reset();
  if (image.shadow && quad.color.a > SHADOW_MIN_ALPHA) {
    // Scaled as a copy, leaving the image's canvas units alone. At scale 2 a blur of 8 becomes 16,
    // and a shadow alpha of 0.5 under a panel of alpha 0.95 becomes 0.475.
    UiShadow shadow = *image.shadow;
    shadow.blur *= scale;
    shadow.offset *= scale;
    shadow.color.a *= quad.color.a;
    quad.shadow = shadow;
  }
}

void FrameBuilder::AddText(const Text& text, UiQuad& quad, float scale) {
  quad.shape = UiQuad::Shape::Text;
  quad.cornerRadius = 0.0f;
  quad.shadow.reset();
  // The lines and size the text was fitted to in canvas units, drawn at this screen's scale.
  const TextLayout& layout = text.Layout();
  layout.JoinInto(quad.run.text);
  // Rounded to the nearest whole pixel, halves upwards: size 25 at scale 1.5 gives 37.5 and is
  // drawn at 38.
  quad.run.pixelSize = static_cast<int>(std::lround(static_cast<float>(layout.fontSize) * scale));
  quad.run.bold = text.bold;
  quad.run.alignment = text.alignment;
}

}  // namespace liftload
