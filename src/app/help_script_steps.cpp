/*
 * Adds a "help" section to the runner's state dump. Registering only stores a callback; when it is
 * called, it looks up the help controller in the scene of that moment and writes the panel's state
 * as one JSON value. Without a controller that value is null, while a missing part of the panel is
 * written as null or false under its usual key.
 */
#include "app/help_script_steps.h"

#include <string>

#include "app/json_writer.h"
#include "app/script_runner.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "screens/help_animation.h"
#include "screens/help_controller.h"

namespace liftload {

namespace {

HelpController* FindHelp(Engine& engine) {
  GameObject* object = engine.scene().Find("HelpController");
  return object != nullptr ? object->GetComponent<HelpController>() : nullptr;
}

void WriteLabel(JsonWriter& json, const char* name, const Ref<Text>& label) {
  json.Key(name);
  if (label) {
    json.String(label->text);
  } else {
    json.Null();
  }
}

void WriteShown(JsonWriter& json, const char* name, const Ref<GameObject>& object) {
  json.Key(name);
  json.Bool(object && object->activeSelf());
}

// Both paths write exactly one value, as the key in front of it requires.
void WriteHelp(JsonWriter& json, Engine& engine) {
  const HelpController* help = FindHelp(engine);
  if (help == nullptr) {
    json.Null();
    return;
  }
  json.BeginObject();
  json.Key("open");
  json.Bool(help->isOpen());
  json.Key("page");
  json.Int(help->page);
  json.Key("scroll");
  if (help->scrollRect) {
    json.Number(help->scrollRect->horizontalNormalizedPosition());
  } else {
    json.Null();
  }
  WriteShown(json, "leftShown", help->leftButton);
  WriteShown(json, "rightShown", help->rightButton);
  json.Key("animatorsEnabled");
  json.BeginArray(JsonWriter::Layout::OneLine);
  for (const Ref<Animator>& animator : help->animators) {
    // An empty entry is written as false, not skipped, so a position in the array still stands for
    // the same animator.
    json.Bool(animator && animator->enabled());
  }
  json.EndArray();
  json.Key("example");
  if (const HelpAnimation* example = help->helpAnimation.get()) {
    json.BeginObject(JsonWriter::Layout::OneLine);
    WriteLabel(json, "elevator1", example->textElevator1HUD);
    WriteLabel(json, "elevator2", example->textElevator2HUD);
    WriteLabel(json, "character", example->textCharHUD);
    json.EndObject();
  } else {
    json.Null();
  }
  json.EndObject();
}

}  // namespace

void HelpScriptSteps::Register(ScriptRunner& runner) {
  // The callback keeps this pointer, so the engine must live as long as the state dump is in use.
  Engine* engine = &runner.engine();
  runner.stateDump().AddSection("help", [engine](JsonWriter& json) { WriteHelp(json, *engine); });
}

}  // namespace liftload
