#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/pointer_handlers.h"
#include "platform/ref.h"

namespace liftload {

class BoxCollider;
class Camera;
class Elevator;
class GameObject;
class RectTransform;
class StageController;
class Transform;

// One person of the puzzle: a model on the floor or in an elevator, with its weight label kept
// over it on the canvas. The player drags it onto an elevator, or taps it and then an elevator
// (or a rider of one). A tapped rider, or one dropped anywhere but on an elevator, walks back to
// its own floor place. A hinted character is locked and ignores the player. It stays switched
// off (deaf to the pointer) until it has walked in to its place.
class Character : public Component,
                  public IPointerClickHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
 public:
  // How a weight label is drawn: font sizes, the label's size and its text's inset.
  struct LabelStyle {
    int font = 0;
    int minFont = 0;
    glm::vec2 size{0.0f};
    glm::vec2 textInset{0.0f};  // the text's sizeDelta within the label
  };

  float weight = 0.0f;     // rounded, in the display unit
  int answer = 0;          // elevator index of the reference split
  Ref<Elevator> elevator;  // the elevator it rides in; none on the floor
  Ref<StageController> stageController;
  Ref<Camera> cameraMain;
  Ref<Camera> cameraUI;           // the camera of the object tagged "UICamera"
  Ref<RectTransform> canvasRect;  // the root canvas of the weight label
  unsigned layerMaskFloor = 0;
  unsigned layerMaskElevator = 0;
  glm::vec3 pos{0.0f};     // the last place set or read; the label is placed from it
  glm::vec3 orgPos{0.0f};  // its own place on the floor
  bool isLocked = false;
  Ref<RectTransform> hud;  // its weight label
  // The part of the floor a press takes the person by: its whole place in the rows, world
  // units across and deep (set by the generator; a rider keeps its model's own box).
  glm::vec2 floorPick{1.38f, 1.45f};

  static constexpr float MOVE_TIME = 0.5f;         // seconds of a walk
  static constexpr float SELECTED_HEIGHT = 0.5f;   // a selected character is lifted
  static constexpr float SELECTED_SCALE = 1.3f;    // and enlarged
  static constexpr float DRAG_HEIGHT = 0.3f;       // a dragged one hovers at this height
  static constexpr float DRAG_RAY_LENGTH = 25.0f;  // world units
  static constexpr float DROP_RADIUS = 0.5f;       // how near an elevator a drop counts
  // People on the floor are drawn larger than riders, so that a finger can take them: at
  // least this scale, and at least this tall in world units.
  static constexpr float FLOOR_SCALE = 1.6f;
  static constexpr float FLOOR_FIGURE_HEIGHT = 1.8f;
  static constexpr float RIDER_TAG_HEIGHT = 0.45f;  // a rider's label on its chest, world units
  // Canvas units from one rider's label centre to the next in a row: the widest weight ("133.5")
  // at the riders' one text size with its padding, and a gap.
  static constexpr float RIDER_LABEL_ROOM = 83.0f;
  static constexpr float ARRIVAL_TILT_TIME = 1.0f;  // seconds
  static constexpr float ARRIVAL_TILT_X = -15.0f;   // degrees

  void Awake() override;

  // Sets up a newly created character with its place, weight and label (a label object with a
  // RectTransform and a text).
  void Init(Ref<StageController> _stageController, glm::vec3 _pos, float _weight, int decimals,
            Ref<GameObject> _hud);
  // End of the walk in: stands at its place, shows its label and starts to listen.
  void OnCompleteReady();
  void Select();
  void Deselect();
  // Walks to a world point in MOVE_TIME, the label following.
  void MoveTo(glm::vec3 _pos);
  void Lock();
  // Puts the weight label on its person: on the floor a chip touching the top of the head, in
  // an elevator on the chest (riders stand close, and a label above a head would sit on the
  // rider behind).
  void SetHUDPosition();
  // The scale of the person on the floor, before a selection enlarges it.
  float floorScale() const { return floorScale_; }
  void OnUpadteTweenMove();

  // The moves of a drag without the pointer (the keyboard's): boards `target` as a drop on it
  // would, from the floor or from another elevator. False when the character ignores the
  // player or already rides there.
  bool Board(Ref<Elevator> target);
  // A rider goes back to its floor place as a tap on it would send it. False on the floor.
  bool Leave();

  void OnPointerClick(const PointerEventData& data) override;
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

  // Ignores the player: locked, or still switched off.
  bool IsDeaf() const;
  // Of the elevators' colliders a drop at the point reaches, the one it lies over or nearest to.
  static BoxCollider* NearestDropCollider(const std::vector<BoxCollider*>& found, glm::vec3 point);

 private:
  void StopMotion();
  Ref<Character> SelectedCharacter() const;
  Ref<Elevator> DropTarget() const;
  void ReturnToFloor();
  // Shows or hides a part of the weight label ("Selected", "Lock").
  void ShowLabelPart(const char* name, bool shown);
  void StyleLabel();
  // The scale and the pick box of where it is now: on the floor or riding, selected or not.
  void FitBody();
  void MeasureModel();
  // Steps a lifted person in from the screen's side until all of it is in view.
  void KeepOnScreen();
  void HighlightDropTarget(Ref<Elevator> target);
  // The two halves of a move into an elevator, by drag or by keyboard: lifted off the floor or
  // out of its elevator, then put into the target.
  void PickUp();
  void PutInto(Ref<Elevator> target);

  Ref<Elevator> highlighted_;  // the elevator lit as the drop target of this drag

  bool labelStyleRead_ = false;
  LabelStyle labelFloorStyle_;
  float modelHeight_ = 1.0f;  // world units at scale 1
  float floorScale_ = FLOOR_SCALE;
  float selectedShift_ = 0.0f;  // world units a lifted person stepped in from the side
  glm::vec3 modelBox_{0.0f};    // the model's own collider: size and centre
  glm::vec3 modelBoxCentre_{0.0f};

  Transform* _transform = nullptr;  // own transform: lives exactly as long as this component
};

}  // namespace liftload
