/*
 * Runs the game on a headless device and drives it one frame at a time. The constructor opens only
 * the services; Build() then makes the device, the engine and the scene, which nearly all the
 * other helpers need. Taps and drags become pointer events injected into the device, each followed
 * by a frame that handles it, while some stage helpers call the game's click handlers directly.
 * Results are read back from the scene's objects, from the audio recorder and from the files in
 * the temporary directory, and the last two stay in place across a Restart().
 */
#include "support/game/game_test_scene.h"

#include <cmath>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "data/user_data.h"
#include "demo/demo_controller.h"
#include "platform/analytics_client.h"
#include "platform/audio_clip.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/game_object.h"
#include "platform/physics_raycaster.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/stage_select_controller.h"
#include "screens/title_controller.h"
#include "services/audio_manager.h"
#include "stage/character.h"
#include "stage/character_generator.h"
#include "stage/elevator.h"
#include "stage/stage_catalogue.h"
#include "stage/stage_controller.h"

namespace liftload::testing {

namespace {

// How far in front of its riders' area a tap on an elevator lands, inside its collider.
constexpr float ELEVATOR_FRONT_TAP = 0.2f;
// The floor point beside the elevators: in front of the front row, clear of the people's rows.
const glm::vec3 FLOOR_BESIDE{0.0f, 0.0f, 2.0f};
// Moves in one drag, evenly spaced; the last one lands exactly on the target.
constexpr int DRAG_STEPS = 6;
// The most frames the title takes to come up after the splash.
constexpr int TITLE_FRAMES = 10;

// The samples are silence: tests tell clips apart by name alone.
std::shared_ptr<const AudioClip> Named(const std::string& name) {
  return std::make_shared<const AudioClip>(name, std::vector<float>(441, 0.0f));
}

// Replaces the clips on the manager while the scene is still being built, so music started as the
// scene wakes is already recorded under its field name.
void NameClips(AudioManager& manager) {
  manager.titleBGM = Named("titleBGM");
  manager.gameBGM = Named("gameBGM");
  manager.buttonSE = Named("buttonSE");
  manager.showStageSelectSE = Named("showStageSelectSE");
  manager.stageSelectSE = Named("stageSelectSE");
  manager.stageStartSE = Named("stageStartSE");
  manager.characterClickSE = Named("characterClickSE");
  manager.characterBackSE = Named("characterBackSE");
  manager.elevatorChimeSE = Named("elevatorChimeSE");
  manager.elevatorJustChimeSE = Named("elevatorJustChimeSE");
  manager.elevatorOverAlertSE = Named("elevatorOverAlertSE");
  manager.moveSE = Named("moveSE");
  manager.pageSE = Named("pageSE");
  manager.clearSE = Named("clearSE");
}

// Turns an empty reference into an exception that says what is missing, so a test fails with a
// message instead of crashing on a null access.
template <typename T>
T& Present(const Ref<T>& ref, const char* what) {
  if (!ref) {
    throw std::runtime_error(std::string("the scene has no ") + what);
  }
  return *ref;
}

// The world point in the middle of an object's box collider.
glm::vec3 ColliderMiddle(const GameObject& object) {
  // Without a box the object's own origin is used. The centre is in local space, so it goes
  // through the transform to take in position, rotation and scale.
  const BoxCollider* box = object.GetComponent<BoxCollider>();
  const glm::vec3 local = box != nullptr ? box->center : glm::vec3(0.0f);
  return object.transform().TransformPoint(local);
}

}  // namespace

GameTestScene::GameTestScene(std::string language, glm::ivec2 screen)
    : language_(std::move(language)), screen_(screen) {
  OpenServices();
}

GameTestScene::~GameTestScene() {
  CloseRun();
}

GameScene::Built& GameTestScene::Build(bool debugPanel) {
  GameSceneOptions options;
  options.debug = debugPanel;
  return Build(options);
}

GameScene::Built& GameTestScene::Build(const GameSceneOptions& options, const Extras& extras) {
  // The engine is built on the device, so the device comes first. A second Build() needs the
  // earlier run closed before it, as Restart() does.
  device_ = std::make_unique<HeadlessDevice>(screen_);
  engine_ = std::make_unique<Engine>(*device_);
  // The scene's own build nests in this one, so that nothing wakes before the extras are in.
  scene().BeginBuild();
  // Stored before the extras run, so that they can already reach the game's parts through stage(),
  // elevator() and the other helpers.
  built_ = GameScene::Build(*engine_, options);
  NameClips(*built_.audioManager);
  if (extras) {
    extras(*this);
  }
  scene().EndBuild();
  return built_;
}

// Builds with default options: a debug panel or extras given to the earlier Build() are not
// carried over. References taken from the old run must not be used afterwards.
GameScene::Built& GameTestScene::Restart() {
  CloseRun();
  OpenServices();
  return Build();
}

Scene& GameTestScene::scene() {
  return engine_->scene();
}

UserData& GameTestScene::record() {
  return UserData::GetInstance();
}

void GameTestScene::OpenServices() {
  GameServicesDescription description;
  description.dataDir = dir_.Path();
  description.externalDir = "";
  description.language = language_;
  description.seed = 20261223u;
  // Gives the same moment on every call and in every run. Advance() steps frames but does not move
  // this clock, so no new day begins during a test.
  description.clock = [] {
    return *DateTime::FromParts(2026, 12, 23, 10, 0, 0, 0, DateTimeKind::LOCAL, 540);
  };
  // One recorder serves all runs and nothing here empties it, so call ClearSounds() before a
  // Restart() to count only the new run's sounds.
  description.audio = audio_;
  services_.emplace(description);
}

// The engine goes before the device it runs on, and the services go last, so objects torn down
// with the scene still find them open. Resetting an empty member does nothing, so this also works
// if Build() was never called.
void GameTestScene::CloseRun() {
  engine_.reset();
  device_.reset();
  services_.reset();
}

// ---- the game's parts ----

StageController& GameTestScene::stage() const {
  return Present(built_.stageController, "stage controller");
}

Elevator& GameTestScene::elevator(int index) const {
  // A bad index throws from at(), a negative one too, since the cast makes it huge; an empty slot
  // throws from Present().
  return Present(built_.elevators.at(static_cast<size_t>(index)), "elevator");
}

CharacterGenerator& GameTestScene::generator() const {
  // The generator and the demo are looked up on the stage controller's own object; wrapping the
  // pointer in a Ref lets Present() report a missing one.
  return Present(Ref<CharacterGenerator>(stage().GetComponent<CharacterGenerator>()),
                 "character generator");
}

DemoController& GameTestScene::demo() const {
  return Present(Ref<DemoController>(stage().GetComponent<DemoController>()), "demo");
}

StageSelectController& GameTestScene::stageSelect() const {
  return Present(built_.stageSelectController, "stage select controller");
}

GameObject& GameTestScene::gameController() const {
  return stage().gameObject();
}

PhysicsRaycaster& GameTestScene::Picking() const {
  return *Present(built_.mainCamera, "main camera").GetComponent<PhysicsRaycaster>();
}

BoxCollider& GameTestScene::ElevatorCollider(int index) const {
  return *elevator(index).GetComponent<BoxCollider>();
}

bool GameTestScene::InputEnabled() const {
  return Present(built_.eventSystem, "event system").enabled();
}

bool GameTestScene::PickingEnabled() const {
  return Picking().enabled();
}

// ---- time ----

void GameTestScene::Frame() {
  engine_->Step();
}

void GameTestScene::Advance(float seconds) {
  // Adding 0.5 rounds to the nearest frame: a quotient of 5.9999 from float division still gives 6
  // frames, not 5. Less than half a step runs none.
  const int frames = static_cast<int>(seconds / HeadlessDevice::kDefaultStep + 0.5f);
  for (int i = 0; i < frames; ++i) {
    Frame();
  }
}

void GameTestScene::FrameWith(std::vector<AppEvent> events) {
  // Goes to RunFrame() instead of Step(), so all input fields other than the notices keep their
  // defaults.
  FrameInput input;
  input.app = std::move(events);
  engine_->RunFrame(input);
}

// ---- input ----

glm::vec2 GameTestScene::ScreenPoint(const glm::vec3& world) const {
  // Drops the depth. The result holds only for the camera's present position, so compute it again
  // after the camera has moved.
  return glm::vec2(Present(built_.mainCamera, "main camera").WorldToScreenPoint(world));
}

// Press and release fall in separate frames, so a tap moves the game on by two frames.
void GameTestScene::Tap(glm::vec2 screen) {
  device_->InjectPointer({PointerEvent::Type::Down, screen});
  Frame();
  device_->InjectPointer({PointerEvent::Type::Up, screen});
  Frame();
}

void GameTestScene::Tap(GameObject& element) {
  Tap(RectTransform::Of(element).ScreenRect().center());
}

void GameTestScene::Drag(glm::vec2 from, glm::vec2 to) {
  device_->InjectPointer({PointerEvent::Type::Down, from});
  Frame();
  // Starts at 1 because the press already covers the starting point. From x = 0 to x = 60 the
  // moves land on 10, 20 and so on up to 60, and the release repeats 60; the whole drag takes 8
  // frames.
  for (int i = 1; i <= DRAG_STEPS; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(DRAG_STEPS);
    device_->InjectPointer({PointerEvent::Type::Move, glm::mix(from, to, t)});
    Frame();
  }
  device_->InjectPointer({PointerEvent::Type::Up, to});
  Frame();
}

glm::vec2 GameTestScene::CharacterPoint(const class Character& character) const {
  return ScreenPoint(ColliderMiddle(character.gameObject()));
}

void GameTestScene::TapCharacter(const class Character& character) {
  Tap(CharacterPoint(character));
}

void GameTestScene::TapElevator(int index) {
  const GameObject& object = elevator(index).gameObject();
  const BoxCollider& box = *object.GetComponent<BoxCollider>();
  // Worked out in the collider's local space: middle in x, top face in y, just inside the low-z
  // edge. With a centre z of 0 and a depth of 3, z is -1.5 + 0.2 = -1.3.
  const glm::vec3 front{box.center.x, box.center.y + box.size.y * 0.5f,
                        box.center.z - box.size.z * 0.5f + ELEVATOR_FRONT_TAP};
  Tap(ScreenPoint(object.transform().TransformPoint(front)));
}

void GameTestScene::DragCharacterTo(const class Character& character, glm::vec2 screen) {
  Drag(CharacterPoint(character), screen);
}

void GameTestScene::DragCharacterToElevator(const class Character& character, int index) {
  DragCharacterTo(character, ElevatorDropPoint(index));
}

void GameTestScene::DragCharacterToFloor(const class Character& character) {
  DragCharacterTo(character, FloorPoint());
}

glm::vec2 GameTestScene::ElevatorDropPoint(int index) const {
  // Here height is a length along z, not a vertical one: an elevator at z = 1 with height 3 gives
  // z = -0.5. The offset is in world units and ignores the elevator's rotation and scale.
  const Elevator& lift = elevator(index);
  // The riders' rows run from the elevator's position towards the camera.
  return ScreenPoint(lift.transform().position() + glm::vec3(0.0f, 0.0f, -lift.height * 0.5f));
}

glm::vec2 GameTestScene::FloorPoint() const {
  return ScreenPoint(FLOOR_BESIDE);
}

// ---- the stage ----

void GameTestScene::OpenStageFromSelect(int stageNumber) {
  // Calls the button's handler directly, so it does not depend on the event system being enabled
  // or the button being visible.
  stageSelect().OnClickStageButton(stageNumber);
}

void GameTestScene::ToStageSelect() {
  // Runs no frame if the title is already up. If it is still missing after the last try, the start
  // handler is called all the same.
  for (int i = 0; i < TITLE_FRAMES && !Panel("TitleUI").activeSelf(); ++i) {
    Frame();  // the splash ends, then the title comes up
  }
  Present(built_.titleController, "title controller").OnClickStart();
}

void GameTestScene::AwaitStageStart() {
  // The extra 0.1 s keeps frame rounding from stopping just short of the end of the walk.
  Advance(StageController::WALK_TIME_FROM_DEMO + 0.1f);
}

void GameTestScene::StartStageNow(int stageNumber) {
  // Checked first, so a wrong number fails with a clear message before any frame runs.
  if (!StageCatalogue::Lookup(stageNumber)) {
    throw std::runtime_error("no stage " + std::to_string(stageNumber));
  }
  ToStageSelect();
  OpenStageFromSelect(stageNumber);
  AwaitStageStart();
}

void GameTestScene::StartPuzzle(int stageNumber, int nElevators, const std::vector<Person>& people,
                                int decimals) {
  ToStageSelect();
  // What a stage button does, with the test's numbers instead of the catalogue's.
  Panel("StageSelectUI").SetActive(false);
  stage().StartStage(stageNumber, nElevators, static_cast<int>(people.size()), decimals);
  AwaitStageStart();
  // Each elevator's capacity is the exact sum of its people's weights: 30 and 25 answering 0 and
  // 20 answering 1 give 55 and 20. An answer outside 0 to nElevators - 1 makes at() throw, as does
  // having more people than the stage has characters.
  std::vector<float> capacities(static_cast<size_t>(nElevators), 0.0f);
  std::vector<class Character*> characters = Characters();
  for (size_t i = 0; i < people.size(); ++i) {
    class Character& character = *characters.at(i);
    // Done after the start has played, so the start cannot overwrite these numbers. The person
    // keeps its position and label object; only its weight and decimals are new.
    character.Init(stage(), character.orgPos, people[i].weight, decimals,
                   character.hud ? &character.hud->gameObject() : nullptr);
    character.answer = people[i].answer;
    capacities.at(static_cast<size_t>(people[i].answer)) += people[i].weight;
  }
  for (int j = 0; j < StageController::ELEVATOR_COUNT; ++j) {
    if (j < nElevators) {
      // An elevator that is nobody's answer gets capacity 0 but still belongs to the stage, unlike
      // the ones below, which get no stage at all.
      elevator(j).Init(stage(), capacities[static_cast<size_t>(j)]);
    } else {
      elevator(j).Init(nullptr, 0.0f);
    }
  }
  // Drops the sounds of the start, so a test sees only what its own moves cause.
  ClearSounds();
}

void GameTestScene::SolveByAnswers() {
  // Expects everyone to be present and on the floor: unlike Board(), it does not first take a
  // person out of an elevator.
  for (class Character* character : Characters()) {
    elevator(character->answer).AddCharacter(character, false);
  }
  // One check after all have boarded, so no half-filled state is judged.
  stage().CheckAnswer();
}

// Keeps null entries, so positions match the stage's own list and CharacterAt() can tell a person
// who is gone from a bad index. Gives an empty list when the stage has no characters.
std::vector<Character*> GameTestScene::Characters() const {
  std::vector<class Character*> found;
  if (stage().characters) {
    for (const Ref<class Character>& character : *stage().characters) {
      found.push_back(character.get());
    }
  }
  return found;
}

std::vector<Character*> GameTestScene::FloorCharacters() const {
  std::vector<class Character*> found;
  for (class Character* character : Characters()) {
    if (character != nullptr && !character->elevator) {
      found.push_back(character);
    }
  }
  return found;
}

Character& GameTestScene::CharacterAt(int index) const {
  class Character* character = Characters().at(static_cast<size_t>(index));
  if (character == nullptr) {
    throw std::runtime_error("person " + std::to_string(index) + " is gone");
  }
  return *character;
}

void GameTestScene::SetPuzzle(const std::vector<float>& weights,
                              const std::vector<float>& capacities) {
  std::vector<class Character*> characters = Characters();
  for (size_t i = 0; i < characters.size() && i < weights.size(); ++i) {
    // Only the weight changes, while each answer stays as it was, so SolveByAnswers() afterwards
    // still follows the old answers. Surplus weights are ignored, and people without a new weight
    // keep theirs.
    characters[i]->weight = weights[i];
  }
  // Takes the full count given, so pass no more capacities than there are elevators.
  stage().nElevators = static_cast<int>(capacities.size());
  for (size_t j = 0; j < built_.elevators.size(); ++j) {
    if (j < capacities.size()) {
      elevator(static_cast<int>(j)).Init(stage(), capacities[j]);
    } else {
      elevator(static_cast<int>(j)).Init(nullptr, 0.0f);
    }
  }
}

void GameTestScene::Board(int character, int elevatorIndex) {
  class Character& person = CharacterAt(character);
  // Leaves the current elevator first, so the person is not counted in two loads.
  if (person.elevator) {
    person.elevator->SubCharacter(&person, false);
  }
  elevator(elevatorIndex).AddCharacter(&person, false);
}

int GameTestScene::RidesIn(int character) const {
  const Ref<Elevator>& ridden = CharacterAt(character).elevator;
  for (int j = 0; j < StageController::ELEVATOR_COUNT; ++j) {
    // Compares the reference itself with each slot. A person on the floor has an empty reference,
    // which matches no filled slot and falls through to -1.
    if (ridden == built_.elevators[static_cast<size_t>(j)]) {
      return j;
    }
  }
  return -1;
}

Text& GameTestScene::WeightLabel(int character) const {
  const Ref<RectTransform>& hud = CharacterAt(character).hud;
  // A missing label object and one without a Text end in the same exception.
  Text* text = hud ? hud->gameObject().GetComponentInChildren<Text>(true) : nullptr;
  if (text == nullptr) {
    throw std::runtime_error("person " + std::to_string(character) + " has no weight label");
  }
  return *text;
}

// ---- labels and panels ----

std::string GameTestScene::LoadLabel(int index) const {
  const Elevator& lift = elevator(index);
  // An empty string can mean either no label or a label without text.
  return lift.textHUD ? lift.textHUD->text : "";
}

glm::vec4 GameTestScene::LoadLabelColor(int index) const {
  const Elevator& lift = elevator(index);
  // A missing label gives -1 in all channels, which no real colour has, so a comparison fails
  // instead of crashing.
  return lift.textHUD ? lift.textHUD->color : glm::vec4(-1.0f);
}

GameObject& GameTestScene::Panel(const std::string& name) const {
  return Element("Canvas/" + name);
}

std::string GameTestScene::TextOf(const std::string& panel, const std::string& path) const {
  GameObject* object = Panel(panel).Find(path);
  Text* text = object != nullptr ? object->GetComponent<Text>() : nullptr;
  return text != nullptr ? text->text : "<none>";
}

GameObject& GameTestScene::Element(const std::string& path) const {
  GameObject* element = engine_->scene().Find(path);
  if (element == nullptr) {
    throw std::runtime_error("no element " + path);
  }
  return *element;
}

// ---- what came out ----

std::vector<std::string> GameTestScene::ClipsOn(const std::string& channel) const {
  std::vector<std::string> names;
  for (const RecordingAudioOutput::Event& event : audio_->PlaysOn(channel)) {
    names.push_back(event.clip);
  }
  return names;
}

std::vector<std::string> GameTestScene::ClipsPlayed() const {
  std::vector<std::string> names;
  for (const RecordingAudioOutput::Event& event : audio_->Plays()) {
    names.push_back(event.clip);
  }
  return names;
}

int GameTestScene::Plays(const std::string& clip) const {
  const std::vector<std::string> played = ClipsPlayed();
  return static_cast<int>(std::count(played.begin(), played.end(), clip));
}

std::string GameTestScene::AnalyticsText() const {
  // Flushed first, so events still waiting in the client are in the file when it is read.
  AnalyticsClient::Flush();
  return ReadFile(dir_.File(AnalyticsClient::FILE_NAME));
}

std::vector<std::string> GameTestScene::AnalyticsLines() const {
  std::vector<std::string> lines;
  std::istringstream in(AnalyticsText());
  // A newline at the end of the file adds no empty last entry.
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> GameTestScene::AnalyticsEvents() const {
  std::vector<std::string> names;
  // Takes the first match in a line: {"name":"a","n":1} gives a. It allows no space around the
  // colon and stops at the next quote, even an escaped one. Lines without a match are skipped, so
  // the list can be shorter than AnalyticsLines().
  const std::regex name(R"re("name":"([^"]*)")re");
  for (const std::string& line : AnalyticsLines()) {
    std::smatch match;
    if (std::regex_search(line, match, name)) {
      names.push_back(match[1]);
    }
  }
  return names;
}

// Reads the file as it is, without asking for a save, so changes still held in memory do not show.
std::string GameTestScene::RecordFile() const {
  return ReadFile(dir_.File(UserData::FILE_NAME));
}

}  // namespace liftload::testing
