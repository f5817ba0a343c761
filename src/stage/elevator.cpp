#include "stage/elevator.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "data/user_data.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/locale.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/screen_shape.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/chip_fitter.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_measurer.h"
#include "services/audio_manager.h"
#include "stage/character.h"
#include "stage/elevator_label.h"
#include "stage/stage_controller.h"

namespace liftload {

namespace {

const glm::vec4 COLOR_ROOM_LEFT{1.0f, 0.7f, 0.0f, 1.0f};
const glm::vec4 COLOR_OVERLOADED{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 COLOR_FULL{0.0f, 1.0f, 0.0f, 1.0f};

constexpr float SCREEN_ASPECT_FACTOR = 1.775f;  // 16:9 portrait gives a stretch of about 1
constexpr float HUD_OFFSET_Z = 1.2f;            // the load label sits in front of the doors
constexpr float AREA_EXTRA_WIDTH = 1.8f;
constexpr float AREA_LESS_DEPTH = 1.0f;
constexpr float RIDER_HEIGHT = 0.3f;
// How far past the riders' area, back and front, the rows of a crowded elevator reach.
constexpr float CROWDED_REACH = 0.6f;
// How far a load label may reach past its cab's sides, world units: a little less than half the
// gap between neighbouring cabs, so that their labels keep apart.
constexpr float LABEL_SIDE_REACH = 0.05f;
// Canvas units a label's text keeps short of its room when the stage's size is chosen: the
// measure of a scaled canvas rounds differently from the reference one.
constexpr float LABEL_FIT_SLACK = 4.0f;
// The red outline of an overloaded label, canvas units each side: kept inside the label's room.
constexpr float LABEL_OUTLINE = 6.0f;
// Room the label keeps before its text for the elevator's number, canvas units: the same whether
// the number shows or not, so that a key press never changes the labels' size.
constexpr float NUMBER_ROOM = 42.0f;
constexpr float LABEL_RISE = 6.0f;  // canvas units between the label and the top of its cab

// The stretch follows the screen's framing: a taller screen adds room above and below.
glm::vec2 ScreenSize() {
  if (Engine* engine = Engine::Current()) {
    return ScreenShape::Framing(engine->screenSize());
  }
  return {1080.0f, 1920.0f};
}

Camera* UICamera(const Scene& scene) {
  GameObject* object = scene.FindWithTag("UICamera");
  return object != nullptr ? object->GetComponent<Camera>() : nullptr;
}

}  // namespace

// The tolerance is a millionth of the larger value: 60 and 60.00003 count as equal, as 0.00003 is
// below 0.00006. Against 0 it shrinks with the value itself, so 0.00001 is not close to 0 and in
// practice only a true zero passes. The load checks therefore depend on the rounding in
// CheckRemaining.
bool Elevator::Approximately(float a, float b) {
  float scaled = 1e-06f * std::max(std::fabs(a), std::fabs(b));
  float floor = std::numeric_limits<float>::denorm_min() * 8.0f;
  return std::fabs(b - a) < std::max(scaled, floor);
}

std::string Elevator::FormatterOf(int decimals) {
  // One or more decimals all give tenths, so a setting of 2 still prints one digit.
  return decimals <= 0 ? FORMAT_UNITS : FORMAT_TENTHS;
}

std::string Elevator::FormatWeight(float value, const std::string& formatter) {
  return Locale::Format(value, formatter == FORMAT_TENTHS ? 1 : 0);
}

std::string Elevator::LoadText(float remaining, float capacity, const std::string& formatter,
                               const std::string& unit) {
  // The first number is the room left, not the load: 120 aboard out of 200 reads "80 / 200kg". An
  // overload shows as a negative number.
  return FormatWeight(remaining, formatter) + " / " + FormatWeight(capacity, formatter) + unit;
}

void Elevator::Init(Ref<StageController> _stageController, float _capacity) {
  stageController = _stageController;
  capacity = _capacity;
  totalWeight = 0.0f;
  // The geometry is set up once per elevator and kept for later stages. Running it again would
  // stretch the already stretched position and scale.
  if (_transform == nullptr) {
    Init();
  }
  if (!stageController) {
    SetShown(false);
    return;
  }
  characters.clear();
  characters.reserve(static_cast<size_t>(std::max(stageController->nCharacters, 0)));
  formatter = FormatterOf(stageController->decimals);
  unit = UserData::GetInstance().isPound ? "lbs" : "kg";
  // The text needs the new formatter, unit, capacity and cleared load, so it is written after all
  // of them.
  UpdateText();
  SetShown(true);
}

void Elevator::Init() {
  // The own transform marks the set-up as done, so that it never runs twice even when the
  // label has no text to find.
  _transform = &transform();
  glm::vec2 screen = ScreenSize();
  float product = screen.x * SCREEN_ASPECT_FACTOR;
  float s = product / screen.y;

  glm::vec3 original = _transform->position();
  _transform->SetPosition({original.x * s, original.y, original.z});
  _transform->localScale.x *= s;

  if (hud) {
    if (GameObject* text = hud->gameObject().Find("Text")) {
      textHUD = text->GetComponent<Text>();
    }
    Camera* main = Camera::main();
    Canvas* canvas = hud->canvas();
    if (main != nullptr && canvas != nullptr) {
      glm::vec3 anchor{original.x * s, original.y, original.z + HUD_OFFSET_Z};
      glm::vec2 local{0.0f};
      RectTransform::ScreenPointToLocalPointInRectangle(
          canvas->rectTransform(), CabTopOnScreen(*main, anchor), UICamera(scene()), local);
      hud->transform().localPosition = glm::vec3(local.x, local.y + LABEL_RISE, 0.0f);
      LimitLabelWidth(*main, *canvas, anchor);
    }
    TakeLabelTaps();
  }

  for (GameObject* child : gameObject().children()) {
    if (MeshRenderer* renderer = child->GetComponentInChildren<MeshRenderer>(true)) {
      glm::vec3 size = renderer->bounds().size();
      // The margin narrows with the screen like the cab itself, so that the outer riders of
      // neighbouring elevators stay as far apart as the riders of one.
      width = size.x + AREA_EXTRA_WIDTH * s;
      height = size.z - AREA_LESS_DEPTH;
      break;
    }
  }
  horizontalCharacters = 4;
}

float Elevator::CheckRemaining() const {
  // Adding and taking off fractional weights leaves tiny errors in the sum. Rounding removes them,
  // so a full elevator comes out as exactly 0.
  float remaining = capacity - totalWeight;
  return stageController ? stageController->Round(remaining) : remaining;
}

void Elevator::AddCharacter(Ref<Character> character, bool check) {
  if (!character) {
    return;
  }
  // A rider chosen by the keyboard may be sent on from its elevator; it rides in one at a time.
  if (character->elevator == this) {
    Layout();
    return;
  }
  if (Ref<Elevator> riding = character->elevator) {
    // This must come before the new elevator is stored, since SubCharacter clears that field. The
    // false keeps the old elevator silent.
    riding->SubCharacter(character, false);
  }
  // The field is set before Layout because the walk started there styles the label by it. The
  // weight is not tested first: an overload is allowed and is answered by the alert and the red
  // text.
  character->elevator = this;
  characters.push_back(character);
  totalWeight += character->weight;
  UpdateText();
  Layout();
  if (!check) {
    return;
  }
  float remaining = CheckRemaining();
  PlayLoadSound(remaining);
  if (!(remaining > 0.0f) && Approximately(remaining, 0.0f) && stageController) {
    stageController->CheckAnswer();
  }
}

void Elevator::SubCharacter(Ref<Character> character, bool check) {
  auto riding = std::find(characters.begin(), characters.end(), character);
  if (character && riding != characters.end()) {
    // Erasing comes before Layout, so the leaver gets no slot and the others close up. Someone who
    // does not ride here changes nothing, though the sound still plays when check is set.
    characters.erase(riding);
    character->elevator = nullptr;
    totalWeight -= character->weight;
    UpdateText();
    Layout();
  }
  if (check) {
    PlayLoadSound(CheckRemaining());
  }
}

void Elevator::PlayLoadSound(float remaining) {
  if (remaining > 0.0f) {
    AudioManager::PlayelEvatorChimeSE();
  } else if (Approximately(remaining, 0.0f)) {
    AudioManager::PlayelElevatorJustChimeSE();
  } else {
    AudioManager::PlayelElevatorOverAlertSE();
  }
}

Ref<Character> Elevator::GetCharacterSameWeight(Ref<Character> character) const {
  if (!character) {
    return nullptr;
  }
  for (const Ref<Character>& rider : characters) {
    // Two people of equal weight can trade elevators without changing either load. A rider with
    // the same answer is passed over, as that trade would bring nothing; the first match in
    // boarding order is returned, or null.
    if (rider && Approximately(rider->weight, character->weight) &&
        rider->answer != character->answer) {
      return rider;
    }
  }
  return nullptr;
}

void Elevator::UpdateText() {
  if (!textHUD) {
    return;
  }
  float remaining = CheckRemaining();
  textHUD->text = LoadText(remaining, capacity, formatter, unit);
  if (remaining > 0.0f) {
    textHUD->color = COLOR_ROOM_LEFT;
  } else if (remaining < 0.0f) {
    textHUD->color = COLOR_OVERLOADED;
  } else {
    textHUD->color = COLOR_FULL;
  }
  if (hud) {
    ShowLoadState(remaining);
  }
}

void Elevator::Layout() {
  // Riders destroyed with their stage no longer take a slot.
  std::vector<Ref<Character>> riders;
  std::copy_if(characters.begin(), characters.end(), std::back_inserter(riders),
               [](const Ref<Character>& rider) { return static_cast<bool>(rider); });
  int count = static_cast<int>(riders.size());
  if (count == 0) {
    return;
  }
  glm::vec3 origin = transform().position();
  const int across = RidersAcross(origin);
  int rows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(across)));
  int base = count / rows;
  int longRows = count % rows;
  // Up to two rows share the depth as whole rows; more spread over the whole floor of the cab,
  // a little past the riders' area at both ends, so that the rows' labels keep apart in the
  // fullest elevator.
  const bool crowded = rows > 2;
  const float back = crowded ? origin.z + CROWDED_REACH : origin.z;
  const float depth = crowded ? height + CROWDED_REACH * 2.0f : height;
  float rowDepth = depth / static_cast<float>(crowded ? rows - 1 : rows);
  int next = 0;
  for (int row = 0; row < rows; ++row) {
    int inRow = row < longRows ? base + 1 : base;
    float gap = width / static_cast<float>(inRow + 1);
    float z = back - rowDepth * static_cast<float>(row);
    float left = origin.x - width * 0.5f;
    for (int j = 0; j < inRow; ++j) {
      float x = left + gap + gap * static_cast<float>(j);
      riders[static_cast<size_t>(next++)]->MoveTo({x, RIDER_HEIGHT, z});
    }
  }
}

