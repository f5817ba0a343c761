/*
 * Assembles the building in code under one root object: floors, walls with openings, elevator
 * doors, entrances and decoration. Build passes one Builder through the five steps, which use it
 * to create objects and to record walls, walkable floors, doors and entrances in the Built result.
 * The constants at the top tie walls, frames, sills and door leaves together, so one dimension
 * often feeds several steps. The navigation mesh is made last, from the recorded floors, so a
 * surface meant for walking must have been added through Walkable by then.
 */
#include "content/building.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "content/mesh_library.h"
#include "content/palette.h"
#include "platform/game_object.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/nav_crowd.h"
#include "platform/nav_mesh.h"
#include "platform/nav_mesh_source.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace liftload {

namespace {

constexpr float HALL_HALF_WIDTH = 4.5f;  // inner faces of the side walls
constexpr float HALL_FRONT = 0.0f;
constexpr float HALL_BACK = 11.6f;  // the queue reaches z = 11, a person's width short of the wall
// The lobby floor is cut to whole tiles, so twice this width and the lobby's depth should stay
// whole numbers, now 13 and 5. A half width of 6.7 would still give 13 tiles and leave 0.2 bare on
// each side.
constexpr float LOBBY_HALF_WIDTH = 6.5f;
constexpr float LOBBY_FRONT = -5.0f;
constexpr float WALL_HEIGHT = 2.0f;
constexpr float WALL_THICKNESS = 0.2f;
constexpr float SHAFT_HEIGHT = 2.4f;
constexpr float OUTER_HALF_WIDTH = LOBBY_HALF_WIDTH + WALL_THICKNESS;

constexpr float DOOR_WIDTH = 1.3f;
constexpr float DOOR_HEIGHT = 1.55f;
constexpr float ENTRANCE_WIDTH = 1.8f;
constexpr float ENTRANCE_HEIGHT = 1.75f;
constexpr float SILL_DEPTH = 0.9f;

// Floors sit a hair above the stage's floor, which runs under the whole building.
constexpr float FLOOR_LIFT = 0.01f;
// Surfaces that overlap need different heights, or they would flicker against each other: floors
// are lowest, then sills and the runner's border, then the runner, rug and doormats.
constexpr float CARPET_LIFT = 0.012f;
constexpr float DECOR_LIFT = 0.016f;

// Holds references, so the scene, the result and the root must outlive it. Walls and walkable
// floors have methods of their own because those also record the piece in the result, which a
// plain Piece does not.
struct Builder {
  Scene& scene;
  Building::Built& built;
  GameObject& root;

  GameObject& Group(const std::string& name) { return scene.CreateObject(name, &root); }

  MeshRenderer& Piece(GameObject& parent, const std::string& name, std::shared_ptr<const Mesh> mesh,
                      const glm::vec3& position, const glm::vec4& color,
                      const glm::vec3& scale = glm::vec3(1.0f)) {
    GameObject& piece = scene.CreateObject(name, &parent);
    piece.transform().localPosition = position;
    piece.transform().localScale = scale;
    return piece.AddComponent<MeshRenderer>(std::move(mesh), color);
  }

  // A straight piece scaled from the shared unit cube.
  MeshRenderer& Slab(GameObject& parent, const std::string& name, const glm::vec3& centre,
                     const glm::vec3& size, const glm::vec4& color) {
    return Piece(parent, name, MeshLibrary::UnitBox(), centre, color, size);
  }

  void Wall(GameObject& parent, const std::string& name, const glm::vec3& centre,
            const glm::vec3& size, const glm::vec4& color = Palette::WALL) {
    built.walls.emplace_back(&Slab(parent, name, centre, size, color));
  }

