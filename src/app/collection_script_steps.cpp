/*
 * Adds the character collection to the automation scripts: a step that checks which tab is
 * selected, and a "collection" section in the state dump. Register hooks both into the runner, and
 * each looks the list controller up in the scene afresh when it runs, so nothing is cached between
 * calls. The section is written top down, from the list with its shelves and figures, through the
 * reveal, to the models on the stage. The writers share one JsonWriter, so each must close
 * whatever it opens and leave exactly one value after its caller's key.
 */
#include "app/collection_script_steps.h"

#include <fmt/format.h>

#include <string>

#include "app/json_writer.h"
#include "app/script_runner.h"
#include "collection/character_find_controller.h"
#include "collection/character_list_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/mesh_renderer.h"
#include "platform/nav_mesh_agent.h"
#include "platform/rewarded_video_client.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_query.h"
#include "stage/character.h"
#include "stage/stage_controller.h"

namespace liftload {

namespace {

CharacterListController* ListController(Engine& engine) {
  return engine.scene().FindObjectOfType<CharacterListController>(true);
}

// A missing button and an invisible one both give "hidden", so a script can't tell them apart;
// "unpressable" means the button is on view but not interactable.
std::string Offer(const Ref<Button>& button) {
  if (!button || !UIQuery::IsVisible(button->gameObject())) {
    return "hidden";
  }
  return button->IsInteractable() ? "pressable" : "unpressable";
}

// A figure is a silhouette while its tint is black.
bool IsSilhouette(const GameObject& figure) {
  // The first renderer found decides for the whole figure, and the match is exact: a tint of 0.01
  // in one channel already counts as found. A figure without a renderer also reads as "found".
  const MeshRenderer* renderer = figure.GetComponentInChildren<MeshRenderer>(true);
  return renderer != nullptr && renderer->color.r == 0.0f && renderer->color.g == 0.0f &&
         renderer->color.b == 0.0f;
}

void WriteShelf(JsonWriter& json, int weightClass, const GameObject& shelf) {
  json.BeginObject();
  json.Key("tab");
  json.Int(weightClass);
  json.Key("name");
  json.String(shelf.name());
  json.Key("shown");
  json.Bool(shelf.activeInHierarchy());
  json.Key("models");
  json.BeginArray();
  for (const GameObject* figure : shelf.children()) {
    json.BeginObject(JsonWriter::Layout::OneLine);
    json.Key("name");
    json.String(figure->name());
    json.Key("look");
    json.String(IsSilhouette(*figure) ? "silhouette" : "found");
    json.Key("new");
    // A figure without a "LabelNew" child is reported as not new.
    json.Bool(figure->Find("LabelNew") != nullptr && figure->Find("LabelNew")->activeSelf());
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

void WriteList(JsonWriter& json, const CharacterListController& list) {
  json.BeginObject();
  json.Key("open");
  json.Bool(list.characterListUI && list.characterListUI->activeInHierarchy());
  json.Key("currentTab");
  json.Int(list.currentTab);
  json.Key("findButton");
  json.String(Offer(list.buttonFind));
  json.Key("movieButton");
  json.String(Offer(list.buttonMovie));
  json.Key("videoOffered");
  json.Bool(list.IsVideoOffered());
  json.Key("complete");
  json.Bool(list.CheckCompleteCharacters());
  json.Key("shelves");
  json.BeginArray();
  for (int i = 0; i < CharacterListController::CLASSES; ++i) {
    // An unset shelf is left out rather than written as null, so a reader should go by each
    // entry's "tab" and not by its position: with slot 1 unset, the second entry has tab 2.
    if (const GameObject* shelf = list.listRootOfCharacters[static_cast<size_t>(i)].get()) {
      WriteShelf(json, i, *shelf);
    }
  }
  json.EndArray();
  json.EndObject();
}

void WriteReveal(JsonWriter& json, const CharacterFindController* find) {
  // The key is already written by the caller, so a value has to follow even without a controller.
  if (find == nullptr) {
    json.Null();
    return;
  }
  json.BeginObject();
  json.Key("running");
  json.Bool(find->isRevealing);
  json.Key("elevator");
  json.Int(find->elevator);
  json.Key("model");
  json.String(find->modelName);
  json.Key("characterPresent");
  json.Bool(static_cast<bool>(find->agent));
  json.Key("interfaceShown");
  json.Bool(find->characterFindUI && find->characterFindUI->activeInHierarchy());
  json.Key("triggers");
  json.BeginArray(JsonWriter::Layout::OneLine);
  for (const std::string& trigger : find->triggersSent) {
    json.String(trigger);
  }
  json.EndArray();
  json.EndObject();
}

// Gives an empty array when the tagged object, its StageController or the character list is
// absent; null entries in the list are skipped.
void WriteStageModels(JsonWriter& json, Engine& engine) {
  json.BeginArray(JsonWriter::Layout::OneLine);
  GameObject* gameController = engine.scene().FindWithTag("GameController");
  const StageController* stage =
      gameController != nullptr ? gameController->GetComponent<StageController>() : nullptr;
  if (stage != nullptr && stage->characters) {
    for (const Ref<Character>& character : *stage->characters) {
      if (character) {
        json.String(character->gameObject().name());
      }
    }
  }
  json.EndArray();
}

void WriteCollection(JsonWriter& json, Engine& engine) {
  CharacterListController* list = ListController(engine);
  if (list == nullptr) {
    json.Null();
    return;
  }
  json.BeginObject();
  json.Key("list");
  WriteList(json, *list);
  json.Key("reveal");
  WriteReveal(json, list->characterFindController.get());
  json.Key("stageModels");
  WriteStageModels(json, engine);
  json.EndObject();
}

}  // namespace

void CollectionScriptSteps::Register(ScriptRunner& runner) {
  runner.RegisterStep("expect-tab", [](ScriptRunner& r, const ScriptStep& step) {
    int tab = 0;
    // The count is checked first, so args[0] is read only when it exists.
    if (step.args.size() != 1 || !ScriptValues::ParseWholeNumber(step.args[0], tab)) {
      return StepResult::Fail("usage: expect-tab N (a whole number from 0)");
    }
    const CharacterListController* list = ListController(r.engine());
    if (list == nullptr) {
      return StepResult::Fail("the scene has no collection");
    }
    if (list->currentTab != tab) {
      return StepResult::Fail(fmt::format("expected tab {}, found tab {}", tab, list->currentTab));
    }
    return StepResult::Continue();
  });
  // The section's callback receives only the writer, so it carries the engine as a copied pointer;
  // the engine must outlive every dump that runs it.
  Engine* engine = &runner.engine();
  runner.stateDump().AddSection("collection",
                                [engine](JsonWriter& json) { WriteCollection(json, *engine); });
}

}  // namespace liftload
