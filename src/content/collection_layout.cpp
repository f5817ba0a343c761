#include "content/collection_layout.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>

#include "collection/character_find_controller.h"
#include "collection/character_list_controller.h"
#include "content/mesh_library.h"
#include "content/ui_style.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace liftload {

namespace {

constexpr glm::vec2 TOP{0.5f, 1.0f};
constexpr glm::vec2 BOTTOM{0.5f, 0.0f};
constexpr glm::vec2 TOP_RIGHT{1.0f, 1.0f};
// The coins, top right beside the title.
constexpr UiStyle::CoinRowLook COIN_ROW{.anchor = TOP_RIGHT,
                                        .size = {340.0f, 100.0f},
                                        .position = {-200.0f, -250.0f},
                                        .coinDiameter = 70.0f,
                                        .coinCentre = 55.0f,
                                        .numberSize = {230.0f, 90.0f},
                                        .numberPosition = {40.0f, 0.0f}};
constexpr glm::vec4 SHELF_BACKGROUND{0.93f, 0.95f, 0.98f, 1.0f};

// Two rows of four tabs under the heading, clear of the banner at the top of the screen.
constexpr int TABS_PER_ROW = 4;
// At full size a row of four spans 3 * 255 + 240 = 1005 of 1080 units, with 15 units between
// neighbours; the row step of 118 leaves 8 units between the rows. Larger tabs need larger steps.
constexpr glm::vec2 TAB_SIZE{240.0f, 110.0f};
constexpr float TAB_SPACING = 255.0f;
constexpr float TAB_TOP_ROW_Y = -390.0f;
constexpr float TAB_ROW_STEP = 118.0f;
constexpr float TAB_OTHER_SCALE = 0.8f;

constexpr glm::vec2 NEW_RIBBON_PLACE{0.0f, -130.0f};

constexpr glm::vec2 OFFER_SIZE{860.0f, 160.0f};
constexpr glm::vec2 OFFER_POSITION{0.0f, 360.0f};

// The shelf camera: centred on the three columns, far enough back that they fill the width
// of the screen with a margin, a little above the rows so that they sit between the tabs and
// the find button (with the picture kept below the banner, the second row's feet stay clear of
// the button at 9:16).
constexpr float SHELF_COLUMNS = 3.0f;
constexpr float SHELF_VIEW_WIDTH = 5.2f;  // units across the screen at the shelf
constexpr float SHELF_CAMERA_Y = 81.9f;
constexpr float SHELF_FIELD_OF_VIEW = 60.0f;

// A gold disc under the feet, in the figure's space: it marks short and tall figures alike and
// keeps clear of the tabs above the shelf.
constexpr glm::vec3 LABEL_NEW_PLACE{0.0f, -0.03f, 0.0f};
constexpr float LABEL_NEW_RADIUS = 0.45f;
// A warm pool of light round the new character's feet, wider than the widest figure; the
// reveal lays it on the floor where the character stops.
constexpr float SPOTLIGHT_RADIUS = 0.45f;
constexpr glm::vec4 SPOTLIGHT_GLOW{1.0f, 0.86f, 0.45f, 0.55f};

void BuildTabs(GameObject& panel, CollectionLayout::Built& built) {
  GameObject& list = UiStyle::Element(panel, "CharacterList", TOP, {1080.0f, 260.0f}, {0, 0});
  // Stretching both containers over the panel makes the tabs' TOP anchor mean the panel's top
  // edge, from which TAB_TOP_ROW_Y is measured.
  RectTransform::Of(list).Stretch();
  GameObject& tabs = UiStyle::Element(list, "TabButtons", TOP, {1080.0f, 260.0f}, {0, 0});
  RectTransform::Of(tabs).Stretch();
  for (int i = 0; i < CollectionLayout::CLASSES; ++i) {
    // Subtracting 1.5 centres the four columns on the anchor: x is -382.5, -127.5, 127.5 and
    // 382.5. Tab 5, for instance, has column 1 and row 1, so it stands at (-127.5, -508).
    const int column = i % TABS_PER_ROW;
    const int row = i / TABS_PER_ROW;
    const glm::vec2 position{(static_cast<float>(column) - 1.5f) * TAB_SPACING,
                             TAB_TOP_ROW_Y - static_cast<float>(row) * TAB_ROW_STEP};
    const int lower = CharacterListController::listWeights[static_cast<size_t>(i)][0];
    Button& tab =
        UiStyle::SecondaryButton(tabs, fmt::format("Button{}", lower), "", TOP, TAB_SIZE, position);
    if (GameObject* caption = tab.gameObject().Find("Text")) {
      Text& text = *caption->GetComponent<Text>();
      text.text = CharacterListController::TabCaption(i, false);
      text.fontSize = UiStyle::FONT_SMALL;
      text.bold = true;
    }
    tab.gameObject().transform().localScale = glm::vec3(i == 0 ? 1.0f : TAB_OTHER_SCALE);
    built.tabButtons[static_cast<size_t>(i)] = tab;
  }
}

void BuildListPanel(GameObject& canvas, CollectionLayout::Built& built) {
  GameObject& panel = UiStyle::Panel(canvas, "CharacterListUI", UiStyle::CLEAR);
  built.characterListUI = panel;
  UiStyle::Label(panel, "TextTitle", TOP, {600.0f, 110.0f}, {-200.0f, -250.0f},
                 UiStyle::FONT_HEADING, UiStyle::ORANGE, "COLLECTION")
      .bold = true;
  UiStyle::CoinRow(panel, COIN_ROW);
  BuildTabs(panel, built);
  built.buttonFind = UiStyle::OfferButton(panel, "ButtonFind", BOTTOM, OFFER_SIZE, OFFER_POSITION);
  Button& movie = UiStyle::OfferButton(panel, "ButtonMovie", BOTTOM, OFFER_SIZE, OFFER_POSITION);
  movie.gameObject().SetActive(false);
  built.buttonMovie = movie;
  built.buttonTitle = UiStyle::SecondaryButton(panel, "ButtonTitle", "BACK_TO_TITLE", BOTTOM,
                                               UiStyle::BUTTON_MEDIUM, {0.0f, 170.0f});
}

void BuildFindPanel(GameObject& canvas, CollectionLayout::Built& built) {
  GameObject& panel = UiStyle::Panel(canvas, "CharacterFindUI", UiStyle::CLEAR);
  built.characterFindUI = panel;
  // At the top of the screen, over the elevator's lintel: the figure stands below it from
  // head to feet, the smallest and the tallest alike.
  UiStyle::Card(panel, "Ribbon", TOP, {600.0f, 150.0f}, NEW_RIBBON_PLACE, UiStyle::ORANGE);
  UiStyle::Label(panel, "TextNew", TOP, {580.0f, 140.0f}, NEW_RIBBON_PLACE, UiStyle::FONT_TITLE,
                 UiStyle::WHITE, "NEW_CHARACTER")
      .bold = true;
  built.buttonList = UiStyle::SecondaryButton(panel, "ButtonList", "BACK", BOTTOM,
                                              UiStyle::BUTTON_MEDIUM, {0.0f, 200.0f});
}

Camera& BuildShelfCamera(Scene& scene) {
  GameObject& object = scene.CreateObject("ShelfCamera");
  Camera& camera = object.AddComponent<Camera>();
  camera.fieldOfView = SHELF_FIELD_OF_VIEW;
  camera.backgroundColor = SHELF_BACKGROUND;
  camera.depth = 1;
  const float aspect = CharacterListController::ScreenAspect();
  const float s = SHELF_COLUMNS * aspect;
  const float halfWidth = std::tan(glm::radians(SHELF_FIELD_OF_VIEW) * 0.5f) * aspect;
  const float distance = SHELF_VIEW_WIDTH * 0.5f / halfWidth;
  // Columns at -0.5 s, 0.5 s and 1.5 s: the middle one is the centre.
  object.transform().localPosition = {0.5f * s, SHELF_CAMERA_Y,
                                      CharacterListController::characterPosition.z - distance};
  object.SetActive(false);
  return camera;
}

GameObject& BuildLabelNew(GameObject& collection) {
  GameObject& label = collection.scene().CreateObject("LabelNew", &collection);
  label.transform().localPosition = LABEL_NEW_PLACE;
  label.AddComponent<MeshRenderer>(MeshLibrary::Cylinder(LABEL_NEW_RADIUS, 0.06f, 32),
                                   UiStyle::COIN_GOLD);
  label.SetActive(false);
  return label;
}

GameObject& BuildSpotlight(Camera& mainCamera) {
  GameObject& glow =
      mainCamera.gameObject().scene().CreateObject("Spotlight", &mainCamera.gameObject());
  glow.AddComponent<MeshRenderer>(MeshLibrary::Cylinder(SPOTLIGHT_RADIUS, 0.01f, 32),
                                  SPOTLIGHT_GLOW);
  glow.SetActive(false);
  return glow;
}

// Adds a click listener that holds its own copies of the target reference and of the action, so
// both outlast this call. The reference is resolved at each click, and the click does nothing if
// it yields null. The button itself is dereferenced at once and must exist. Callers name T
// explicitly, because it cannot be deduced from a lambda passed as a std::function.
template <class T>
void Bind(const Ref<Button>& button, Ref<T> target, std::function<void(T&)> action) {
  button->onClick.AddListener([target, action] {
    if (T* object = target.get()) {
      action(*object);
    }
  });
}

}  // namespace

