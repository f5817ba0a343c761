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
#include "platform/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/screen_shape.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/chip_fitter.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/audio_manager.h"
#include "stage/character.h"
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
// Room kept free between the load labels of neighbouring elevators, world units each side.
constexpr float LABEL_SIDE_MARGIN = 0.15f;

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

bool Elevator::Approximately(float a, float b) {
  float scaled = 1e-06f * std::max(std::fabs(a), std::fabs(b));
  float floor = std::numeric_limits<float>::denorm_min() * 8.0f;
  return std::fabs(b - a) < std::max(scaled, floor);
}

std::string Elevator::FormatterOf(int decimals) {
  return decimals <= 0 ? FORMAT_UNITS : FORMAT_TENTHS;
}

std::string Elevator::FormatWeight(float value, const std::string& formatter) {
  return Locale::Format(value, formatter == FORMAT_TENTHS ? 1 : 0);
}

std::string Elevator::LoadText(float remaining, float capacity, const std::string& formatter,
                               const std::string& unit) {
  return FormatWeight(remaining, formatter) + " / " + FormatWeight(capacity, formatter) + unit;
}

void Elevator::Init(Ref<StageController> _stageController, float _capacity) {
  stageController = _stageController;
  capacity = _capacity;
  totalWeight = 0.0f;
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
      glm::vec3 screenPoint = main->WorldToScreenPoint(anchor);
      glm::vec2 local{0.0f};
      RectTransform::ScreenPointToLocalPointInRectangle(
          canvas->rectTransform(), glm::vec2(screenPoint), UICamera(scene()), local);
      hud->transform().localPosition = glm::vec3(local.x, local.y, 0.0f);
      LimitLabelWidth(*main, *canvas, anchor);
    }
  }

  for (GameObject* child : gameObject().children()) {
    if (MeshRenderer* renderer = child->GetComponentInChildren<MeshRenderer>(true)) {
      glm::vec3 size = renderer->bounds().size();
      width = size.x + AREA_EXTRA_WIDTH;
      height = size.z - AREA_LESS_DEPTH;
      break;
    }
  }
  horizontalCharacters = 4;
}

float Elevator::CheckRemaining() const {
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
    riding->SubCharacter(character, false);
  }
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
  int rows = static_cast<int>(
      std::ceil(static_cast<float>(count) / static_cast<float>(horizontalCharacters)));
  int base = count / rows;
  int longRows = count % rows;
  glm::vec3 origin = transform().position();
  float rowDepth = height / static_cast<float>(rows);
  int next = 0;
  for (int row = 0; row < rows; ++row) {
    int inRow = row < longRows ? base + 1 : base;
    float gap = width / static_cast<float>(inRow + 1);
    float z = origin.z - rowDepth * static_cast<float>(row);
    float left = origin.x - width * 0.5f;
    for (int j = 0; j < inRow; ++j) {
      float x = left + gap + gap * static_cast<float>(j);
      Ref<Character>& rider = riders[static_cast<size_t>(next++)];
      // Full rows alternate their labels' heights while there is room between the rows;
      // more rows than two take smaller labels instead.
      const bool fullRow = inRow >= horizontalCharacters;
      rider->SetRiderLabel(fullRow && rows <= 2 && j % 2 == 1, fullRow && rows > 2);
      rider->MoveTo({x, RIDER_HEIGHT, z});
    }
  }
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
  selected->Deselect();
  AddCharacter(selected, true);
}

void Elevator::LimitLabelWidth(Camera& main, Canvas& canvas, glm::vec3 anchor) {
  // The label may grow as wide as the elevator itself stands on the screen at its own depth,
  // and no wider: the elevators do not overlap, so neither do their labels.
  ChipFitter* fitter = hud->gameObject().GetComponent<ChipFitter>();
  BoxCollider* box = gameObject().GetComponent<BoxCollider>();
  if (fitter == nullptr || box == nullptr) {
    return;
  }
  float half = box->size.x * _transform->localScale.x * 0.5f - LABEL_SIDE_MARGIN;
  Camera* ui = UICamera(scene());
  glm::vec2 left{0.0f};
  glm::vec2 right{0.0f};
  RectTransform::ScreenPointToLocalPointInRectangle(
      canvas.rectTransform(), glm::vec2(main.WorldToScreenPoint(anchor - glm::vec3(half, 0, 0))),
      ui, left);
  RectTransform::ScreenPointToLocalPointInRectangle(
      canvas.rectTransform(), glm::vec2(main.WorldToScreenPoint(anchor + glm::vec3(half, 0, 0))),
      ui, right);
  fitter->maxWidth = std::fabs(right.x - left.x);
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