int Elevator::RidersAcross(glm::vec3 origin) const {
  // The back row stands farthest from the camera, where the riders' labels crowd the most.
  Camera* main = Camera::main();
  Canvas* canvas = hud ? hud->canvas() : nullptr;
  if (main == nullptr || canvas == nullptr) {
    return horizontalCharacters;
  }
  const glm::vec3 centre{origin.x, RIDER_HEIGHT + Character::RIDER_TAG_HEIGHT, origin.z};
  for (int across = horizontalCharacters; across > 1; --across) {
    const float gap = width / static_cast<float>(across + 1);
    glm::vec2 left{0.0f};
    glm::vec2 right{0.0f};
    Camera* ui = UICamera(scene());
    RectTransform::ScreenPointToLocalPointInRectangle(
        canvas->rectTransform(), glm::vec2(main->WorldToScreenPoint(centre)), ui, left);
    RectTransform::ScreenPointToLocalPointInRectangle(
        canvas->rectTransform(),
        glm::vec2(main->WorldToScreenPoint(centre + glm::vec3(gap, 0.0f, 0.0f))), ui, right);
    if (std::fabs(right.x - left.x) >= Character::RIDER_LABEL_ROOM) {
      return across;
    }
  }
  return 1;
}

void Elevator::OnPointerClick(const PointerEventData& data) {
  (void)data;
  if (!stageController) {
    return;
  }
  Ref<Character> selected = stageController->selectedCharacter;
  if (!selected) {
    return;
  }
  // Deselecting first empties the shared selection and restores the normal size before the walk
  // begins.
  selected->Deselect();
  AddCharacter(selected, true);
}