  void Walkable(GameObject& parent, const std::string& name, std::shared_ptr<const Mesh> mesh,
                const glm::vec3& position, const glm::vec4& color) {
    MeshRenderer& floor = Piece(parent, name, std::move(mesh), position, color);
    built.walkableFloors.emplace_back(&floor.gameObject());
  }
};

// A wall along x (at z = `at`) or along z (at x = `at`) from `from` to `to`, with openings of
// `width` centred on `openings` and a lintel over each one above `openingHeight`.
struct WallRun {
  bool alongX;
  float at;
  float from;
  float to;
  std::vector<float> openings;
  float width;
  float openingHeight;
};

void BuildWallRun(Builder& b, GameObject& parent, const std::string& name, const WallRun& run) {
  auto place = [&](const std::string& piece, float lo, float hi, float bottom) {
    float length = hi - lo;
    // Drops slivers and negative lengths, as when an opening reaches the end of the run. The
    // counter has moved on all the same, so a dropped piece can leave a gap in the numbering.
    if (length < 0.01f) {
      return;
    }
    float height = WALL_HEIGHT - bottom;
    float mid = (lo + hi) * 0.5f;
    glm::vec3 centre = run.alongX ? glm::vec3(mid, bottom + height * 0.5f, run.at)
                                  : glm::vec3(run.at, bottom + height * 0.5f, mid);
    glm::vec3 size = run.alongX ? glm::vec3(length, height, WALL_THICKNESS)
                                : glm::vec3(WALL_THICKNESS, height, length);
    b.Wall(parent, piece, centre, size);
  };
  std::vector<float> openings = run.openings;
  // The cursor moves from low to high, so the openings must be in rising order, whatever order the
  // points are listed in.
  std::sort(openings.begin(), openings.end());
  float cursor = run.from;
  int piece = 0;
  for (float centre : openings) {
    float lo = centre - run.width * 0.5f;
    float hi = centre + run.width * 0.5f;
    place(fmt::format("{}{}", name, piece++), cursor, lo, 0.0f);
    place(fmt::format("{}Lintel{}", name, piece++), lo, hi, run.openingHeight);
    cursor = hi;
  }
  place(fmt::format("{}{}", name, piece), cursor, run.to, 0.0f);
}

// A checkered floor of 1 x 1 tiles, centred on its object.
std::shared_ptr<const Mesh> TilesMesh(const std::string& key, int across, int deep,
                                      const glm::vec4& light, const glm::vec4& dark) {
  return MeshLibrary::Get(key, [=] {
    Mesh tiles;
    const Mesh tile = Mesh::Plane({1.0f, 1.0f});
    for (int i = 0; i < across; ++i) {
      for (int j = 0; j < deep; ++j) {
        // Adding 0.5 goes from a tile's corner to its centre, and subtracting half the floor
        // centres the whole. With 13 tiles across, the centres run from -6 to 6 and the outer
        // edges lie at -6.5 and 6.5.
        glm::vec3 at{static_cast<float>(i) + 0.5f - static_cast<float>(across) * 0.5f, 0.0f,
                     static_cast<float>(j) + 0.5f - static_cast<float>(deep) * 0.5f};
        tiles.Append(tile, glm::translate(glm::mat4(1.0f), at), (i + j) % 2 == 0 ? light : dark);
      }
    }
    return tiles;
  });
}

void BuildFloors(Builder& b) {
  GameObject& floors = b.Group("Floors");
  const float lobbyDepth = HALL_FRONT - LOBBY_FRONT;
  b.Walkable(
      floors, "LobbyFloor",
      TilesMesh("building lobby tiles", static_cast<int>(LOBBY_HALF_WIDTH * 2.0f),
                static_cast<int>(lobbyDepth), Palette::LOBBY_TILE_LIGHT, Palette::LOBBY_TILE_DARK),
      {0.0f, FLOOR_LIFT, LOBBY_FRONT + lobbyDepth * 0.5f}, glm::vec4(1.0f));
  const float hallDepth = HALL_BACK - HALL_FRONT;
  b.Walkable(floors, "HallFloor", MeshLibrary::Plane({HALL_HALF_WIDTH * 2.0f, hallDepth}),
             {0.0f, FLOOR_LIFT, HALL_FRONT + hallDepth * 0.5f}, Palette::HALL_FLOOR);
  for (int i = 0; i < Building::DOOR_COUNT; ++i) {
    const glm::vec3& point = Building::ELEVATOR_POINTS[static_cast<size_t>(i)];
    float side = point.x < 0.0f ? -1.0f : 1.0f;
    // The sill carries the walkable area through the door opening. Its centre is 0.45 - 0.1 = 0.35
    // beyond the elevator point, so it reaches from 0.1 on the hall side, where it overlaps the
    // hall floor, to 0.8 on the shaft side.
    b.Walkable(floors, fmt::format("DoorSill{}", i + 1),
               MeshLibrary::Plane({SILL_DEPTH, DOOR_WIDTH}),
               {point.x + side * (SILL_DEPTH * 0.5f - 0.1f), CARPET_LIFT, point.z},
               Palette::ELEVATOR_METAL_DARK);
  }
  for (int i = 0; i < Building::ENTRANCE_COUNT; ++i) {
    const glm::vec3& point = Building::ENTRANCE_POINTS[static_cast<size_t>(i)];
    b.Walkable(floors, fmt::format("EntranceSill{}", i),
               MeshLibrary::Plane({ENTRANCE_WIDTH, SILL_DEPTH}),
               {point.x, CARPET_LIFT, point.z - SILL_DEPTH * 0.5f + 0.1f}, Palette::WOOD);
  }
  // Decoration on the floors: the runner where the queue for the elevators forms, and a rug
  // where people wait in the lobby.
  const float runnerHalfWidth = 1.4f;
  // The strips use Piece, not Walkable, since the hall floor beneath already serves the walkers.
  // The border is 3.1 wide and the runner 2.8, so 0.15 of border shows on each side.
  b.Piece(floors, "RunnerBorder", MeshLibrary::Plane({runnerHalfWidth * 2.0f + 0.3f, hallDepth}),
          {0.0f, CARPET_LIFT, HALL_FRONT + hallDepth * 0.5f}, Palette::HALL_CARPET_BORDER);
  b.Piece(floors, "Runner", MeshLibrary::Plane({runnerHalfWidth * 2.0f, hallDepth}),
          {0.0f, DECOR_LIFT, HALL_FRONT + hallDepth * 0.5f}, Palette::HALL_CARPET);
  b.Piece(floors, "Rug", MeshLibrary::RoundedBox({5.6f, 0.01f, 2.6f}, 0.005f),
          {0.0f, DECOR_LIFT, -1.6f}, Palette::LOBBY_RUG);
}

void BuildWalls(Builder& b) {
  GameObject& walls = b.Group("Walls");
  const float sideWallX = HALL_HALF_WIDTH + WALL_THICKNESS * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    std::vector<float> doors;
    for (const glm::vec3& point : Building::ELEVATOR_POINTS) {
      // The sign of x decides which wall gets the opening. A point at x = 0 would match neither
      // side, so elevator points need a clear side.
      if (point.x * side > 0.0f) {
        doors.push_back(point.z);
      }
    }
    BuildWallRun(b, walls, side < 0.0f ? "HallWallLeft" : "HallWallRight",
                 {false, side * sideWallX, HALL_FRONT, HALL_BACK, doors, DOOR_WIDTH, DOOR_HEIGHT});
    // Runs from z = -5.2 to 0, one wall thickness past the lobby's front, so that it fills the
    // corner with the front wall.
    b.Wall(walls, side < 0.0f ? "LobbyWallLeft" : "LobbyWallRight",
           {side * (LOBBY_HALF_WIDTH + WALL_THICKNESS * 0.5f), WALL_HEIGHT * 0.5f,
            (LOBBY_FRONT - WALL_THICKNESS + HALL_FRONT) * 0.5f},
           {WALL_THICKNESS, WALL_HEIGHT, HALL_FRONT - LOBBY_FRONT + WALL_THICKNESS});
    // The shafts the elevators run in, behind the hall's side walls; their fronts close the
    // lobby at the back.
    float shaftInner = HALL_HALF_WIDTH + WALL_THICKNESS;
    float shaftWidth = OUTER_HALF_WIDTH - shaftInner;
    b.Wall(walls, side < 0.0f ? "ShaftLeft" : "ShaftRight",
           {side * (shaftInner + shaftWidth * 0.5f), SHAFT_HEIGHT * 0.5f,
            (HALL_FRONT + HALL_BACK) * 0.5f},
           {shaftWidth, SHAFT_HEIGHT, HALL_BACK - HALL_FRONT}, Palette::SHAFT);
  }
  b.Wall(walls, "HallWallBack", {0.0f, WALL_HEIGHT * 0.5f, HALL_BACK + WALL_THICKNESS * 0.5f},
         {OUTER_HALF_WIDTH * 2.0f, WALL_HEIGHT, WALL_THICKNESS});
  std::vector<float> entrances;
  for (const glm::vec3& point : Building::ENTRANCE_POINTS) {
    entrances.push_back(point.x);
  }
  BuildWallRun(b, walls, "FrontWall",
               {true, LOBBY_FRONT - WALL_THICKNESS * 0.5f, -OUTER_HALF_WIDTH, OUTER_HALF_WIDTH,
                entrances, ENTRANCE_WIDTH, ENTRANCE_HEIGHT});
}

