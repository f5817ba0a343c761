/*
 * Writes the stage's part of the JSON state dump: the stage, its characters and elevators, the
 * player record and the sounds started. Register adds one callback per section, and each reads the
 * live state when a dump is written. A writer gives every key a value, null where there is nothing
 * to show, so the entries of a list all have the same keys. Rectangles come either from world
 * points projected through the main camera and gathered in a ScreenBox, or from the UI's own
 * screen rectangles. Only the sounds section remembers anything between dumps.
 */
#include "app/stage_state_dump.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/json_writer.h"
#include "app/stage_script_steps.h"
#include "app/state_dump.h"
#include "backends/headless/recording_audio_output.h"
#include "data/user_data.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "stage/character.h"
#include "stage/elevator.h"
#include "stage/stage_controller.h"

namespace liftload {

namespace {

// Grows a screen rectangle, held as its two corners, by a world point in front of the camera.
class ScreenBox {
 public:
  // Keeps a reference, so the camera must outlive the box; the callers use it as a local within
  // one call.
  explicit ScreenBox(const Camera& camera) : camera_(camera) {}

  void Add(const glm::vec3& world) {
    const glm::vec3 screen = camera_.WorldToScreenPoint(world);
    // A point at or behind the camera has no meaningful place on the screen and would stretch the
    // rectangle wrongly. An object partly behind the camera is measured by its other points.
    if (screen.z <= 0.0f) {
      return;
    }
    low_ = glm::min(low_, glm::vec2(screen));
    high_ = glm::max(high_, glm::vec2(screen));
    empty_ = false;
  }
  void AddBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size) {
    for (int corner = 0; corner < 8; ++corner) {
      // Each bit of corner picks the side on one axis. Corner 5 is binary 101: plus in x, minus in
      // y, plus in z, so a size of (2, 4, 6) adds (1, -2, 3) to the centre.
      const glm::vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                           corner & 4 ? 0.5f : -0.5f};
      Add(glm::vec3(toWorld * glm::vec4(center + sign * size, 1.0f)));
    }
  }
  std::optional<Rect> rect() const {
    // Nothing when no point lay in front of the camera. The rectangle is not cut to the screen, so
    // it can reach past its edges.
    if (empty_) {
      return std::nullopt;
    }
    return Rect{low_.x, low_.y, high_.x - low_.x, high_.y - low_.y};
  }

 private:
  const Camera& camera_;
  // The corners start the wrong way round, low above high, so the first point added replaces both.
  glm::vec2 low_{1e9f};
  glm::vec2 high_{-1e9f};
  bool empty_ = true;
};

// Writes exactly one value either way, so the key written before it is never left without one.
void WriteRect(JsonWriter& json, const std::optional<Rect>& rect) {
  if (rect) {
    StateDump::WriteRect(json, *rect);
  } else {
    json.Null();
  }
}

int IndexOf(const StageController& stage, const Elevator* elevator) {
  for (int i = 0; i < StageController::ELEVATOR_COUNT; ++i) {
    // Compares addresses. The null test keeps a character without an elevator from matching an
    // empty slot; it gets -1 instead.
    if (elevator != nullptr && stage.elevators[static_cast<size_t>(i)].get() == elevator) {
      return i;
    }
  }
  return -1;
}

// The digit that boards the elevator (1 to 6 in reading order), 0 for a hidden one.
int NumberOf(const StageController& stage, const Elevator& elevator) {
  const std::vector<Ref<Elevator>> order = stage.ElevatorsInReadingOrder();
  // The cast only serves to build a Ref that can be compared; the elevator is not changed. The
  // order is the one solve-by-keys takes its digit from, so the dump shows the same number.
  auto at = std::find(order.begin(), order.end(), Ref<Elevator>(const_cast<Elevator*>(&elevator)));
  return at == order.end() ? 0 : static_cast<int>(at - order.begin()) + 1;
}

// Nothing when the character has no tag or the tag is not shown. TagTextSize relies on this before
// it uses hud.
std::optional<Rect> TagRect(const Character& character) {
  if (!character.hud || !character.hud->gameObject().activeInHierarchy()) {
    return std::nullopt;
  }
  return character.hud->ScreenRect();
}

