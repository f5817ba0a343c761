/*
 * Turns taps, drags and keyboard moves into changes of where a person stands, and keeps the weight
 * label over it. Init and then OnCompleteReady must run before the person answers the player.
 * Input ends in one of two ways: AddCharacter on an elevator, or SubCharacter followed by
 * ReturnToFloor. The elevator answers by calling MoveTo for its riders, and each tween step copies
 * the transform into pos and places the label from pos. The stage controller holds the one shared
 * selection, so a tap on one person can move another.
 */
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
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "services/audio_manager.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"

namespace liftload {

namespace {

const glm::vec4 COLOR_LOCKED{0.0f, 1.0f, 0.0f, 1.0f};
constexpr float SELECTED_LABEL_RISE = 0.8f;  // label heights
// Riders stand closer than people on the floor: their labels are narrower, with less room
// round the number, and smaller still in a crowded elevator.
const Character::LabelStyle RIDING_LABEL{22, 15, {74.0f, 30.0f}, {-6.0f, 0.0f}};
const Character::LabelStyle COMPACT_LABEL{18, 13, {58.0f, 26.0f}, {-4.0f, 0.0f}};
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

// The weight arrives already rounded and in the display unit; decimals only picks how it is
// printed. The place is stored twice because pos changes with each walk and drag, while orgPos
// stays as the goal of ReturnToFloor.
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

// The selection is recorded before StyleLabel runs, because StyleLabel compares it with this
// person to decide whether to raise the label. The scale is multiplied, so a second Select without
// a Deselect between would give 1.3 * 1.3 = 1.69; the click handler deselects first.
void Character::Select() {
  if (stageController) {
    stageController->selectedCharacter = this;
  }
  ShowLabelPart("Selected", true);
  StyleLabel();
  glm::vec3 at = _transform->position();
  _transform->SetPosition({at.x, SELECTED_HEIGHT, at.z});
  _transform->localScale *= SELECTED_SCALE;
}

void Character::Deselect() {
  if (stageController) {
    stageController->selectedCharacter = nullptr;
  }
  ShowLabelPart("Selected", false);
  StyleLabel();
  glm::vec3 at = _transform->position();
  _transform->SetPosition({at.x, 0.0f, at.z});
  // The scale is set to exactly 1 and not divided by 1.3, so repeated selections cannot drift.
  // This relies on a character root whose normal scale is 1 and whose floor height is 0.
  _transform->localScale = glm::vec3(1.0f);
}

void Character::MoveTo(glm::vec3 _pos) {
  // An older walk has to end first, or two tweens would write the same position. The callback
  // holds a Ref and tests it, since the person may be destroyed with its stage in mid-walk.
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
  // Styling again at each placement lets the label follow a change of elevator without a separate
  // call: the first tween step after boarding or leaving already picks the right size.
  StyleLabel();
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
  // The green reads on a dark chip, and the padlock tells it without the colour.
  ShowLabelPart("Lock", true);
  if (GameObject* chip = hud ? hud->gameObject().Find("Chip") : nullptr) {
    if (Image* back = chip->GetComponent<Image>()) {
      back->color = LOCKED_CHIP;
    }
  }
}

// The flags are stored and count only while the person rides. Left over from an earlier ride, they
// do not affect the label on the floor.
void Character::SetRiderLabel(bool raised, bool compact) {
  labelRaised_ = raised;
  labelCompact_ = compact;
  StyleLabel();
}

void Character::StyleLabel() {
  // A rider's label is smaller than a label on the floor, so that four riders side by side
  // keep their labels apart; in a full row every other label stands one label higher.
  Text* label = LabelText(hud);
  if (label == nullptr) {
    return;
  }
  RectTransform* box = label->rectTransform();
  if (!labelStyleRead_) {
    // The floor look is read from the label itself, once, before this method first changes it. A
    // later read would take the rider sizes for the floor sizes, and the label could not grow
    // back.
    labelStyleRead_ = true;
    labelFloorStyle_ = {label->fontSize, label->fit.minFontSize, hud->sizeDelta,
                        box != nullptr ? box->sizeDelta : glm::vec2(0.0f)};
    labelFloorPivot_ = hud->pivot;
  }
  const bool riding = static_cast<bool>(elevator);
  const LabelStyle& style = !riding         ? labelFloorStyle_
                            : labelCompact_ ? COMPACT_LABEL
                                            : RIDING_LABEL;
  label->fontSize = style.font;
  label->fit.minFontSize = style.minFont;
  hud->sizeDelta = style.size;
  if (box != nullptr) {
    box->sizeDelta = style.textInset;
  }
  // The pivot is measured in label heights, and lowering it moves the label up. Starting again
  // from the floor pivot keeps repeated calls from adding up. With a floor pivot of 0.5, a raised
  // rider gets -0.5 and its 30-unit label stands 30 units higher; a selected person gets -0.3.
  hud->pivot = labelFloorPivot_;
  if (riding && labelRaised_) {
    hud->pivot.y -= 1.0f;
  }
  // A selected person stands lifted and enlarged: its label rises clear of its head.
  if (!riding && stageController && stageController->selectedCharacter.get() == this) {
    hud->pivot.y -= SELECTED_LABEL_RISE;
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
  // A walk still running would pull the person away from the pointer during the drag. SubCharacter
  // has already dropped it from the rider list, so the new layout of that elevator does not start
  // another walk for it.
  StopMotion();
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
  std::vector<BoxCollider*> found =
      Physics::OverlapSphere(_transform->position(), DROP_RADIUS, layerMaskElevator);
  // Only the first collider found within the radius is looked at, in the order the physics query
  // returns. Without the tag the drop counts as one on the floor.
  if (found.empty() || found.front()->gameObject().tag != "Elevator") {
    return nullptr;
  }
  return found.front()->gameObject().GetComponent<Elevator>();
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
