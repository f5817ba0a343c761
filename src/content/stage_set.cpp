#include "content/stage_set.h"

#include <fmt/format.h>

#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "content/mesh_library.h"
#include "content/palette.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace liftload {

namespace {

// ---- floor ----

constexpr float FLOOR_SIZE = 60.0f;
constexpr float FLOOR_TILE = 2.0f;
constexpr glm::vec3 FLOOR_CENTRE{0.0f, 0.0f, 5.0f};
constexpr float FLOOR_COLLIDER_DEPTH = 0.2f;
constexpr glm::vec2 WAITING_RUG{12.6f, 4.4f};  // the rows of people stand on it
constexpr float WAITING_RUG_Z = -1.45f;
// Where people come in (the characters' spawn points).
constexpr std::array<glm::vec3, 3> SPAWN_POINTS = {
    {{-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, -5.0f}, {0.0f, 0.0f, -5.0f}}};

// ---- elevator cab, in the elevator's space (z = 0 is the back row of riders) ----

constexpr float CAB_WIDTH = 3.4f;
constexpr float CAB_BACK = 0.6f;    // outer face of the back wall
constexpr float CAB_FRONT = -2.3f;  // the open door side, towards the camera
constexpr float CAB_DEPTH = CAB_BACK - CAB_FRONT;
constexpr float CAB_CENTRE_Z = (CAB_BACK + CAB_FRONT) * 0.5f;
constexpr float CAB_FLOOR_HEIGHT = 0.3f;  // riders stand at y = 0.3
constexpr float WALL = 0.1f;
constexpr float BACK_WALL_HEIGHT = 1.6f;
constexpr float SIDE_WALL_HEIGHT = 1.3f;
constexpr float FRAME_HEIGHT = 1.6f;
constexpr float FRAME_POST = 0.18f;
constexpr float FRAME_Z = CAB_FRONT + 0.1f;
// Low enough that a ray to a rider meets the rider's own collider first.
constexpr float COLLIDER_HEIGHT = 0.35f;
// The collider reaches back behind the cab under its sign and load label, so that a tap or a
// drop aimed at the label lands on the elevator (a ray through the label meets the floor
// there); short of the front of the cab behind it by more than a drop's reach.
constexpr float COLLIDER_BACK = CAB_BACK + 2.3f;
constexpr float COLLIDER_DEPTH = COLLIDER_BACK - CAB_FRONT;
constexpr float COLLIDER_CENTRE_Z = (COLLIDER_BACK + CAB_FRONT) * 0.5f;

// ---- the far wall of the lobby ----

constexpr float BACKDROP_Z = 11.9f;  // front face, behind the building of the title screen
constexpr float BACKDROP_WIDTH = 40.0f;
constexpr float BACKDROP_HEIGHT = 12.0f;
constexpr float BACKDROP_THICKNESS = 0.3f;
constexpr float BACKDROP_LEAN = 25.0f;  // degrees, top away from the camera
constexpr int WINDOW_COUNT = 5;
constexpr float WINDOW_SPACING = 4.2f;
constexpr glm::vec2 WINDOW_SIZE{2.4f, 2.8f};
constexpr float WINDOW_Y = 4.6f;

constexpr glm::vec4 SKY_BACKGROUND{0.80f, 0.91f, 0.98f, 1.0f};

GameObject& Piece(GameObject& parent, const std::string& name, std::shared_ptr<const Mesh> mesh,
                  const glm::vec3& position, const glm::vec4& color,
                  const glm::vec3& scale = glm::vec3(1.0f)) {
  GameObject& piece = parent.scene().CreateObject(name, &parent);
  piece.layer = parent.layer;
  piece.transform().localPosition = position;
  piece.transform().localScale = scale;
  piece.AddComponent<MeshRenderer>(std::move(mesh), color);
  return piece;
}

// A straight piece of unit cube scaled to its size: all of them share one mesh.
GameObject& Slab(GameObject& parent, const std::string& name, const glm::vec3& centre,
                 const glm::vec3& size, const glm::vec4& color) {
  return Piece(parent, name, MeshLibrary::UnitBox(), centre, color, size);
}

std::shared_ptr<const Mesh> TiledFloorMesh() {
  return MeshLibrary::Get("stage floor", [] {
    Mesh floor;
    const int tiles = static_cast<int>(FLOOR_SIZE / FLOOR_TILE);
    const Mesh tile = Mesh::Plane({FLOOR_TILE, FLOOR_TILE});
    for (int i = 0; i < tiles; ++i) {
      for (int j = 0; j < tiles; ++j) {
        glm::vec3 at{(static_cast<float>(i) + 0.5f) * FLOOR_TILE - FLOOR_SIZE * 0.5f, 0.0f,
                     (static_cast<float>(j) + 0.5f) * FLOOR_TILE - FLOOR_SIZE * 0.5f};
        floor.Append(tile, glm::translate(glm::mat4(1.0f), at),
                     (i + j) % 2 == 0 ? Palette::FLOOR_LIGHT : Palette::FLOOR_DARK);
      }
    }
    return floor;
  });
}

Ref<GameObject> BuildFloor(Scene& scene) {
  GameObject& floor = scene.CreateObject("Floor");
  floor.tag = "Floor";
  floor.layer = Layers::Floor;
  floor.transform().localPosition = FLOOR_CENTRE;
  floor.AddComponent<BoxCollider>(glm::vec3(FLOOR_SIZE, FLOOR_COLLIDER_DEPTH, FLOOR_SIZE),
                                  glm::vec3(0.0f, -FLOOR_COLLIDER_DEPTH * 0.5f, 0.0f));
  floor.AddComponent<MeshRenderer>(TiledFloorMesh());
  // The waiting area under the rows of people, wide enough for the widest screens' rows, and
  // a mat at each spot people come in from.
  GameObject& rugs = scene.CreateObject("Rugs", &floor);
  rugs.transform().localPosition = -FLOOR_CENTRE;
  rugs.layer = Layers::Floor;
  Piece(rugs, "RugBorder",
        MeshLibrary::RoundedBox({WAITING_RUG.x + 0.3f, 0.006f, WAITING_RUG.y + 0.3f}, 0.003f),
        {0.0f, 0.003f, WAITING_RUG_Z}, Palette::RUG_BORDER);
  Piece(rugs, "Rug", MeshLibrary::RoundedBox({WAITING_RUG.x, 0.008f, WAITING_RUG.y}, 0.004f),
        {0.0f, 0.004f, WAITING_RUG_Z}, Palette::RUG);
  for (size_t i = 0; i < SPAWN_POINTS.size(); ++i) {
    Piece(rugs, fmt::format("EntranceMat{}", i),
          MeshLibrary::RoundedBox({1.6f, 0.008f, 0.9f}, 0.004f),
          SPAWN_POINTS[i] + glm::vec3(0.0f, 0.004f, 0.0f), Palette::DOORMAT);
  }
  return floor;
}

// The door frame: two posts and a header in one mesh, tinted per elevator.
std::shared_ptr<const Mesh> FrameMesh() {
  return MeshLibrary::Get("elevator frame", [] {
    Mesh frame;
    const float postX = CAB_WIDTH * 0.5f - FRAME_POST * 0.5f + 0.04f;
    for (float side : {-1.0f, 1.0f}) {
      frame.Append(Mesh::RoundedBox({FRAME_POST, FRAME_HEIGHT, FRAME_POST}, 0.03f),
                   glm::translate(glm::mat4(1.0f), {side * postX, FRAME_HEIGHT * 0.5f, 0.0f}));
    }
    frame.Append(Mesh::RoundedBox({CAB_WIDTH + 0.16f, 0.24f, 0.22f}, 0.04f),
                 glm::translate(glm::mat4(1.0f), {0.0f, FRAME_HEIGHT - 0.06f, 0.0f}));
    return frame;
  });
}

void BuildCab(GameObject& elevator, const glm::vec4& accent) {
  GameObject& cab = elevator.scene().CreateObject("Cab", &elevator);
  cab.layer = elevator.layer;
  // The mat comes first: the elevator measures its riders' area by its first renderer.
  const float matDepth = CAB_BACK - WALL - CAB_FRONT;
  Piece(cab, "Mat", MeshLibrary::Box({StageSet::RIDER_MAT.x, 0.02f, StageSet::RIDER_MAT.y}),
        {0.0f, CAB_FLOOR_HEIGHT + 0.005f, CAB_FRONT + matDepth * 0.5f}, Palette::ELEVATOR_MAT);
  Slab(cab, "Floor", {0.0f, CAB_FLOOR_HEIGHT * 0.5f, CAB_CENTRE_Z},
       {CAB_WIDTH, CAB_FLOOR_HEIGHT, CAB_DEPTH}, Palette::ELEVATOR_FLOOR);
  // The back wall wears a pale shade of the elevator's colour.
  Slab(cab, "BackWall", {0.0f, BACK_WALL_HEIGHT * 0.5f, CAB_BACK - WALL * 0.5f},
       {CAB_WIDTH, BACK_WALL_HEIGHT, WALL}, Palette::Shade(accent, 1.55f));
  for (float side : {-1.0f, 1.0f}) {
    Slab(cab, side < 0.0f ? "WallLeft" : "WallRight",
         {side * (CAB_WIDTH - WALL) * 0.5f, SIDE_WALL_HEIGHT * 0.5f, CAB_CENTRE_Z},
         {WALL, SIDE_WALL_HEIGHT, CAB_DEPTH}, Palette::ELEVATOR_METAL_DARK);
  }
  Slab(cab, "Handrail", {0.0f, 1.0f, CAB_BACK - WALL - 0.05f}, {CAB_WIDTH - 0.5f, 0.05f, 0.06f},
       Palette::SILVER);
  Slab(cab, "Threshold", {0.0f, CAB_FLOOR_HEIGHT + 0.01f, FRAME_Z},
       {CAB_WIDTH - 0.3f, 0.03f, 0.16f}, Palette::ELEVATOR_METAL_DARK);
  Piece(cab, "Frame", FrameMesh(), {0.0f, 0.0f, FRAME_Z}, accent);
  // A lamp on the header in the elevator's colour, lit a little brighter.
  Piece(cab, "Lamp", MeshLibrary::RoundedBox({0.7f, 0.16f, 0.08f}, 0.03f),
        {0.0f, FRAME_HEIGHT + 0.12f, FRAME_Z}, Palette::Shade(accent, 1.35f));
}

Ref<GameObject> BuildElevator(Scene& scene, int index) {
  GameObject& elevator = scene.CreateObject(fmt::format("Elevator{}", index));
  elevator.tag = "Elevator";
  elevator.layer = Layers::Elevator;
  elevator.transform().localPosition = StageSet::ELEVATOR_POSITIONS[static_cast<size_t>(index)];
  elevator.AddComponent<BoxCollider>(glm::vec3(CAB_WIDTH, COLLIDER_HEIGHT, COLLIDER_DEPTH),
                                     glm::vec3(0.0f, COLLIDER_HEIGHT * 0.5f, COLLIDER_CENTRE_Z));
  BuildCab(elevator, Palette::ElevatorAccents()[static_cast<size_t>(index)]);
  return elevator;
}

Ref<GameObject> BuildBackdrop(Scene& scene) {
  GameObject& backdrop = scene.CreateObject("Backdrop");
  backdrop.transform().localPosition = {0.0f, 0.0f, BACKDROP_Z};
  // Leaning back a little, the wall catches the light from above like the floor does and
  // reads bright instead of grey; from the camera the lean does not show.
  backdrop.transform().localRotation = QuatFromEuler({BACKDROP_LEAN, 0.0f, 0.0f});
  const float z = BACKDROP_THICKNESS * 0.5f;
  Slab(backdrop, "Wall", {0.0f, BACKDROP_HEIGHT * 0.5f, z},
       {BACKDROP_WIDTH, BACKDROP_HEIGHT, BACKDROP_THICKNESS}, Palette::WALL);
  Slab(backdrop, "Wainscot", {0.0f, 0.6f, z - 0.03f}, {BACKDROP_WIDTH, 1.2f, BACKDROP_THICKNESS},
       Palette::WALL_LOW);
  Slab(backdrop, "Rail", {0.0f, 1.24f, z - 0.06f}, {BACKDROP_WIDTH, 0.1f, BACKDROP_THICKNESS},
       Palette::WALL_TRIM);
  Slab(backdrop, "Skirting", {0.0f, 0.07f, z - 0.06f}, {BACKDROP_WIDTH, 0.14f, BACKDROP_THICKNESS},
       Palette::WALL_TRIM);
  for (int i = 0; i < WINDOW_COUNT; ++i) {
    float x = (static_cast<float>(i) - (WINDOW_COUNT - 1) * 0.5f) * WINDOW_SPACING;
    Slab(backdrop, fmt::format("WindowFrame{}", i), {x, WINDOW_Y, -0.02f},
         {WINDOW_SIZE.x + 0.24f, WINDOW_SIZE.y + 0.24f, 0.06f}, Palette::WHITE);
    Slab(backdrop, fmt::format("Window{}", i), {x, WINDOW_Y, -0.05f},
         {WINDOW_SIZE.x, WINDOW_SIZE.y, 0.04f}, Palette::WINDOW);
    Slab(backdrop, fmt::format("WindowBar{}", i), {x, WINDOW_Y, -0.08f},
         {0.08f, WINDOW_SIZE.y, 0.03f}, Palette::WHITE);
  }
  return backdrop;
}

Ref<Camera> BuildCamera(Scene& scene) {
  GameObject& object = scene.CreateObject("Main Camera");
  object.tag = "MainCamera";
  object.transform().localPosition = StageSet::CAMERA_POSITION;
  object.transform().localRotation = QuatFromEuler(StageSet::CAMERA_EULER);
  Camera& camera = object.AddComponent<Camera>();
  camera.fieldOfView = StageSet::CAMERA_FIELD_OF_VIEW;
  camera.orthographic = false;
  camera.backgroundColor = SKY_BACKGROUND;
  return camera;
}

}  // namespace

StageSet::Built StageSet::Build(Scene& scene) {
  Built built;
  built.mainCamera = BuildCamera(scene);
  built.floor = BuildFloor(scene);
  for (int i = 0; i < ELEVATOR_COUNT; ++i) {
    built.elevators[static_cast<size_t>(i)] = BuildElevator(scene, i);
  }
  built.backdrop = BuildBackdrop(scene);
  return built;
}

}  // namespace liftload