// The cab without its riders: the elevator's own pieces.
std::optional<Rect> CabRect(const Elevator& elevator) {
  // An elevator without an object named "Cab" has a null rectangle in the dump.
  const GameObject* cab = elevator.gameObject().Find("Cab");
  return cab != nullptr ? StageStateDump::DrawnRect(*cab) : std::nullopt;
}

// A screen point, in the dump's canvas units.
void WritePoint(JsonWriter& json, const Engine& engine, const std::optional<glm::vec2>& point) {
  if (!point) {
    json.Null();
    return;
  }
  // Points arrive in screen pixels and are converted here, so callers must not convert them first.
  const glm::vec2 canvasPoint = StateDump::ToCanvasUnits(engine, *point);
  json.BeginObject(JsonWriter::Layout::OneLine);
  json.Key("x");
  json.Number(canvasPoint.x);
  json.Key("y");
  json.Number(canvasPoint.y);
  json.EndObject();
}

void WriteColor(JsonWriter& json, const glm::vec4& color) {
  json.BeginArray(JsonWriter::Layout::OneLine);
  for (int i = 0; i < 4; ++i) {
    json.Number(color[i]);
  }
  json.EndArray();
}

void WriteStage(JsonWriter& json, Engine& engine) {
  StageController* stage = StageScriptSteps::FindStageController(engine);
  if (stage == nullptr) {
    json.Null();
    return;
  }
  json.BeginObject(JsonWriter::Layout::OneLine);
  json.Key("stage");
  json.Int(stage->stage);
  json.Key("nElevators");
  json.Int(stage->nElevators);
  json.Key("nCharacters");
  json.Int(stage->nCharacters);
  json.Key("decimals");
  json.Int(stage->decimals);
  json.Key("hintUsed");
  json.Int(stage->hintUsed);
  json.Key("running");
  // The controller's other numbers are written even when no stage is running; this key tells the
  // two cases apart.
  json.Bool(stage->characters.has_value());
  json.Key("selectedCharacter");
  // Stays -1, written as null, when nobody is selected or the selected person is not in the list.
  int selected = -1;
  if (stage->characters && stage->selectedCharacter) {
    for (size_t i = 0; i < stage->characters->size(); ++i) {
      if ((*stage->characters)[i] == stage->selectedCharacter) {
        selected = static_cast<int>(i);
      }
    }
  }
  if (selected >= 0) {
    json.Int(selected);
  } else {
    json.Null();
  }
  json.EndObject();
}

// Unlike TagRect this does not ask whether the tag is shown, so a label can come with a null
// tagRect.
std::string LabelOf(const Character& character) {
  if (!character.hud) {
    return "";
  }
  const Text* text = character.hud->gameObject().GetComponentInChildren<Text>(true);
  return text != nullptr ? text->text : "";
}

void WriteCharacters(JsonWriter& json, Engine& engine) {
  json.BeginArray();
  StageController* stage = StageScriptSteps::FindStageController(engine);
  // Without a stage or its characters the section is an empty array, not null.
  if (stage != nullptr && stage->characters) {
    for (size_t i = 0; i < stage->characters->size(); ++i) {
      const Ref<Character>& character = (*stage->characters)[i];
      // Empty slots are left out, but index stays the place in the list, so the numbers may have
      // gaps and still fit tap-character and drag-character.
      if (!character) {
        continue;
      }
      json.BeginObject(JsonWriter::Layout::OneLine);
      json.Key("index");
      json.Int(static_cast<int64_t>(i));
      json.Key("weight");
      json.Number(character->weight);
      json.Key("answer");
      json.Int(character->answer);
      json.Key("elevator");
      const int elevator = IndexOf(*stage, character->elevator.get());
      if (elevator >= 0) {
        json.Int(elevator);
      } else {
        json.Null();
      }
      json.Key("locked");
      json.Bool(character->isLocked);
      json.Key("ready");
      // The same state the script steps wait for before they touch a character.
      json.Bool(character->enabled());
      json.Key("label");
      json.String(LabelOf(*character));
      json.Key("screen");
      // Null when the character's position is off the screen, even if part of its body is visible.
      WritePoint(json, engine,
                 StageScriptSteps::ScreenPointOf(engine, character->transform().position()));
      json.Key("rect");
      WriteRect(json, StageStateDump::DrawnRect(character->gameObject()));
      json.Key("pickRect");
      WriteRect(json, StageStateDump::PickRect(*character));
      json.Key("tagRect");
      WriteRect(json, TagRect(*character));
      json.Key("tagTextSize");
      if (const std::optional<int> size = StageStateDump::TagTextSize(*character)) {
        json.Int(*size);
      } else {
        json.Null();
      }
      json.EndObject();
    }
  }
  json.EndArray();
}