// Two posts and a header around an opening of the given width, in one mesh.
Mesh DoorFrame(float width, float height, float post, float depth) {
  // The origin lies on the floor in the middle of the opening. For an elevator door 1.3 wide with
  // posts of 0.14, the posts are centred at 0.72 and reach from 0.65 to 0.79, which keeps the
  // opening clear. The header is 1.58 wide and rests on the posts at 1.55.
  Mesh frame;
  for (float side : {-1.0f, 1.0f}) {
    frame.Append(
        Mesh::RoundedBox({post, height, depth}, 0.02f),
        glm::translate(glm::mat4(1.0f), {side * (width + post) * 0.5f, height * 0.5f, 0.0f}));
  }
  frame.Append(Mesh::RoundedBox({width + post * 2.0f, post, depth}, 0.02f),
               glm::translate(glm::mat4(1.0f), {0.0f, height + post * 0.5f, 0.0f}));
  return frame;
}

void BuildDoors(Builder& b) {
  GameObject& doors = b.Group("Doors");
  auto frame = MeshLibrary::Get("building door frame",
                                [] { return DoorFrame(DOOR_WIDTH, DOOR_HEIGHT, 0.14f, 0.3f); });
  // Each leaf is 0.67 wide, 0.02 more than half the opening, so that a closed pair reaches into
  // the frame's posts without a gap at the sides.
  const float leafWidth = DOOR_WIDTH * 0.5f + 0.02f;
  auto leaf = MeshLibrary::Box({leafWidth, DOOR_HEIGHT - 0.02f, 0.06f});
  auto car = MeshLibrary::Box({DOOR_WIDTH, DOOR_HEIGHT - 0.02f, 0.02f});
  auto lamp = MeshLibrary::RoundedBox({0.5f, 0.14f, 0.06f}, 0.025f);
  auto roof = MeshLibrary::RoundedBox({1.3f, 0.06f, 2.2f}, 0.025f);
  for (int i = 0; i < Building::DOOR_COUNT; ++i) {
    const glm::vec3& point = Building::ELEVATOR_POINTS[static_cast<size_t>(i)];
    GameObject& door = b.scene.CreateObject(fmt::format("Door{}", i + 1), &doors);
    door.transform().localPosition = point;
    // Facing the aisle: +Z of the door points into the hall.
    door.transform().localRotation = QuatFromEuler({0.0f, point.x < 0.0f ? 90.0f : -90.0f, 0.0f});
    b.Piece(door, "Frame", frame, {0.0f, 0.0f, -WALL_THICKNESS * 0.5f + 0.02f},
            Palette::DOOR_FRAME);
    // The lit car behind the leaves: an open door shows it, in the elevator's colour.
    b.Piece(door, "Car", car, {0.0f, (DOOR_HEIGHT - 0.02f) * 0.5f, -WALL_THICKNESS + 0.015f},
            Palette::Shade(Palette::ElevatorAccents()[static_cast<size_t>(i)], 1.45f));
    for (float side : {-1.0f, 1.0f}) {
      b.Piece(door, side < 0.0f ? "LeafLeft" : "LeafRight", leaf,
              Building::LeafPosition(side, false), Palette::DOOR);
    }
    b.Piece(door, "Lamp", lamp, {0.0f, DOOR_HEIGHT + 0.3f, 0.03f},
            Palette::Shade(Palette::ElevatorAccents()[static_cast<size_t>(i)], 1.2f));
    b.built.doors[static_cast<size_t>(i)] = door;
    // The car's roof on top of the shaft, in the elevator's colour, marks it from above.
    float side = point.x < 0.0f ? -1.0f : 1.0f;
    float shaftInner = HALL_HALF_WIDTH + WALL_THICKNESS;
    // The roof belongs to the group, not to the turned door, because its place is given in
    // building coordinates. It is centred on the shaft's top, so half of its 0.06 thickness is
    // sunk in.
    b.Piece(doors, fmt::format("Roof{}", i + 1), roof,
            {side * (shaftInner + (OUTER_HALF_WIDTH - shaftInner) * 0.5f), SHAFT_HEIGHT, point.z},
            Palette::Shade(Palette::ElevatorAccents()[static_cast<size_t>(i)], 1.3f));
  }
}

