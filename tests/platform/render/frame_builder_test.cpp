// What the frame says is drawn, built from small scenes on the headless device: the UI in draw
// order with its clips and looks, what is hidden left out, the cameras and their meshes.
#include "platform/render/frame_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/impostor.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_fixture.h"

namespace liftload {
namespace {

// Colours that tell the quads apart.
constexpr glm::vec4 RED{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 GREEN{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 BLUE{0.0f, 0.0f, 1.0f, 1.0f};

// Fixture shared by the plain tests here and, through HiddenGraphicTest, by the parameterised
// ones. A test arranges its scene through ui_, asks for a frame and compares the description it
// gets, so no pixels are involved.
class FrameBuilderTest : public ::testing::Test {
 protected:
  // Builds anew on every call and hands back a reference. Where a test needs a value from before a
  // later build, it copies it out first, as the id test does.
  const Frame& Built() { return ui_.engine.BuildFrame(); }
  // Reduces a fresh frame to the colours of its quads in draw order. The result is a copy, so two
  // calls around a change to the scene can be compared without one disturbing the other.
  std::vector<glm::vec4> Colors() {
    std::vector<glm::vec4> colors;
    for (const UiQuad& quad : Built().ui) {
      colors.push_back(quad.color);
    }
    return colors;
  }
  // A coloured image of a fixed 200 x 100 units. Size and place do not matter to the callers,
  // which recognise a quad by its colour or by its position in the list.
  Image& Panel(const std::string& name, glm::vec4 color, GameObject* parent = nullptr) {
    Image& image = ui_.Panel(name, parent, {200.0f, 100.0f});
    image.color = color;
    return image;
  }

  UIFixture ui_;
};

TEST_F(FrameBuilderTest, TheUiComesBackToFrontAcrossCanvases) {
  GameObject& overlay = ui_.scene().CreateObject("Overlay");
  // The overlay and its blue panel are created before the red one, so blue can only come last
  // because of the sorting order, not because of the order of creation.
  overlay.AddComponent<Canvas>().sortingOrder = 1;
  Image& top = ui_.Panel("Top", &overlay, {50.0f, 50.0f});
  top.color = BLUE;
  Image& parent = Panel("Parent", RED);
  Panel("Child", GREEN, &parent.gameObject());
  // Scaling the whole vector halves alpha too, giving {0, 0, 0.5, 0.5}. That is distinct from the
  // overlay's BLUE and still opaque enough to be drawn.
  Panel("Sibling", BLUE * 0.5f);
  // Parents before their children, later siblings over earlier ones, a higher canvas on top.
  EXPECT_EQ(Colors(), (std::vector<glm::vec4>{RED, GREEN, BLUE * 0.5f, BLUE}));
}

TEST_F(FrameBuilderTest, AClippedGraphicCarriesItsMasksArea) {
  GameObject& window = ui_.Element("Window", nullptr, {400.0f, 300.0f});
  window.AddComponent<RectMask2D>();
  Panel("Inside", RED, &window);
  const Frame& frame = Built();
  // One quad and not two: the masked window itself contributes nothing to draw, it only limits its
  // child.
  ASSERT_EQ(frame.ui.size(), 1u);
  ASSERT_TRUE(frame.ui[0].clip.has_value());
  EXPECT_EQ(*frame.ui[0].clip, RectTransform::Of(window).ScreenRect());
}

// A way for a drawn panel to be left out of the frame.
struct HiddenCase {
  // Becomes the suffix of the generated test name, so it must be unique in the list and made of
  // letters, digits or underscores.
  const char* name;
  // Applied to a panel that has already appeared in a built frame, so each way must also work on a
  // live object and not just at creation.
  std::function<void(Image& image)> hide;
};

class HiddenGraphicTest : public FrameBuilderTest,
                          public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenGraphicTest, IsLeftOut) {
  Panel("Shown", RED);
  Image& hidden = Panel("Hidden", GREEN);
  // Proves both panels are drawn to begin with. Without it a panel that never appeared would pass
  // as hidden.
  ASSERT_EQ(Built().ui.size(), 2u);
  GetParam().hide(hidden);
  EXPECT_EQ(Colors(), std::vector<glm::vec4>{RED});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HiddenGraphicTest,
    ::testing::Values(
        HiddenCase{"ObjectInactive", [](Image& image) { image.gameObject().SetActive(false); }},
        HiddenCase{"ComponentDisabled", [](Image& image) { image.SetEnabled(false); }},
        HiddenCase{"FullyTransparent", [](Image& image) { image.color.a = 0.0f; }},
        HiddenCase{"MaskShutToNothing",
                   [](Image& image) {
                     // The mask goes under the image's present parent, so the image stays on the
                     // same canvas when it is moved beneath the mask.
                     GameObject& mask =
                         image.scene().CreateObject("Mask", image.gameObject().parent());
                     // Zero wide and 100 high: one empty dimension is enough to leave no visible
                     // area, although the panel itself still measures 200 x 100.
                     RectTransform::Of(mask).Place({0.5f, 0.5f}, {0.0f, 100.0f});
                     mask.AddComponent<RectMask2D>();
                     image.gameObject().SetParent(&mask);
                   }},
        HiddenCase{"ParentInactive",
                   [](Image& image) {
                     GameObject& parent =
                         image.scene().CreateObject("Parent", image.gameObject().parent());
                     // Stretched over its own parent, so that the panel's place has an ordinary
                     // area to refer to and the inactive parent is what hides it.
                     RectTransform::Of(parent).Stretch();
                     image.gameObject().SetParent(&parent);
                     // The image's own active flag is not touched; being left out has to follow
                     // from the state of an ancestor.
                     parent.SetActive(false);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameBuilderTest, AnEmptyTextDrawsNothingAndAFilledOneARun) {
  Text& label = ui_.Label("Label", nullptr, "");
  EXPECT_TRUE(Built().ui.empty());
  // The same label is reused after the empty frame, so the run has to be described from the
  // current text and style, not from what was there at the first build.
  label.text = "12.5 kg";
  label.fontSize = 40;
  label.bold = true;
  label.alignment = TextAnchor::UpperLeft;
  const Frame& frame = Built();
  ASSERT_EQ(frame.ui.size(), 1u);
  const UiQuad& quad = frame.ui[0];
  EXPECT_EQ(quad.shape, UiQuad::Shape::Text);
  EXPECT_EQ(quad.run.text, "12.5 kg");
  EXPECT_EQ(quad.run.pixelSize, 40);  // the 1080 x 1920 screen is the canvas's own size
  EXPECT_TRUE(quad.run.bold);
  EXPECT_EQ(quad.run.alignment, TextAnchor::UpperLeft);
  EXPECT_EQ(quad.rect, RectTransform::Of(label.gameObject()).ScreenRect());
}

TEST_F(FrameBuilderTest, AShadowIsCastOnlyWhereTheImageAsksAndIsOpaqueEnough) {
  Panel("Flat", RED);
  Image& raised = Panel("Raised", GREEN);
  raised.shadow = UiShadow{10.0f, 4.0f, {0.0f, 0.0f, 0.0f, 0.5f}};
  Image& fading = Panel("Fading", BLUE);
  fading.shadow = UiShadow{};
  // Half transparent but still drawn: the frame must keep the panel as its third quad and drop
  // only the shadow.
  fading.color.a = 0.5f;
  const Frame& frame = Built();
  ASSERT_EQ(frame.ui.size(), 3u);
  EXPECT_FALSE(frame.ui[0].shadow.has_value());
  ASSERT_TRUE(frame.ui[1].shadow.has_value());
  // Equal to what the image asked for, because the canvas scale is 1 on the default screen; the
  // next test covers another scale.
  EXPECT_EQ(*frame.ui[1].shadow, (UiShadow{10.0f, 4.0f, {0.0f, 0.0f, 0.0f, 0.5f}}));
  EXPECT_FALSE(frame.ui[2].shadow.has_value()) << "it would show through the panel";
}

TEST_F(FrameBuilderTest, ShadowsAndCornersScaleWithTheScreen) {
  // Half the reference each way, so the canvas scale is 0.5 and every length in units halves in
  // pixels: a corner of 40 becomes 20, a blur of 14 becomes 7 and an offset of 6 becomes 3.
  ui_.device.SetScreenSize({540, 960});
  Image& raised = Panel("Raised", GREEN);
  raised.cornerRadius = 40.0f;
  raised.shadow = UiShadow{14.0f, 6.0f, {0.1f, 0.1f, 0.1f, 0.2f}};
  const Frame& frame = Built();
  ASSERT_EQ(frame.ui.size(), 1u);
  EXPECT_FLOAT_EQ(frame.ui[0].cornerRadius, 20.0f);
  ASSERT_TRUE(frame.ui[0].shadow.has_value());
  EXPECT_FLOAT_EQ(frame.ui[0].shadow->blur, 7.0f);
  EXPECT_FLOAT_EQ(frame.ui[0].shadow->offset, 3.0f);
}

TEST_F(FrameBuilderTest, AnUnpressableButtonAndWhatIsOnItAreWashedTowardsGrey) {
  Button& button = ui_.MakeButton("Button", nullptr, {0.0f, 0.0f});
  Image& face = *button.GetComponent<Image>();
  face.color = RED;
  Text& caption = ui_.Label("Text", &button.gameObject(), "Go");
  caption.color = BLUE;
  // The baseline: while the button can be pressed, neither the face nor the caption is altered.
  ASSERT_EQ(Colors(), (std::vector<glm::vec4>{RED, BLUE}));
  button.interactable = false;
  std::vector<glm::vec4> colors = Colors();
  ASSERT_EQ(colors.size(), 2u);
  // The face takes the disabled tint, then both move most of the way to their grey.
  glm::vec4 tinted = RED * button.disabledColor;
  EXPECT_FLOAT_EQ(colors[0].a, tinted.a);
  // In a grey the channels are equal, so red minus green measures how far a colour is from grey.
  // It must drop below half of what the disabled tint alone would leave.
  EXPECT_LT(colors[0].r - colors[0].g, (tinted.r - tinted.g) * 0.5f);
  EXPECT_FLOAT_EQ(colors[1].a, 1.0f);
  // The caption starts with blue minus red at 1 and must end below 0.5. Its alpha stays 1, so it
  // is washed out without becoming transparent.
  EXPECT_LT(colors[1].b - colors[1].r, 0.5f);
}

TEST_F(FrameBuilderTest, APressedButtonShowsItsPressedTint) {
  Button& button = ui_.MakeButton("Button", nullptr, {0.0f, 0.0f});
  button.GetComponent<Image>()->color = GREEN;
  // The press must come before the frame is built, since the tint follows the button's state at
  // that moment. The expected colour is the product channel by channel.
  ui_.Press(ui_.Centre(button.gameObject()));
  EXPECT_EQ(Colors(), std::vector<glm::vec4>{GREEN * button.pressedColor});
}

TEST_F(FrameBuilderTest, CamerasComeByDepthWithoutTheUiCamera) {
  // Writes the depth into the red of the background, which lets a camera be recognised in the
  // frame by its colour alone.
  auto add = [this](const char* name, int depth, const char* tag) {
    GameObject& object = ui_.scene().CreateObject(name);
    object.tag = tag;
    Camera& camera = object.AddComponent<Camera>();
    camera.depth = depth;
    camera.backgroundColor = {static_cast<float>(depth), 0.0f, 0.0f, 1.0f};
    return &camera;
  };
  add("Late", 2, "Untagged");
  // Its depth lies between the two expected cameras, so if it were not left out it would take the
  // second place and the check for 2 would fail.
  add("UI", 1, "UICamera");
  add("Early", 0, "MainCamera");
  // The lowest depth of all: were a disabled camera included, it would come first.
  add("Off", -1, "Untagged")->SetEnabled(false);
  const Frame& frame = Built();
  ASSERT_EQ(frame.cameras.size(), 2u);
  EXPECT_EQ(frame.cameras[0].background.r, 0.0f);
  EXPECT_EQ(frame.cameras[1].background.r, 2.0f);
}

TEST_F(FrameBuilderTest, EachCameraSeesTheDrawnMeshesButTheUis) {
  GameObject& cameraObject = ui_.scene().CreateObject("Main Camera");
  // Ten units back from the origin along z. An object at z = 0 is then at view depth 10 and one at
  // z = 5 at 5 - (-10) = 15.
  cameraObject.transform().localPosition = {0.0f, 0.0f, -10.0f};
  cameraObject.AddComponent<Camera>();
  // One mesh shared by all four renderers, so differing ids cannot come from differing meshes.
  auto mesh = std::make_shared<const Mesh>(Mesh::Box(glm::vec3(1.0f)));
  auto add = [&](const char* name, glm::vec4 color) -> MeshRenderer& {
    GameObject& object = ui_.scene().CreateObject(name);
    return object.AddComponent<MeshRenderer>(mesh, color);
  };
  MeshRenderer& solid = add("Solid", RED);
  solid.castsShadowBlob = true;
  // The alpha of 0.5 is what should mark this item as see-through; the solid one has alpha 1.
  MeshRenderer& pane = add("Pane", {1.0f, 1.0f, 1.0f, 0.5f});
  pane.transform().localPosition = {0.0f, 0.0f, 5.0f};
  add("Hidden", GREEN).visible = false;
  add("OnTheUi", BLUE).gameObject().layer = Layers::UI;
  const Frame& frame = Built();
  ASSERT_EQ(frame.cameras.size(), 1u);
  ASSERT_EQ(frame.cameras[0].itemCount, 2u);
  // Items of all cameras lie in one list, and a camera owns the range of itemCount entries from
  // firstItem. Index through that range rather than from the start of the list.
  const LitItem& first = frame.items[frame.cameras[0].firstItem];
  const LitItem& second = frame.items[frame.cameras[0].firstItem + 1];
  EXPECT_EQ(first.tint, solid.color);
  // Zero is never the id of a drawn item, so it stays free to mean none.
  EXPECT_NE(first.id, 0u);
  EXPECT_TRUE(first.castsShadowBlob);
  EXPECT_FALSE(first.seeThrough);
  EXPECT_FLOAT_EQ(first.viewDepth, 10.0f);
  EXPECT_EQ(second.tint, pane.color);
  EXPECT_NE(second.id, first.id);
  EXPECT_TRUE(second.seeThrough);
  EXPECT_FLOAT_EQ(second.viewDepth, 15.0f);
  EXPECT_FLOAT_EQ(second.world.center.z, 5.0f);
}

// A renderer is known by the same id every frame; one made after another was destroyed (and
// perhaps where it lived) never gets the old one's.
TEST_F(FrameBuilderTest, AnItemKeepsItsIdAndNoOtherTakesIt) {
  GameObject& cameraObject = ui_.scene().CreateObject("Main Camera");
  cameraObject.transform().localPosition = {0.0f, 0.0f, -10.0f};
  cameraObject.AddComponent<Camera>();
  auto mesh = std::make_shared<const Mesh>(Mesh::Box(glm::vec3(1.0f)));
  GameObject& first = ui_.scene().CreateObject("First");
  first.AddComponent<MeshRenderer>(mesh, RED);
  // Copied by value, since the frame it comes from is built again below.
  const ItemId id = Built().items[0].id;
  // Lets the engine run a whole frame between two builds; the id must outlast that, not just a
  // repeated build.
  ui_.engine.RunFrame({});
  EXPECT_EQ(Built().items[0].id, id);
  ui_.scene().Destroy(&first);
  // Completes the destruction before the next renderer is created, so that the new one may be
  // given the same memory. An id derived from the address could then repeat.
  ui_.scene().FlushDestroyed();
  GameObject& second = ui_.scene().CreateObject("Second");
  // Same mesh and same colour as the destroyed one, which leaves the id as the only thing to tell
  // them apart.
  second.AddComponent<MeshRenderer>(mesh, RED);
  const Frame& frame = Built();
  ASSERT_EQ(frame.items.size(), 1u);
  EXPECT_NE(frame.items[0].id, id);
  EXPECT_NE(frame.items[0].id, 0u);
}

TEST_F(FrameBuilderTest, AnImpostorGroupHoldsItsDrawnPartsPlacedInTheObject) {
  auto mesh = std::make_shared<const Mesh>(Mesh::Box(glm::vec3(1.0f)));
  GameObject& person = ui_.scene().CreateObject("Person");
  person.transform().localPosition = {3.0f, 0.0f, 0.0f};
  person.AddComponent<Impostor>(0.2f);
  MeshRenderer& body = person.AddComponent<MeshRenderer>(mesh, RED);
  GameObject& head = ui_.scene().CreateObject("Head", &person);
  head.transform().localPosition = {0.0f, 1.5f, 0.0f};
  MeshRenderer& face = head.AddComponent<MeshRenderer>(mesh, GREEN);
  GameObject& hat = ui_.scene().CreateObject("Hat", &head);
  hat.AddComponent<MeshRenderer>(mesh, BLUE);
  // An inactive object below the head. It is why the group counts 2 parts and not 3.
  hat.SetActive(false);
  const Frame& frame = Built();
  ASSERT_EQ(frame.impostors.size(), 1u);
  const ImpostorGroup& group = frame.impostors[0];
  EXPECT_FLOAT_EQ(group.below, 0.2f);
  // Column 3 of a glm matrix holds the translation, so this reads the person's x of 3.
  EXPECT_FLOAT_EQ(group.objectToWorld[3].x, 3.0f);
  ASSERT_EQ(group.partCount, 2u);
  const ImpostorPart& own = frame.impostorParts[group.firstPart];
  const ImpostorPart& top = frame.impostorParts[group.firstPart + 1];
  EXPECT_EQ(own.tint, body.color);
  // Marks the renderer that sits on the impostor's own object, as opposed to one on an object
  // below it, like the head.
  EXPECT_TRUE(own.onGroupObject);
  EXPECT_EQ(top.tint, face.color);
  // A part is known by the id of the renderer's lit item.
  for (std::size_t i = 0; i < frame.items.size(); ++i) {
    if (frame.items[i].tint == body.color) {
      EXPECT_EQ(frame.items[i].id, own.id);
    }
  }
  EXPECT_NE(own.id, top.id);
  EXPECT_FALSE(top.onGroupObject);
  EXPECT_FLOAT_EQ(top.placing[3].y, 1.5f) << "placed in the person, not in the world";
}

TEST_F(FrameBuilderTest, TheLightIsTheScenes) {
  ui_.scene().light.lightColor = {0.1f, 0.2f, 0.3f};
  // Compares the whole light, not only the colour set above.
  EXPECT_EQ(Built().light, ui_.scene().light);
}

TEST_F(FrameBuilderTest, TheHeadlessDeviceKeepsFramesOnlyWhenAsked) {
  Panel("Shown", RED);
  ASSERT_TRUE(ui_.engine.Step());
  EXPECT_EQ(ui_.device.lastFrame(), nullptr) << "nobody draws it: no frame is described";
  // Takes effect from the next step on; the step already made has left nothing behind to fetch.
  ui_.device.KeepFrames();
  ASSERT_TRUE(ui_.engine.Step());
  ASSERT_NE(ui_.device.lastFrame(), nullptr);
  EXPECT_EQ(ui_.device.lastFrame()->ui.size(), 1u);
  EXPECT_EQ(ui_.device.lastFrame()->screen, HeadlessDevice::kDefaultScreen);
}

}  // namespace
}  // namespace liftload