void WriteElevators(JsonWriter& json, Engine& engine) {
  json.BeginArray();
  StageController* stage = StageScriptSteps::FindStageController(engine);
  // The stage is tested in the loop condition, so without one the array is simply empty.
  for (int i = 0; stage != nullptr && i < StageController::ELEVATOR_COUNT; ++i) {
    const Ref<Elevator>& elevator = stage->elevators[static_cast<size_t>(i)];
    if (!elevator) {
      continue;
    }
    json.BeginObject(JsonWriter::Layout::OneLine);
    json.Key("index");
    json.Int(i);
    json.Key("visible");
    json.Bool(elevator->gameObject().activeInHierarchy());
    json.Key("capacity");
    json.Number(elevator->capacity);
    json.Key("total");
    json.Number(elevator->totalWeight);
    json.Key("remaining");
    json.Number(elevator->CheckRemaining());
    json.Key("riders");
    json.Int(static_cast<int64_t>(elevator->characters.size()));
    json.Key("label");
    // Both branches write label and labelColor, so the keys stay the same for an elevator without
    // a text.
    if (elevator->textHUD) {
      json.String(elevator->textHUD->text);
      json.Key("labelColor");
      WriteColor(json, elevator->textHUD->color);
    } else {
      json.Null();
      json.Key("labelColor");
      json.Null();
    }
    json.Key("number");
    json.Int(NumberOf(*stage, *elevator));
    json.Key("screen");
    // This is the point drag-character and solve drop a character on, not the middle of the cab's
    // picture.
    WritePoint(json, engine, StageScriptSteps::ElevatorDropPoint(engine, *elevator));
    json.Key("rect");
    WriteRect(json, CabRect(*elevator));
    json.Key("labelRect");
    WriteRect(json, StageStateDump::LabelRect(*elevator));
    json.EndObject();
  }
  json.EndArray();
}

void WriteRecord(JsonWriter& json) {
  const UserData* record = UserData::Held();
  // Held can return no record, and the section is then null.
  if (record == nullptr) {
    json.Null();
    return;
  }
  json.BeginObject(JsonWriter::Layout::OneLine);
  json.Key("coins");
  json.Int(record->coins);
  json.Key("isPound");
  json.Bool(record->isPound);
  json.Key("unlockCharacters");
  json.Int(record->unlockCharacters);
  // Only the stages cleared so far, as "stage": clears, to keep the line short.
  json.Key("clears");
  json.BeginObject(JsonWriter::Layout::OneLine);
  for (size_t i = 0; i < record->clears.size(); ++i) {
    if (record->clears[i] != 0) {
      // Clears are stored from 0 but stages are named from 1: clears[0] is written under "1".
      json.Key(std::to_string(i + 1));
      json.Int(record->clears[i]);
    }
  }
  json.EndObject();
  json.EndObject();
}

// The clips started since the previous dump, with their channel.
void WriteSounds(JsonWriter& json, size_t& seen) {
  json.BeginArray(JsonWriter::Layout::OneLine);
  // Only the recording output keeps a list of plays; with any other output the array stays empty.
  if (auto* recording = dynamic_cast<RecordingAudioOutput*>(&AudioOutput::Get())) {
    const std::vector<RecordingAudioOutput::Event> plays = recording->Plays();
    // With 5 plays seen and only 2 in the list now, counting starts again at 0 and both are
    // written.
    if (seen > plays.size()) {
      seen = 0;  // the recording was cleared
    }
    for (size_t i = seen; i < plays.size(); ++i) {
      json.String(plays[i].channel + ":" + plays[i].clip);
    }
    // Moved on only after writing, so the next dump begins with the first play this one did not
    // have.
    seen = plays.size();
  }
  json.EndArray();
}

}  // namespace

