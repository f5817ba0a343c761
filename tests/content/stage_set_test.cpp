/*
 * Builds the stage's set on a headless device at three portrait sizes and plays the game's touch
 * rules against it. World points are projected through the main camera to pixels, and rays cast
 * back from those pixels must hit the right elevator, floor or rider. Tests that depend on the
 * width of the screen first call StretchElevators, which changes the set in place. Each test case
 * gets a fresh fixture, so that change does not leak into the next one.
 */
#include "content/stage_set.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <vector>

#include "backends/headless/headless_device.h"
#include "content/character_models.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "platform/raycast_hit.h"
#include "platform/transform.h"
#include "stage/character.h"

namespace liftload {
namespace {

// The game's rules the set has to serve.
constexpr float ASPECT_FACTOR = 1.775f;  // stretch s = width * 1.775 / height
// World units from the camera; a floor point further along the ray than this would not be found by
// a drag.
constexpr float DRAG_RAY_LENGTH = 25.0f;
// Radius of the sphere searched for elevators around the point where a person is let go.
constexpr float DROP_RADIUS = 0.5f;
// Height of a rider's feet in the cab, also used as the height of the drop sphere's centre.
constexpr float RIDER_Y = 0.3f;
// Added to the measured width after being multiplied by the stretch, while the depth below is
// reduced by a fixed amount whatever the screen.
constexpr float AREA_EXTRA_WIDTH = 1.8f;
constexpr float AREA_LESS_DEPTH = 1.0f;
// Four riders are spaced by a fifth of the area's width, which leaves a full gap at either end
// too.
constexpr int RIDERS_PER_ROW = 4;
constexpr int PLACES_PER_ROW = 8;
constexpr std::array<glm::vec3, 3> SPAWN_POINTS = {
    {{-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, -5.0f}, {0.0f, 0.0f, -5.0f}}};

// Portrait screens from a tall 20:9 phone to a short 16:10 one.
struct ScreenCase {
  // Width and height in pixels.
  glm::ivec2 size;
};

// Googletest finds this by argument lookup, so it has to stay in the namespace of ScreenCase;
// failures then show the size in place of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << c.size.x << "x" << c.size.y;
}

class StageSetTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  StageSetTest() : device(GetParam().size) {}

  // Close to 1 at 9 : 16. 1080 x 1920 gives 1917 / 1920, about 0.998; 1080 x 2396 gives about 0.80
  // and 1080 x 1743 about 1.10.
  float Stretch() const {
    glm::vec2 screen(GetParam().size);
    return screen.x * ASPECT_FACTOR / screen.y;
  }
  glm::vec2 Screen() const { return glm::vec2(GetParam().size); }

  // What each elevator does once when the first stage starts: x position and x scale times s.
  void StretchElevators() {
    // Call this once per test and before measuring anything: a second call would multiply by s
    // again. With s = 0.8, a cab at x = 4 moves to 3.2 and becomes 0.8 times as wide, while height
    // and depth stay as they are.
    float s = Stretch();
    for (const Ref<GameObject>& elevator : built.elevators) {
      Transform& t = elevator->transform();
      glm::vec3 at = t.position();
      t.SetPosition({at.x * s, at.y, at.z});
      t.localScale.x *= s;
    }
  }

  // The renderer an elevator measures its riders' area by.
  static MeshRenderer& Measure(const GameObject& elevator) {
    // Takes the first child, in child order, that has a renderer in its subtree, so the order in
    // which the set adds a cab's parts decides what is measured. It throws when there is none, as
    // a reference cannot be empty.
    for (GameObject* child : elevator.children()) {
      if (MeshRenderer* renderer = child->GetComponentInChildren<MeshRenderer>(true)) {
        return *renderer;
      }
    }
    throw std::logic_error("no renderer");
  }

  // Keeps x and y in pixels and drops the depth. Screen y grows downwards, so a larger y is lower
  // on the screen.
  glm::vec2 Project(const glm::vec3& world) const {
    return glm::vec2(built.mainCamera->WorldToScreenPoint(world));
  }

