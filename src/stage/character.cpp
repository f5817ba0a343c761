#include "stage/character.h"

#include <vector>

#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/raycast_hit.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/audio_manager.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"

namespace liftload {

namespace {

const glm::vec4 COLOR_LOCKED{0.0f, 1.0f, 0.0f, 1.0f};

// The outermost canvas above a UI element: labels are placed in its space.
RectTransform* RootCanvasRect(GameObject& element) {
  Canvas* root = nullptr;
  for (GameObject* object = &element; object != nullptr; object = object->parent()) {
    if (Canvas* canvas = object->GetComponent<Canvas>()) {
      root = canvas;
    }
  }
  return root != nullptr ? &root->rectTransform() : nullptr;
}

Text* LabelText(const Ref<RectTransform>& hud) {
  return hud ? hud->gameObject().GetComponentInChildren<Text>(true) : nullptr;
}

}  // namespace

void Character::Awake() {
  cameraMain = Camera::main();
  if (GameObject* ui = scene().FindWithTag("UICamera")) {
    cameraUI = ui->GetComponent<Camera>();
  }
  _transform = &transform();
  layerMaskFloor = Layers::Mask(Layers::Floor);
  layerMaskElevator = Layers::Mask(Layers::Elevator);
}

void Character::Init(Ref<StageController> _stageController, glm::vec3 _pos, float _weight,
                     int decimals, Ref<GameObject> _hud) {
  stageController = _stageController;
  weight = _weight;
  hud = _hud ? _hud->GetComponent<RectTransform>() : nullptr;
  orgPos = _pos;
  pos = _pos;
  if (Text* label = LabelText(hud)) {
    label->text = Elevator::FormatWeight(weight, Elevator::FormatterOf(decimals));
  }
  canvasRect = hud ? RootCanvasRect(hud->gameObject()) : nullptr;
}

void Character::OnCompleteReady() {
  _transform->SetPosition(pos);
  _transform->LookAt({pos.x, pos.y, pos.z - 0.1f});
  if (gameObject().childCount() > 0) {
    if (TweenManager* tweens = TweenManager::Current()) {
      tweens->RotateTo(gameObject().GetChild(0)->transform(), {ARRIVAL_TILT_X, 0.0f, 0.0f},
                       ARRIVAL_TILT_TIME);
    }
  }
  if (hud) {
    hud->gameObject().SetActive(true);
  }
  SetHUDPosition();
  SetEnabled(true);
}

void Character::Select() {
  if (stageController) {
    stageController->selectedCharacter = this;
  }
  glm::vec3 at = _transform->position();
  _transform->SetPosition({at.x, SELECTED_HEIGHT, at.z});
  _transform->localScale *= SELECTED_SCALE;
}

void Character::Deselect() {
  if (stageController) {
    stageController->selectedCharacter = nullptr;
  }
  glm::vec3 at = _transform->position();
  _transform->SetPosition({at.x, 0.0f, at.z});
  _transform->localScale = glm::vec3(1.0f);
}

void Character::MoveTo(glm::vec3 _pos) {
  StopMotion();
  TweenManager* tweens = TweenManager::Current();
  if (tweens == nullptr) {
    return;
  }
  TweenOptions options;
  Ref<Character> self(this);
  options.onUpdate = [self] {
    if (self) {
      self->OnUpadteTweenMove();
    }
  };
  tweens->MoveTo(*_transform, _pos, MOVE_TIME, options);
}

void Character::OnUpadteTweenMove() {
  pos = _transform->position();
  SetHUDPosition();
}

void Character::SetHUDPosition() {
  if (!hud || !cameraMain || !canvasRect) {
    return;
  }
  glm::vec3 screen = cameraMain->WorldToScreenPoint({pos.x, pos.y, pos.z + HUD_OFFSET_Z});
  glm::vec2 local{0.0f};
  RectTransform::ScreenPointToLocalPointInRectangle(*canvasRect, glm::vec2(screen), cameraUI.get(),
                                                    local);
  hud->transform().localPosition = glm::vec3(local.x, local.y, 0.0f);
}

void Character::Lock() {
  isLocked = true;
  if (Text* label = LabelText(hud)) {
    label->color = COLOR_LOCKED;
  }
}

bool Character::IsDeaf() const {
  return isLocked || !enabled();
}

Ref<Character> Character::SelectedCharacter() const {
  return stageController ? stageController->selectedCharacter : nullptr;
}

void Character::StopMotion() {
  if (TweenManager* tweens = TweenManager::Current()) {
    tweens->StopTweens(gameObject());
  }
}

void Character::OnPointerClick(const PointerEventData& data) {
  if (IsDeaf() || data.dragging) {
    return;
  }
  Ref<Character> selected = SelectedCharacter();
  if (selected == this) {
    AudioManager::PlayCharacterClickSE();
    Deselect();
    return;
  }
  if (selected) {
    if (Ref<Elevator> riding = elevator) {
      // The elevator's chime answers, not a click.
      selected->Deselect();
      riding->AddCharacter(selected, true);
    } else {
      AudioManager::PlayCharacterClickSE();
      selected->Deselect();
      Select();
    }
    return;
  }
  if (Ref<Elevator> riding = elevator) {
    AudioManager::PlayCharacterBackSE();
    riding->SubCharacter(this, true);
    StopMotion();
    ReturnToFloor();
  } else {
    AudioManager::PlayCharacterClickSE();
    Select();
  }
}

void Character::OnBeginDrag(const PointerEventData& data) {
  (void)data;
  if (IsDeaf()) {
    return;
  }
  AudioManager::PlayCharacterClickSE();
  if (Ref<Character> selected = SelectedCharacter()) {
    selected->Deselect();
  }
  if (Ref<Elevator> riding = elevator) {
    riding->SubCharacter(this, true);
  }
  StopMotion();
}

void Character::OnDrag(const PointerEventData& data) {
  if (IsDeaf() || !cameraMain) {
    return;
  }
  Ray ray = cameraMain->ScreenPointToRay(data.position);
  RaycastHit hit;
  if (!Physics::Raycast(ray, hit, DRAG_RAY_LENGTH, layerMaskFloor)) {
    return;  // off the floor: stays at the last floor point
  }
  pos = glm::vec3(hit.point.x, DRAG_HEIGHT, hit.point.z);
  _transform->SetPosition(pos);
  SetHUDPosition();
}

void Character::OnEndDrag(const PointerEventData& data) {
  (void)data;
  if (IsDeaf()) {
    return;
  }
  pos = _transform->position();
  SetHUDPosition();
  if (Ref<Elevator> target = DropTarget()) {
    AudioManager::PlayCharacterClickSE();
    target->AddCharacter(this, true);
  } else {
    AudioManager::PlayCharacterBackSE();
    ReturnToFloor();
  }
}

bool Character::Board(Ref<Elevator> target) {
  if (IsDeaf() || !target || target == elevator) {
    return false;
  }
  // As OnBeginDrag and OnEndDrag do, one after the other.
  AudioManager::PlayCharacterClickSE();
  if (Ref<Character> selected = SelectedCharacter()) {
    selected->Deselect();
  }
  if (Ref<Elevator> riding = elevator) {
    riding->SubCharacter(this, true);
  }
  StopMotion();
  AudioManager::PlayCharacterClickSE();
  target->AddCharacter(this, true);
  return true;
}

bool Character::Leave() {
  Ref<Elevator> riding = elevator;
  if (IsDeaf() || !riding) {
    return false;
  }
  if (SelectedCharacter() == this) {
    Deselect();
  }
  AudioManager::PlayCharacterBackSE();
  riding->SubCharacter(this, true);
  StopMotion();
  ReturnToFloor();
  return true;
}

Ref<Elevator> Character::DropTarget() const {
  std::vector<BoxCollider*> found =
      Physics::OverlapSphere(_transform->position(), DROP_RADIUS, layerMaskElevator);
  if (found.empty() || found.front()->gameObject().tag != "Elevator") {
    return nullptr;
  }
  return found.front()->gameObject().GetComponent<Elevator>();
}

// Walks back to its own floor place, wherever it was dropped or tapped, and lets the stage see
// whether what is left on the floor now solves it.
void Character::ReturnToFloor() {
  MoveTo(orgPos);
  if (stageController) {
    stageController->CheckAnswer();
  }
}

}  // namespace liftload