std::optional<Rect> StageStateDump::DrawnRect(const GameObject& object) {
  const Camera* camera = Camera::main();
  if (camera == nullptr || !object.activeInHierarchy()) {
    return std::nullopt;
  }
  // Every vertex, not the boxes round the meshes: a person seen from above is shorter on the
  // screen than its box.
  ScreenBox box(*camera);
  for (const MeshRenderer* renderer : object.GetComponentsInChildren<MeshRenderer>()) {
    // Tested before the mesh is read below, so renderers that draw nothing add no points.
    if (!renderer->IsDrawn()) {
      continue;
    }
    // Worked out once per renderer, as it is the same for all vertices of its mesh.
    const glm::mat4 toWorld = renderer->transform().LocalToWorldMatrix();
    for (const glm::vec3& position : renderer->mesh->positions) {
      box.Add(glm::vec3(toWorld * glm::vec4(position, 1.0f)));
    }
  }
  return box.rect();
}

// Covers the corners of every enabled collider, which makes it an outer bound: it does not tell
// whether something in front takes the press. CharacterTouchPoint finds that out by raycast.
std::optional<Rect> StageStateDump::PickRect(const Character& character) {
  const Camera* camera = Camera::main();
  if (camera == nullptr || !character.gameObject().activeInHierarchy()) {
    return std::nullopt;
  }
  ScreenBox box(*camera);
  for (const BoxCollider* collider :
       character.gameObject().GetComponentsInChildren<BoxCollider>()) {
    if (collider->enabled()) {
      box.AddBox(collider->transform().LocalToWorldMatrix(), collider->center, collider->size);
    }
  }
  return box.rect();
}

std::optional<int> StageStateDump::TagTextSize(const Character& character) {
  // Also guarantees that hud is set for the lines below.
  if (!TagRect(character)) {
    return std::nullopt;
  }
  const Text* text = character.hud->gameObject().GetComponentInChildren<Text>(true);
  if (text == nullptr) {
    return std::nullopt;
  }
  // Asks the laid-out text for its size, so the dump shows the size the layout arrived at.
  return text->Layout().fontSize;
}

std::optional<Rect> StageStateDump::LabelRect(const Elevator& elevator) {
  if (!elevator.hud || !elevator.hud->gameObject().activeInHierarchy()) {
    return std::nullopt;
  }
  // Starts with the label's own rectangle and widens it, since a graphic may stick out of its
  // parent. A label from x 0 to 100 with a part from 90 to 130 ends up 130 wide.
  Rect whole = elevator.hud->ScreenRect();
  for (const Graphic* graphic : elevator.hud->gameObject().GetComponentsInChildren<Graphic>()) {
    const Rect part = graphic->ScreenRect();
    const glm::vec2 low = glm::min(whole.min(), part.min());
    const glm::vec2 high = glm::max(whole.max(), part.max());
    whole = {low.x, low.y, high.x - low.x, high.y - low.y};
  }
  return whole;
}

void StageStateDump::Register(StateDump& dump, Engine& engine) {
  // The callbacks capture this pointer by value and use it at every dump, so the engine must still
  // exist then.
  Engine* running = &engine;
  dump.AddSection("stage", [running](JsonWriter& json) { WriteStage(json, *running); });
  dump.AddSection("characters", [running](JsonWriter& json) { WriteCharacters(json, *running); });
  dump.AddSection("elevators", [running](JsonWriter& json) { WriteElevators(json, *running); });
  dump.AddSection("record", [](JsonWriter& json) { WriteRecord(json); });
  // The count lives in shared storage because it must last from one dump to the next; copies of
  // the callback go on sharing it.
  auto seen = std::make_shared<size_t>(0);
  dump.AddSection("sounds", [seen](JsonWriter& json) { WriteSounds(json, *seen); });
}

}  // namespace liftload