void BuildEntrances(Builder& b) {
  GameObject& group = b.Group("Entrances");
  auto frame = MeshLibrary::Get("building entrance frame", [] {
    return DoorFrame(ENTRANCE_WIDTH, ENTRANCE_HEIGHT, 0.16f, 0.34f);
  });
  for (int i = 0; i < Building::ENTRANCE_COUNT; ++i) {
    GameObject& entrance = b.scene.CreateObject(fmt::format("Entrance{}", i), &group);
    // The front wall runs along x, so an entrance needs no turn: its +Z already points into the
    // lobby.
    entrance.transform().localPosition = Building::ENTRANCE_POINTS[static_cast<size_t>(i)];
    b.Piece(entrance, "Frame", frame, {0.0f, 0.0f, -WALL_THICKNESS * 0.5f}, Palette::WOOD);
    b.Piece(entrance, "Doormat",
            MeshLibrary::RoundedBox({ENTRANCE_WIDTH - 0.3f, 0.01f, 0.7f}, 0.005f),
            {0.0f, DECOR_LIFT, 0.5f}, Palette::DOORMAT);
    b.built.entrances[static_cast<size_t>(i)] = entrance;
  }
}

std::shared_ptr<const Mesh> PlantMesh() {
  return MeshLibrary::Get("building plant", [] {
    Mesh plant;
    plant.Append(Mesh::Cylinder(0.24f, 0.42f, 14), glm::translate(glm::mat4(1.0f), {0, 0.21f, 0}),
                 Palette::TERRACOTTA);
    plant.Append(Mesh::Cylinder(0.27f, 0.06f, 14), glm::translate(glm::mat4(1.0f), {0, 0.42f, 0}),
                 Palette::Shade(Palette::TERRACOTTA, 0.85f));
    const std::array<glm::vec4, 3> leaves = {Palette::LEAF, Palette::Shade(Palette::LEAF, 0.85f),
                                             Palette::Shade(Palette::LEAF, 1.15f)};
    const std::array<glm::vec3, 3> spots = {glm::vec3(0.0f, 0.85f, 0.0f),
                                            glm::vec3(-0.14f, 0.68f, 0.08f),
                                            glm::vec3(0.13f, 0.7f, -0.07f)};
    // The balls shrink from 0.26 to 0.22 and 0.18, with the largest on top. Spots and leaves are
    // read by the same index, so the two arrays must stay equal in length.
    for (size_t i = 0; i < spots.size(); ++i) {
      plant.Append(Mesh::Sphere(0.26f - 0.04f * static_cast<float>(i), 10, 7),
                   glm::translate(glm::mat4(1.0f), spots[i]), leaves[i]);
    }
    return plant;
  });
}