// The label stands over the cab, never on it: at the top edge of the cab's picture (its back
// wall or its door frame, whichever the camera shows higher), above the label's own anchor.
glm::vec2 Elevator::CabTopOnScreen(const Camera& main, glm::vec3 anchor) const {
  glm::vec2 top = glm::vec2(main.WorldToScreenPoint(anchor));
  // Every vertex, not the box round the cab: the box's corners lie higher than any part.
  bool measured = false;
  for (const MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
    if (!renderer->mesh) {
      continue;
    }
    const glm::mat4 toWorld = renderer->transform().LocalToWorldMatrix();
    for (const glm::vec3& position : renderer->mesh->positions) {
      const glm::vec3 screen =
          main.WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(position, 1.0f)));
      if (screen.z > 0.0f) {
        top.y = measured ? std::min(top.y, screen.y) : screen.y;
        measured = true;
      }
    }
  }
  return top;
}

void Elevator::LimitLabelWidth(Camera& main, Canvas& canvas, glm::vec3 anchor) {
  // The label may grow as wide as the elevator itself stands on the screen at its own depth,
  // and a little into the gaps beside it: the elevators do not overlap, so neither do their
  // labels.
  ChipFitter* fitter = hud->gameObject().GetComponent<ChipFitter>();
  BoxCollider* box = gameObject().GetComponent<BoxCollider>();
  if (fitter == nullptr || box == nullptr) {
    return;
  }
  float half = box->size.x * _transform->localScale.x * 0.5f + LABEL_SIDE_REACH;
  Camera* ui = UICamera(scene());
  glm::vec2 left{0.0f};
  glm::vec2 right{0.0f};
  RectTransform::ScreenPointToLocalPointInRectangle(
      canvas.rectTransform(), glm::vec2(main.WorldToScreenPoint(anchor - glm::vec3(half, 0, 0))),
      ui, left);
  RectTransform::ScreenPointToLocalPointInRectangle(
      canvas.rectTransform(), glm::vec2(main.WorldToScreenPoint(anchor + glm::vec3(half, 0, 0))),
      ui, right);
  fitter->maxWidth = std::fabs(right.x - left.x) - LABEL_OUTLINE * 2.0f;
  fitter->Fit();
}

