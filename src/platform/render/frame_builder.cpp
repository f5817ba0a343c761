#include "platform/render/frame_builder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/impostor.h"
#include "platform/mesh_renderer.h"
#include "platform/render/notice_toast.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/text_fitter.h"
#include "platform/ui/text_measurer.h"

namespace liftload {

namespace {

constexpr float UNPRESSABLE_GREY = 0.65f;  // how far colours move towards their grey
// A panel drawn more see-through than this would show its own shadow through itself.
constexpr float SHADOW_MIN_ALPHA = 0.9f;
// Slightly under 1, so an alpha that rounding left a hair short still counts as opaque: 0.9995 is
// drawn solid, 0.99 is blended.
constexpr float SEE_THROUGH_BELOW = 0.999f;

// The notice, in units of the 1080 x 1920 reference screen.
constexpr int NOTICE_FONT = 40;
constexpr int NOTICE_SMALLEST_FONT = 26;
constexpr float NOTICE_PADDING = 28.0f;
constexpr float NOTICE_MARGIN = 40.0f;      // at least, between the pill and the screen's sides
constexpr float NOTICE_MOST_HIGH = 480.0f;  // its text shrinks rather than grow taller
constexpr float NOTICE_CENTRE_Y = 0.84f;    // of the screen's height
const glm::vec4 NOTICE_BACKGROUND{0.13f, 0.14f, 0.19f, 0.9f};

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

// Numbers for the mesh renderers, never given twice in a run: a renderer made where a destroyed
// one lived is not taken for it.
ItemId lastItemId = 0;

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

void FrameBuilder::Build(const Scene& scene, glm::ivec2 screen, Frame& frame,
                         const NoticeToast* notice) {
  frame.screen = screen;
  frame.light = scene.light;
  AddCameras(scene, screen, frame);
  AddImpostors(scene, frame);
  AddUi(scene, frame);
  if (notice != nullptr && notice->visible()) {
    AddNotice(*notice, screen, frame);
  }
}

ItemId FrameBuilder::IdOf(const MeshRenderer& renderer) {
  if (renderer.itemId_ == 0) {
    renderer.itemId_ = ++lastItemId;
  }
  return renderer.itemId_;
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
  seen.firstItem = frame.items.size();
  // The scene's own list, walked in place: a frame gathers no copy of it.
  scene.ForEachObjectOfType<MeshRenderer>(false, [&](MeshRenderer& renderer) {
    if (!renderer.IsDrawn() || renderer.gameObject().layer == Layers::UI) {
      return;
    }
    LitItem& item = frame.items.Add();
    item.model = renderer.transform().LocalToWorldMatrix();
    item.world = renderer.mesh->bounds().Transformed(item.model);
    item.viewDepth = (seen.view * glm::vec4(item.world.center, 1.0f)).z;
    item.mesh = renderer.MeshFor(camera.ScreenHeightFraction(item.world.size().y, item.viewDepth));
    item.tint = renderer.color;
    item.seeThrough = renderer.color.a < SEE_THROUGH_BELOW;
    item.castsShadowBlob = renderer.castsShadowBlob;
    item.id = IdOf(renderer);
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
  if (!object.activeInHierarchy()) {
    return;
  }
  for (const auto& component : object.components()) {
    const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
    if (renderer == nullptr || !renderer->IsAlive() || !renderer->IsDrawn()) {
      continue;
    }
    ImpostorPart& part = frame.impostorParts.Add();
    part.mesh = renderer->mesh;
    part.placing = PlacingIn(impostor.transform(), renderer->transform());
    part.tint = renderer->color;
    part.id = IdOf(*renderer);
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

// A dark pill low on the screen with the text in white, both faded together. The text is laid
// out in reference units, as the canvas's texts are, wrapped to the screen's width (less the
// margins) and shrunk where its lines would grow too high; then drawn at the screen's scale,
// which a tall screen takes from its width and a wide one from its height.
void FrameBuilder::AddNotice(const NoticeToast& notice, glm::ivec2 screen, Frame& frame) {
  const glm::vec2 pixels(screen);
  const float scale = std::max(std::min(pixels.x / 1080.0f, pixels.y / 1920.0f), 1e-3f);
  const float widest = pixels.x / scale - 2.0f * (NOTICE_MARGIN + NOTICE_PADDING);
  TextFitRules rules;
  rules.wrap = true;
  rules.minFontSize = NOTICE_SMALLEST_FONT;
  const TextLayout layout =
      TextFitter::Fit(notice.text(), {std::max(widest, 1.0f), NOTICE_MOST_HIGH}, NOTICE_FONT, false,
                      rules, TextMeasurer::Get());
  const float opacity = notice.opacity();
  const float padding = NOTICE_PADDING * scale;
  const glm::vec2 inner = glm::vec2(layout.width, layout.height) * scale;
  const glm::vec2 size = inner + glm::vec2(padding * 2.0f, padding * 1.2f);
  const float oneLineHigh =
      TextMeasurer::Get().LineHeight(layout.fontSize, false) * scale + padding * 1.2f;
  Rect pill{(pixels.x - size.x) * 0.5f, pixels.y * NOTICE_CENTRE_Y - size.y * 0.5f, size.x, size.y};
  pill.y = std::clamp(pill.y, 0.0f, std::max(pixels.y - size.y, 0.0f));

  UiQuad& back = frame.ui.Add();
  back.shape = UiQuad::Shape::RoundedRect;
  back.rect = pill;
  back.color = {glm::vec3(NOTICE_BACKGROUND), NOTICE_BACKGROUND.a * opacity};
  back.cornerRadius = std::min(size.y, oneLineHigh) * 0.5f;
  back.shadow.reset();
  back.clip.reset();
  back.run = {};

  UiQuad& text = frame.ui.Add();
  text.shape = UiQuad::Shape::Text;
  text.rect = {pill.x + padding, pill.y + padding * 0.6f, inner.x, inner.y};
  text.color = {1.0f, 1.0f, 1.0f, opacity};
  text.cornerRadius = 0.0f;
  text.shadow.reset();
  text.clip.reset();
  layout.JoinInto(text.run.text);
  text.run.pixelSize = static_cast<int>(std::lround(static_cast<float>(layout.fontSize) * scale));
  text.run.bold = false;
  text.run.alignment = TextAnchor::MiddleCenter;
}

}  // namespace liftload