  bool OnScreen(const glm::vec2& p) const {
    return p.x >= 0.0f && p.x <= Screen().x && p.y >= 0.0f && p.y <= Screen().y;
  }

  // The lowest screen point of any cab: the front edge of its floor.
  float LowestCabPoint() const {
    // Starts at the top edge and keeps the largest y. The box is grown over all the renderers of a
    // cab first, since the measured one alone may not reach its front. Smaller z is nearer the
    // bottom of the screen, hence min().z.
    float lowest = 0.0f;
    for (const Ref<GameObject>& elevator : built.elevators) {
      Bounds cab = Measure(*elevator).bounds();
      for (const MeshRenderer* r : elevator->GetComponentsInChildren<MeshRenderer>(true)) {
        cab.Encapsulate(r->bounds());
      }
      for (float x : {cab.min().x, cab.max().x}) {
        lowest = std::max(lowest, Project({x, 0.0f, cab.min().z}).y);
      }
    }
    return lowest;
  }

  // The order of these three matters: members are initialised as declared, the engine refers to
  // the device, and the set is built into the engine's scene.
  HeadlessDevice device;
  Engine engine{device};
  StageSet::Built built = StageSet::Build(engine.scene());
};

TEST_P(StageSetTest, ElevatorsAreTaggedLayeredAndCaughtByTheirOwnColliders) {
  for (int i = 0; i < StageSet::ELEVATOR_COUNT; ++i) {
    const GameObject& elevator = *built.elevators[static_cast<size_t>(i)];
    EXPECT_EQ(elevator.name(), fmt::format("Elevator{}", i));
    EXPECT_EQ(elevator.tag, "Elevator");
    EXPECT_EQ(elevator.layer, Layers::Elevator);
    EXPECT_NE(elevator.GetComponent<BoxCollider>(), nullptr);
    // Looking the elevator up by name must lead back to the very same object, not to another of
    // that name.
    EXPECT_EQ(engine.scene().Find(fmt::format("Elevator{}", i)), &elevator);
  }
  EXPECT_EQ(built.floor->layer, Layers::Floor);
  EXPECT_NE(built.floor->GetComponent<BoxCollider>(), nullptr);
  EXPECT_EQ(Camera::main(), built.mainCamera.get());
  EXPECT_FALSE(built.mainCamera->orthographic);
}

TEST_P(StageSetTest, TheRidersAreaHoldsTwoRowsOfFourOfTheWidestPeople) {
  StretchElevators();
  float widestAtScaleOne = 0.0f;
  float deepest = 0.0f;
  for (const auto& models : CharacterModels::Templates()) {
    for (const Scene::Template& model : models) {
      // Each model is placed at the origin just long enough to measure its body, so the two maxima
      // cover all models of all classes.
      GameObject& person = engine.scene().Instantiate(model, nullptr, glm::vec3(0.0f));
      Bounds body = person.GetChild(0)->GetComponentInChildren<MeshRenderer>()->bounds();
      widestAtScaleOne = std::max(widestAtScaleOne, body.size().x);
      deepest = std::max(deepest, body.size().z);
      engine.scene().Destroy(&person);
    }
  }
  for (const Ref<GameObject>& elevator : built.elevators) {
    Bounds mat = Measure(*elevator).bounds();
    float width = mat.size().x + AREA_EXTRA_WIDTH * Stretch();
    float depth = mat.size().z - AREA_LESS_DEPTH;
    float gap = width / (RIDERS_PER_ROW + 1);
    // Riders narrow with their cab on screens narrower than 9 : 16.
    const float widest = widestAtScaleOne * std::min(1.0f, Stretch());
    // The gap is the distance between the centres of neighbours, so bodies stay apart while it is
    // at least one body wide. An area 5 wide gives a gap of 1, enough for people up to 1 wide.
    EXPECT_GE(gap, widest) << elevator->name() << ": four in a row stand clear of each other";
    // The rows stand half the depth apart.
    EXPECT_GE(depth / 2.0f, deepest) << elevator->name() << ": two rows stand clear";
    // The outer riders of a row of four stay inside the cab.
    Bounds cab = Measure(*elevator).bounds();
    for (const MeshRenderer* r : elevator->GetComponentsInChildren<MeshRenderer>(true)) {
      cab.Encapsulate(r->bounds());
    }
    // The centres lie at -1.5, -0.5, 0.5 and 1.5 gaps from the middle, so the outer edge is 1.5
    // gaps plus half a body. With a gap of 1 and a body 0.8 wide that is 1.9, compared with the
    // cab's half width.
    float outer = gap * RIDERS_PER_ROW * 0.5f - gap * 0.5f + widest * 0.5f;
    EXPECT_LE(outer, cab.extents.x) << elevator->name();
  }
}