std::shared_ptr<const Mesh> BenchMesh() {
  return MeshLibrary::Get("building bench", [] {
    Mesh bench;
    auto at = [](const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); };
    bench.Append(Mesh::RoundedBox({0.5f, 0.08f, 1.7f}, 0.03f), at({0.0f, 0.42f, 0.0f}),
                 Palette::WOOD);
    // The backrest is on the +X side; the half turn that BuildDecor gives the left bench depends
    // on that.
    bench.Append(Mesh::RoundedBox({0.08f, 0.42f, 1.7f}, 0.03f), at({0.24f, 0.7f, 0.0f}),
                 Palette::WOOD);
    for (float z : {-0.7f, 0.7f}) {
      bench.Append(Mesh::Box({0.4f, 0.4f, 0.06f}), at({0.0f, 0.2f, z}), Palette::CHARCOAL);
    }
    return bench;
  });
}

void BuildDecor(Builder& b) {
  GameObject& decor = b.Group("Decor");
  const float plantX = LOBBY_HALF_WIDTH - 0.55f;
  int plant = 0;
  for (float side : {-1.0f, 1.0f}) {
    for (float z : {-0.65f, LOBBY_FRONT + 0.6f}) {
      b.Piece(decor, fmt::format("Plant{}", plant++), PlantMesh(), {side * plantX, 0.0f, z},
              glm::vec4(1.0f));
    }
    MeshRenderer& bench = b.Piece(decor, side < 0.0f ? "BenchLeft" : "BenchRight", BenchMesh(),
                                  {side * (LOBBY_HALF_WIDTH - 0.4f), 0.0f, -2.5f}, glm::vec4(1.0f));
    // The backrest goes against the wall on either side.
    bench.transform().localRotation = QuatFromEuler({0.0f, side < 0.0f ? 180.0f : 0.0f, 0.0f});
  }
}

}  // namespace