CollectionLayout::Built CollectionLayout::Build(Scene& scene, GameObject& canvas,
                                                Camera& mainCamera) {
  Built built;
  BuildListPanel(canvas, built);
  BuildFindPanel(canvas, built);
  GameObject& collection = scene.CreateObject("CharacterList");
  built.collection = collection;
  BuildLabelNew(collection);
  built.shelfCamera = BuildShelfCamera(scene);
  built.spotLight = BuildSpotlight(mainCamera);
  return built;
}

void CollectionLayout::Connect(const Built& built, CharacterListController& list,
                               CharacterFindController& find) {
  list.characterListUI = built.characterListUI;
  list.shelfCamera = built.shelfCamera;
  find.characterFindUI = built.characterFindUI;
  Ref<CharacterListController> listRef(list);
  for (int i = 0; i < CLASSES; ++i) {
    // The index is captured by value, since the loop variable is gone by the time a tab is
    // clicked.
    Bind<CharacterListController>(built.tabButtons[static_cast<size_t>(i)], listRef,
                                  [i](CharacterListController& c) { c.OnClickTabButton(i); });
  }
  Bind<CharacterListController>(built.buttonFind, listRef,
                                [](CharacterListController& c) { c.OnClickFind(); });
  Bind<CharacterListController>(built.buttonMovie, listRef,
                                [](CharacterListController& c) { c.OnClickMovie(); });
  Bind<CharacterListController>(built.buttonTitle, listRef,
                                [](CharacterListController& c) { c.OnClickTitle(); });
  Bind<CharacterFindController>(built.buttonList, Ref<CharacterFindController>(find),
                                [](CharacterFindController& c) { c.OnClickList(); });
}

}  // namespace liftload