TEST_P(StageSetTest, ARayThroughEachElevatorOnScreenHitsThatElevator) {
  StretchElevators();
  for (const Ref<GameObject>& elevator : built.elevators) {
    const BoxCollider& collider = *elevator->GetComponent<BoxCollider>();
    // The collider's centre is in the elevator's own space, so TransformPoint carries it into the
    // world, stretch included; the renderer's bounds are in world space already.
    for (const glm::vec3& target : {elevator->transform().TransformPoint(collider.center),
                                    Measure(*elevator).bounds().center}) {
      glm::vec2 screen = Project(target);
      EXPECT_TRUE(OnScreen(screen)) << elevator->name();
      EXPECT_LT(screen.y, Screen().y * 0.62f) << elevator->name() << " stands in the upper part";
      RaycastHit hit;
      // No layer mask here: the floor or another cab in front of this one would be hit first and
      // fail the test.
      ASSERT_TRUE(Physics::Raycast(built.mainCamera->ScreenPointToRay(screen), hit));
      EXPECT_EQ(&hit.collider->gameObject(), elevator.get());
    }
  }
}

TEST_P(StageSetTest, TheRowsOfPeopleAndTheSpawnPointsAreFramedBelowTheElevators) {
  StretchElevators();
  const float s = Stretch();
  // The row is centred and shrinks with the screen. With s = 0.8 the step is 1.12 and the places
  // run from -3.92 to 3.92.
  const float step = s * 1.4f;
  const float x0 = s * -4.9f;
  const float lowestCab = LowestCabPoint();
  for (float z : {0.0f, -1.5f, -3.0f}) {
    for (int i = 0; i < PLACES_PER_ROW; ++i) {
      glm::vec3 place{x0 + step * static_cast<float>(i), 0.0f, z};
      SCOPED_TRACE(fmt::format("place ({:.2f}, {:.1f})", place.x, place.z));
      // The two sides of a person, the top of the head, and a point on the floor one unit further
      // back.
      for (const glm::vec3& point :
           {place + glm::vec3(-0.4f, 0.0f, 0.0f), place + glm::vec3(0.4f, 0.0f, 0.0f),
            place + glm::vec3(0.0f, 1.05f, 0.0f), place + glm::vec3(0.0f, 0.0f, 1.0f)}) {
        EXPECT_TRUE(OnScreen(Project(point)));
      }
      EXPECT_GT(Project(place + glm::vec3(0.0f, 1.05f, 0.0f)).y, lowestCab)
          << "a standing person's head stays below the cabs";
    }
  }
  for (const glm::vec3& spawn : SPAWN_POINTS) {
    float y = Project(spawn).y;
    // The spawn points may lie a little past the bottom edge: at a height of 1920 the allowed
    // range is about 1574 to 2208.
    EXPECT_GT(y, Screen().y * 0.82f) << "people come in from the bottom of the screen";
    EXPECT_LT(y, Screen().y * 1.15f);
  }
}