// Gives the centre of a leaf in its door's own space, for a side of -1 or 1. Closed, 0.335 puts
// the leaf's inner edge at the middle, where the pair meets. Open, 0.67 * 1.5 - 0.04 = 0.965 puts
// that edge at 0.63, so 0.02 of the leaf still shows within the opening, which ends at 0.65.
glm::vec3 Building::LeafPosition(float side, bool open) {
  const float leafWidth = DOOR_WIDTH * 0.5f + 0.02f;
  // Open, a leaf lies inside the wall beside the opening, a hair short of its edge.
  const float across = open ? leafWidth * 1.5f - 0.04f : leafWidth * 0.5f;
  return {side * across, (DOOR_HEIGHT - 0.02f) * 0.5f, -WALL_THICKNESS * 0.5f};
}

Building::Built Building::Build(Scene& scene) {
  Built built;
  GameObject& root = scene.CreateObject("Building");
  built.root = root;
  Builder builder{scene, built, root};
  // Only this step fills walkableFloors, so it has to run before the navigation mesh is built
  // below.
  BuildFloors(builder);
  BuildWalls(builder);
  BuildDoors(builder);
  BuildEntrances(builder);
  BuildDecor(builder);
  // The floors are in place: the walkers' mesh is built from them once, here.
  GameObject& navigation = scene.CreateObject("Navigation", &root);
  // Walls, benches and plants are not passed in, so the shapes of the floors alone decide where
  // the mesh can reach.
  built.navigation = navigation.AddComponent<NavCrowd>(
      NavMesh::Build(NavMeshSource::FromFloors(built.walkableFloors)));
  return built;
}

}  // namespace liftload
