#include "stage/character.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "platform/raycast_hit.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/audio_manager.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"

namespace liftload {

namespace {

const glm::vec4 COLOR_LOCKED{0.0f, 1.0f, 0.0f, 1.0f};
// Riders stand closer than people on the floor: their labels are smaller, hug their number and
// never shrink it, so that every rider of a stage reads at one size in the fullest elevator.
const Character::LabelStyle RIDING_LABEL{24, 24, {76.0f, 26.0f}, {-4.0f, 0.0f}};
// Canvas units a label and a lifted person keep from the screen's sides: room for the keyboard's
// focus outline round the label.
constexpr float SCREEN_MARGIN = 16.0f;
constexpr float REFERENCE_WIDTH = 1080.0f;   // the canvas's width
constexpr float RIDER_LABEL_PADDING = 3.0f;  // canvas units each side of a rider's number
// The floor label's chip reaches a quarter of its height down over the top of the head.
constexpr glm::vec2 FLOOR_LABEL_PIVOT{0.5f, 0.25f};
constexpr glm::vec2 RIDER_LABEL_PIVOT{0.5f, 0.5f};
const glm::vec4 LOCKED_CHIP{0.04f, 0.12f, 0.08f, 0.96f};

// The outermost canvas above a UI element: labels are placed in its space.
RectTransform* RootCanvasRect(GameObject& element) {
  // The walk goes on past the first canvas to the top, so with nested canvases the last one found,
  // the outermost, wins. The result is null when no ancestor has a canvas, and SetHUDPosition then
  // leaves the label where it is.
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
  MeasureModel();
  FitBody();
}

void Character::MeasureModel() {
  const glm::vec3 origin = transform().position();
  const glm::vec3 scale = transform().localScale;
  float top = origin.y;
  for (const MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
    top = std::max(top, renderer->bounds().max().y);
  }
  modelHeight_ = std::max((top - origin.y) / std::max(scale.y, 1e-3f), 0.1f);
  floorScale_ = std::max(FLOOR_SCALE, FLOOR_FIGURE_HEIGHT / modelHeight_);
  if (const BoxCollider* box = GetComponent<BoxCollider>()) {
    modelBox_ = box->size;
    modelBoxCentre_ = box->center;
  }
}

void Character::FitBody() {
  const bool riding = static_cast<bool>(elevator);
  const bool selected = stageController && stageController->selectedCharacter.get() == this;
  // A rider narrows with its cab on screens narrower than 9 : 16, as the cab itself does.
  const float rider = riding ? std::min(1.0f, elevator->transform().localScale.x) : 1.0f;
  const float scale = (riding ? rider : floorScale_) * (selected ? SELECTED_SCALE : 1.0f);
  transform().localScale = glm::vec3(scale);
  BoxCollider* box = GetComponent<BoxCollider>();
  if (box == nullptr) {
    return;
  }
  if (riding) {
    box->size = modelBox_;
    box->center = modelBoxCentre_;
    return;
  }
  // The whole place in the row, in the model's own units, from the floor up past the head.
  const float tall = std::max(modelBox_.y, modelHeight_);
  box->size = glm::vec3(floorPick.x, tall * scale, floorPick.y) / scale;
  box->center = glm::vec3(0.0f, box->size.y * 0.5f, 0.0f);
}

void Character::OnCompleteReady() {
  // Setting the place outright removes any small error left by the walk. The look target has the
  // same height and lies 0.1 nearer on z, so the person stands level and faces -z. Only the first
  // child is tilted, which leaves the facing of the root alone.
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
  ShowLabelPart("Selected", true);
  StyleLabel();
  glm::vec3 at = _transform->position();
  _transform->SetPosition({at.x, SELECTED_HEIGHT, at.z});
  FitBody();
  KeepOnScreen();
  SetHUDPosition();
}

void Character::Deselect() {
  if (stageController) {
    stageController->selectedCharacter = nullptr;
  }
  ShowLabelPart("Selected", false);
  StyleLabel();
  glm::vec3 at = _transform->position();
  _transform->SetPosition({at.x - selectedShift_, 0.0f, at.z});
  pos.x -= selectedShift_;
  selectedShift_ = 0.0f;
  FitBody();
  SetHUDPosition();
}

void Character::KeepOnScreen() {
  // A lifted person is enlarged: one standing at the screen's side steps in until all of it,
  // with a margin, is in view.
  if (!cameraMain) {
    return;
  }
  float left = std::numeric_limits<float>::max();
  float right = std::numeric_limits<float>::lowest();
  for (const MeshRenderer* renderer : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
    const glm::vec3 low = renderer->bounds().min();
    const glm::vec3 high = renderer->bounds().max();
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 point{(corner & 1) != 0 ? high.x : low.x, (corner & 2) != 0 ? high.y : low.y,
                            (corner & 4) != 0 ? high.z : low.z};
      const float x = cameraMain->WorldToScreenPoint(point).x;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  const glm::vec3 at = _transform->position();
  const float perUnit = cameraMain->WorldToScreenPoint(at + glm::vec3(1.0f, 0.0f, 0.0f)).x -
                        cameraMain->WorldToScreenPoint(at).x;
  if (left > right || std::fabs(perUnit) < 1e-3f) {
    return;
  }
  const float margin = SCREEN_MARGIN * cameraMain->screenSize().x / REFERENCE_WIDTH;
  float shift = 0.0f;
  if (left < margin) {
    shift = margin - left;
  } else if (right > cameraMain->screenSize().x - margin) {
    shift = cameraMain->screenSize().x - margin - right;
  }
  selectedShift_ = shift / perUnit;
  _transform->SetPosition({at.x + selectedShift_, at.y, at.z});
  pos.x += selectedShift_;
}

void Character::MoveTo(glm::vec3 _pos) {
  StopMotion();
  FitBody();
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
  StyleLabel();
  const float rise = elevator ? RIDER_TAG_HEIGHT : modelHeight_ * _transform->localScale.y;
  glm::vec3 screen = cameraMain->WorldToScreenPoint({pos.x, pos.y + rise, pos.z});
  glm::vec2 local{0.0f};
  RectTransform::ScreenPointToLocalPointInRectangle(*canvasRect, glm::vec2(screen), cameraUI.get(),
                                                    local);
  // The outermost people of a row stand near the screen's sides: their labels stay on it.
  const Rect area = canvasRect->rect();
  const float low = area.x + SCREEN_MARGIN + hud->sizeDelta.x * hud->pivot.x;
  const float high = area.x + area.width - SCREEN_MARGIN - hud->sizeDelta.x * (1.0f - hud->pivot.x);
  if (low <= high) {
    local.x = std::clamp(local.x, low, high);
  }
  hud->transform().localPosition = glm::vec3(local.x, local.y, 0.0f);
}

void Character::Lock() {
  isLocked = true;
  if (Text* label = LabelText(hud)) {
    label->color = COLOR_LOCKED;
  }
  // The green reads on a dark chip, and the padlock tells it without the colour.
  ShowLabelPart("Lock", true);
  if (GameObject* chip = hud ? hud->gameObject().Find("Chip") : nullptr) {
    if (Image* back = chip->GetComponent<Image>()) {
      back->color = LOCKED_CHIP;
    }
  }
}

void Character::StyleLabel() {
  // A rider's label is smaller than a label on the floor, so that the riders' labels of a full
  // elevator stay apart.
  Text* label = LabelText(hud);
  if (label == nullptr) {
    return;
  }
  RectTransform* box = label->rectTransform();
  if (!labelStyleRead_) {
    labelStyleRead_ = true;
    labelFloorStyle_ = {label->fontSize, label->fit.minFontSize, hud->sizeDelta,
                        box != nullptr ? box->sizeDelta : glm::vec2(0.0f)};
  }
  const bool riding = static_cast<bool>(elevator);
  const LabelStyle& style = riding ? RIDING_LABEL : labelFloorStyle_;
  label->fontSize = style.font;
  label->fit.minFontSize = style.minFont;
  hud->sizeDelta = style.size;
  if (box != nullptr) {
    box->sizeDelta = style.textInset;
  }
  hud->pivot = riding ? RIDER_LABEL_PIVOT : FLOOR_LABEL_PIVOT;
  if (riding) {
    hud->sizeDelta.x = std::max(label->Layout().width + RIDER_LABEL_PADDING * 2.0f, style.size.y);
  }
}

void Character::ShowLabelPart(const char* name, bool shown) {
  if (GameObject* part = hud ? hud->gameObject().Find(name) : nullptr) {
    part->SetActive(shown);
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

// The end of a drag must not count as a tap too, hence the test of dragging. With another person
// selected, a tapped rider stands for its elevator and stays aboard while the selected one joins
// it. With nobody selected, the same tap sends the rider home.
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
  PickUp();
}

void Character::PickUp() {
  AudioManager::PlayCharacterClickSE();
  if (Ref<Character> selected = SelectedCharacter()) {
    selected->Deselect();
  }
  if (Ref<Elevator> riding = elevator) {
    riding->SubCharacter(this, true);
  }
  StopMotion();
  FitBody();
}

void Character::PutInto(Ref<Elevator> target) {
  AudioManager::PlayCharacterClickSE();
  target->AddCharacter(this, true);
}

void Character::OnDrag(const PointerEventData& data) {
  if (IsDeaf() || !cameraMain) {
    return;
  }
  Ray ray = cameraMain->ScreenPointToRay(data.position);
  RaycastHit hit;
  // The ray is tested against the floor layer alone, so people and elevators in front do not catch
  // it. A hit at (1.2, 0, -3) puts the person at (1.2, 0.3, -3). The transform must be set before
  // DropTarget, which searches around it and not around the pointer.
  if (!Physics::Raycast(ray, hit, DRAG_RAY_LENGTH, layerMaskFloor)) {
    return;  // off the floor: stays at the last floor point
  }
  pos = glm::vec3(hit.point.x, DRAG_HEIGHT, hit.point.z);
  _transform->SetPosition(pos);
  SetHUDPosition();
  HighlightDropTarget(DropTarget());
}

void Character::HighlightDropTarget(Ref<Elevator> target) {
  // The elevator a release would board lights up under the dragged person.
  if (highlighted_ != target && highlighted_) {
    highlighted_->SetHighlighted(false);
  }
  highlighted_ = target;
  if (highlighted_) {
    highlighted_->SetHighlighted(true);
  }
}

void Character::OnEndDrag(const PointerEventData& data) {
  (void)data;
  if (IsDeaf()) {
    return;
  }
  pos = _transform->position();
  SetHUDPosition();
  HighlightDropTarget(nullptr);
  if (Ref<Elevator> target = DropTarget()) {
    PutInto(target);
  } else {
    AudioManager::PlayCharacterBackSE();
    ReturnToFloor();
  }
}

bool Character::Board(Ref<Elevator> target) {
  // The elevator it already rides in is refused before PickUp, which would otherwise take the
  // person out and put it back with sounds and a new layout.
  if (IsDeaf() || !target || target == elevator) {
    return false;
  }
  // As OnBeginDrag and OnEndDrag do, one after the other.
  PickUp();
  PutInto(target);
  return true;
}

bool Character::Leave() {
  Ref<Elevator> riding = elevator;
  if (IsDeaf() || !riding) {
    return false;
  }
  // Only its own selection is cleared here, whereas PickUp clears whoever is selected.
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
  const glm::vec3 at = _transform->position();
  BoxCollider* nearest =
      NearestDropCollider(Physics::OverlapSphere(at, DROP_RADIUS, layerMaskElevator), at);
  if (nearest == nullptr || nearest->gameObject().tag != "Elevator") {
    return nullptr;
  }
  return nearest->gameObject().GetComponent<Elevator>();
}

BoxCollider* Character::NearestDropCollider(const std::vector<BoxCollider*>& found,
                                            glm::vec3 point) {
  // Near the gap between two cabs the drop reaches both: the one the point lies over, or lies
  // nearest to, takes the person.
  BoxCollider* nearest = nullptr;
  float nearestDistance = 0.0f;
  for (BoxCollider* collider : found) {
    const glm::vec3 local = collider->transform().InverseTransformPoint(point) - collider->center;
    const glm::vec3 scale = glm::abs(collider->transform().lossyScale());
    const glm::vec3 outside = glm::max(glm::abs(local) - collider->size * 0.5f, 0.0f) * scale;
    const float distance = glm::length(glm::vec2(outside.x, outside.z));
    if (nearest == nullptr || distance < nearestDistance) {
      nearest = collider;
      nearestDistance = distance;
    }
  }
  return nearest;
}

// Walks back to its own floor place, wherever it was dropped or tapped, and lets the stage see
// whether what is left on the floor now solves it.
void Character::ReturnToFloor() {
  // CheckAnswer follows as soon as the walk starts, not when it ends. The person must therefore be
  // out of its elevator before this call: a tap and Leave call SubCharacter first, and a drag does
  // so in PickUp.
  MoveTo(orgPos);
  if (stageController) {
    stageController->CheckAnswer();
  }
}

}  // namespace liftload