// Follows a drag step by step: pixel to ray, ray to floor point, sphere around that point, and the
// nearest elevator collider in it. The centre and the four corners of the measured area must all
// lead to the same cab.
TEST_P(StageSetTest, APersonDraggedOntoAnyCabDropsIntoIt) {
  StretchElevators();
  const unsigned floorMask = Layers::Mask(Layers::Floor);
  const unsigned elevatorMask = Layers::Mask(Layers::Elevator);
  for (const Ref<GameObject>& elevator : built.elevators) {
    Bounds mat = Measure(*elevator).bounds();
    for (const glm::vec3& target :
         {mat.center, glm::vec3(mat.min().x, 0.0f, mat.min().z),
          glm::vec3(mat.max().x, 0.0f, mat.min().z), glm::vec3(mat.min().x, 0.0f, mat.max().z),
          glm::vec3(mat.max().x, 0.0f, mat.max().z)}) {
      SCOPED_TRACE(fmt::format("{} at ({:.2f}, {:.2f})", elevator->name(), target.x, target.z));
      RaycastHit hit;
      // The floor mask lets the ray pass through the elevators' colliders, which would otherwise
      // stop it before the floor.
      ASSERT_TRUE(Physics::Raycast(built.mainCamera->ScreenPointToRay(Project(target)), hit,
                                   DRAG_RAY_LENGTH, floorMask))
          << "the drag ray reaches the floor there";
      std::vector<BoxCollider*> found =
          Physics::OverlapSphere({hit.point.x, RIDER_Y, hit.point.z}, DROP_RADIUS, elevatorMask);
      // The sphere may touch more than one collider, so the choice is left to the game's own
      // function. It gets the same point as the search.
      BoxCollider* taker =
          Character::NearestDropCollider(found, {hit.point.x, RIDER_Y, hit.point.z});
      ASSERT_NE(taker, nullptr);
      EXPECT_EQ(&taker->gameObject(), elevator.get());
      EXPECT_EQ(taker->gameObject().tag, "Elevator");
    }
  }
}

TEST_P(StageSetTest, ATapOnARiderReachesTheRiderNotItsCab) {
  StretchElevators();
  const auto templates = CharacterModels::Templates();
  for (const Ref<GameObject>& elevator : built.elevators) {
    Bounds mat = Measure(*elevator).bounds();
    float width = mat.size().x + AREA_EXTRA_WIDTH * Stretch();
    float depth = mat.size().z - AREA_LESS_DEPTH;
    glm::vec3 at = elevator->transform().position();
    for (int weightClass : {0, 7}) {
      // Two rows of four, as the elevator lays them out.
      for (int row = 0; row < 2; ++row) {
        for (int j = 0; j < RIDERS_PER_ROW; ++j) {
          float gap = width / (RIDERS_PER_ROW + 1);
          // With a width of 5 and the cab at x = 0, the slots are at -1.5, -0.5, 0.5 and 1.5. Row
          // 0 stands at the elevator's own z, row 1 half the depth nearer the front.
          glm::vec3 slot{at.x - width * 0.5f + gap * static_cast<float>(j + 1), RIDER_Y,
                         at.z - depth * 0.5f * static_cast<float>(row)};
          GameObject& rider = engine.scene().Instantiate(
              templates[static_cast<size_t>(weightClass)][0], nullptr, slot);
          glm::vec3 chest =
              slot + glm::vec3(0.0f, CharacterModels::Height(weightClass) * 0.5f, 0.0f);
          RaycastHit hit;
          // Cast without a mask, so the rider's collider has to be met before that of the cab
          // around it.
          ASSERT_TRUE(Physics::Raycast(built.mainCamera->ScreenPointToRay(Project(chest)), hit));
          EXPECT_EQ(&hit.collider->gameObject(), &rider)
              << elevator->name() << " row " << row << " slot " << j << " class " << weightClass;
          // Removed before the next slot is tried, so that each rider is tested alone and none
          // stands in the way of the next ray.
          engine.scene().Destroy(&rider);
        }
      }
    }
  }
}

// One size near a stretch of 1, one well below it and one above, so that cabs are tested
// unchanged, narrowed and widened.
INSTANTIATE_TEST_SUITE_P(PortraitScreens, StageSetTest,
                         ::testing::Values(ScreenCase{{1080, 1920}}, ScreenCase{{1080, 2396}},
                                           ScreenCase{{1080, 1743}}));

}  // namespace
}  // namespace liftload