void Elevator::ShowLoadState(float remaining) {
  // Overload is told by an outline and a badge as well as by the red, for players who cannot
  // tell red from green.
  for (const char* mark : {"Outline", "Alert"}) {
    if (GameObject* part = hud->gameObject().Find(mark)) {
      part->SetActive(remaining < 0.0f);
    }
  }
  if (ChipFitter* fitter = hud->gameObject().GetComponent<ChipFitter>()) {
    fitter->Fit();
  }
}

void Elevator::TakeLabelTaps() {
  hud->gameObject().AddComponent<ElevatorLabel>().elevator = this;
  for (const char* part : {"Chip", "Alert", "Number"}) {
    if (GameObject* piece = hud->gameObject().Find(part)) {
      if (Image* face = piece->GetComponent<Image>()) {
        face->raycastTarget = true;
      }
    }
  }
  if (ChipFitter* fitter = hud->gameObject().GetComponent<ChipFitter>()) {
    fitter->leading = NUMBER_ROOM;
    fitter->Fit();
  }
}

void Elevator::ShowNumber(int number) {
  GameObject* badge = hud ? hud->gameObject().Find("Number") : nullptr;
  if (badge == nullptr) {
    return;
  }
  const bool shown = number > 0;
  if (shown) {
    if (GameObject* digit = badge->Find("Text")) {
      digit->GetComponent<Text>()->text = std::to_string(number);
    }
  }
  if (badge->activeSelf() != shown) {
    badge->SetActive(shown);
  }
}

int Elevator::LargestLabelFont(int largest, int smallest, float maxHeight) const {
  const ChipFitter* fitter = hud ? hud->gameObject().GetComponent<ChipFitter>() : nullptr;
  if (!textHUD || fitter == nullptr) {
    return smallest;
  }
  float everyone = 0.0f;
  if (stageController && stageController->characters) {
    for (const Ref<Character>& person : *stageController->characters) {
      everyone += person ? person->weight : 0.0f;
    }
  }
  const float heaviest = CheckRemaining() - std::max(everyone - totalWeight, 0.0f);
  const std::string widest[] = {LoadText(CheckRemaining(), capacity, formatter, unit),
                                LoadText(heaviest, capacity, formatter, unit)};
  const float room =
      fitter->maxWidth - fitter->padding.x * 2.0f - fitter->leading - LABEL_FIT_SLACK;
  // Fits when the text needs neither to shrink nor more lines than the chip takes.
  Text& text = *textHUD;
  const int kept = text.fontSize;
  const std::string shown = text.text;
  int fitting = smallest;
  for (int size = largest; size > smallest && fitting == smallest; --size) {
    text.fontSize = size;
    const float lines = TextMeasurer::Get().LineHeight(size, text.bold) *
                        static_cast<float>(std::max(fitter->maxLines, 1));
    bool fits = true;
    for (const std::string& sample : widest) {
      text.text = sample;
      const TextLayout layout = text.LayoutIn({room, lines});
      fits =
          fits && layout.fontSize >= size && layout.height + fitter->padding.y * 2.0f <= maxHeight;
    }
    if (fits) {
      fitting = size;
    }
  }
  text.text = shown;
  text.fontSize = kept;
  return fitting;
}

void Elevator::SetLabelFont(int fontSize) {
  if (!textHUD) {
    return;
  }
  textHUD->fontSize = fontSize;
  textHUD->fit.minFontSize = std::min(textHUD->fit.minFontSize, fontSize);
  if (ChipFitter* fitter = hud->gameObject().GetComponent<ChipFitter>()) {
    fitter->Fit();
  }
}

void Elevator::SetHighlighted(bool highlighted) {
  if (GameObject* ring = hud ? hud->gameObject().Find("Target") : nullptr) {
    ring->SetActive(highlighted);
  }
}

void Elevator::SetShown(bool shown) {
  gameObject().SetActive(shown);
  if (hud) {
    hud->gameObject().SetActive(shown);
  }
}

}  // namespace liftload
