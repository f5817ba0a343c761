/*
 * Spawns characters from the weight-class templates into an engine on a headless device and
 * measures what comes out: names, colours, body widths, colliders, facing, triangle counts and
 * mesh sharing. Loops run over weight classes and over the catalogue's model counts, and a helper
 * then reads the character's renderers, in world space where position matters. Checks of the
 * arrived pose spawn first, measure, then turn the same character and measure again. The fixture's
 * scene keeps every spawned character until the test ends.
 */
#include "content/character_models.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>
#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "backends/headless/headless_device.h"
#include "content/character_model_catalogue.h"
#include "content/mesh_library.h"
#include "content/palette.h"
#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/transform.h"

namespace liftload {
namespace {

constexpr int CLASSES = CharacterModels::WEIGHT_CLASSES;
constexpr float ARRIVAL_TILT = -15.0f;  // the stage's world turn of the pivot on arrival

class CharacterModelsTest : public ::testing::Test {
 protected:
  // Both indices go unchecked into the tables, so callers must keep them in range. The default
  // position is the origin, which the tests comparing absolute heights and z values depend on.
  GameObject& Spawn(int weightClass, int model, const glm::vec3& at = glm::vec3(0.0f)) {
    return engine.scene().Instantiate(
        templates[static_cast<size_t>(weightClass)][static_cast<size_t>(model)], nullptr, at);
  }

  // The pose of an arrived character: facing the camera, its pivot turned by the stage.
  static void Arrive(GameObject& character) {
    // The target lies at the character's own height, so the root only turns about the vertical and
    // never pitches. From (2, 0, -1.5) it looks at (2, 0, -1.6), straight along -Z.
    glm::vec3 at = character.transform().position();
    character.transform().LookAt({at.x, at.y, at.z - 0.1f});
    // The tilt goes on the first child, not on the root, so the collider on the root stays
    // upright.
    character.GetChild(0)->transform().SetEulerAngles({ARRIVAL_TILT, 0.0f, 0.0f});
  }

  // Declared before the engine, which is constructed from it, and so destroyed after it.
  HeadlessDevice device;
  Engine engine{device};
  std::array<std::vector<Scene::Template>, CLASSES> templates = CharacterModels::Templates();
};

// Loops run to this count while Spawn indexes the templates, so the two tables must agree in size;
// the first test asserts that they do.
int ModelCount(int weightClass) {
  return CharacterModelCatalogue::Counts()[static_cast<size_t>(weightClass)];
}

std::vector<MeshRenderer*> Renderers(const GameObject& character) {
  return character.GetComponentsInChildren<MeshRenderer>(true);
}

// The union starts from a real renderer's box, so no point outside the model can stretch it. A
// character without any renderer would make front() undefined.
Bounds WorldBounds(const GameObject& character) {
  std::vector<MeshRenderer*> renderers = Renderers(character);
  Bounds around = renderers.front()->bounds();
  for (MeshRenderer* renderer : renderers) {
    around.Encapsulate(renderer->bounds());
  }
  return around;
}

// What a player tells models apart by: the colours they wear and the parts they are made of.
std::string Look(const GameObject& character) {
  // A set, so neither the order of the vertices nor how often a colour occurs changes the result.
  // Part names and vertex counts do keep the order of the renderers.
  std::set<std::tuple<int, int, int>> colours;
  std::string parts;
  for (MeshRenderer* renderer : Renderers(character)) {
    parts += fmt::format("{}:{} ", renderer->gameObject().name(), renderer->mesh->vertexCount());
    for (const glm::vec4& c : renderer->mesh->colors) {
      // The mesh colour is multiplied by the renderer's tint, then each channel is cut to steps of
      // 0.02 so that tiny differences do not count: 0.51 becomes 25, as 0.50 does, while 0.53
      // becomes 26. Alpha is left out.
      glm::vec4 tinted = c * renderer->color;
      colours.insert({static_cast<int>(tinted.r * 50.0f), static_cast<int>(tinted.g * 50.0f),
                      static_cast<int>(tinted.b * 50.0f)});
    }
  }
  std::string look = parts;
  for (const auto& [r, g, b] : colours) {
    look += fmt::format("{},{},{} ", r, g, b);
  }
  return look;
}

// The first renderer found under the first child counts as the body. Both lookups are dereferenced
// unchecked, so a character needs that child and a renderer beneath it.
const MeshRenderer& BodyOf(const GameObject& character) {
  return *character.GetChild(0)->GetComponentInChildren<MeshRenderer>(true);
}

// World centre of the body mesh's vertices of one colour that lie within a band of heights.
glm::vec3 CentreOf(const GameObject& character, const glm::vec4& color, float minY, float maxY) {
  const MeshRenderer& body = BodyOf(character);
  glm::mat4 toWorld = body.transform().LocalToWorldMatrix();
  glm::vec3 sum{0.0f};
  int count = 0;
  for (size_t i = 0; i < body.mesh->positions.size(); ++i) {
    glm::vec3 p = glm::vec3(toWorld * glm::vec4(body.mesh->positions[i], 1.0f));
    // Compares the mesh's own vertex colour, without the renderer's tint, and allows 0.001 per
    // channel. It reads colours by position index, so both arrays must run in parallel.
    bool sameColor =
        glm::all(glm::lessThan(glm::abs(body.mesh->colors[i] - color), glm::vec4(1e-3f)));
    if (sameColor && p.y >= minY && p.y <= maxY) {
      sum += p;
      ++count;
    }
  }
  // Without a matching vertex the answer is NaN, and every greater or less comparison with NaN is
  // false, so a figure lacking that colour fails its test instead of passing by accident.
  return count > 0 ? sum / static_cast<float>(count) : glm::vec3(NAN);
}

// Works as CentreOf does but takes vertices of every colour. The mean is over vertices, not area,
// so densely modelled spots weigh more.
glm::vec3 CentreBetween(const GameObject& character, float minY, float maxY) {
  const MeshRenderer& body = BodyOf(character);
  glm::mat4 toWorld = body.transform().LocalToWorldMatrix();
  glm::vec3 sum{0.0f};
  int count = 0;
  for (const glm::vec3& local : body.mesh->positions) {
    glm::vec3 p = glm::vec3(toWorld * glm::vec4(local, 1.0f));
    if (p.y >= minY && p.y <= maxY) {
      sum += p;
      ++count;
    }
  }
  // An empty band divides by 1 and yields the origin, not NaN as in CentreOf.
  return sum / static_cast<float>(std::max(count, 1));
}

TEST_F(CharacterModelsTest, EveryClassHoldsTheCataloguesModelsInOrder) {
  for (int c = 0; c < CLASSES; ++c) {
    // Must stop the test on a mismatch, because the loop below indexes the templates up to the
    // catalogue's count.
    ASSERT_EQ(static_cast<int>(templates[static_cast<size_t>(c)].size()), ModelCount(c));
    EXPECT_GE(ModelCount(c), 4);
    for (int m = 0; m < ModelCount(c); ++m) {
      EXPECT_EQ(Spawn(c, m).name(),
                CharacterModelCatalogue::Models()[static_cast<size_t>(c)][static_cast<size_t>(m)]);
    }
  }
}

TEST_F(CharacterModelsTest, EveryModelLooksDifferentFromEveryOther) {
  std::map<std::string, std::string> owners;
  for (int c = 0; c < CLASSES; ++c) {
    for (int m = 0; m < ModelCount(c); ++m) {
      GameObject& character = Spawn(c, m);
      // The map spans all classes, so a child is compared with the heaviest adult too. emplace
      // leaves an existing entry alone, so on a clash the iterator still holds the earlier owner
      // and the message can name both models.
      auto [it, fresh] = owners.emplace(Look(character), character.name());
      EXPECT_TRUE(fresh) << character.name() << " looks like " << it->second;
      EXPECT_NE(character.GetChild(0)->Find("Figure/Feature"), nullptr)
          << character.name() << " has nothing of its own to be recognised by";
    }
  }
}

TEST_F(CharacterModelsTest, HeavierClassesAreWiderAndChildrenSmaller) {
  std::vector<std::pair<float, float>> widths;  // narrowest and widest body per class
  for (int c = 0; c < CLASSES; ++c) {
    float narrowest = 1e9f;
    float widest = 0.0f;
    for (int m = 0; m < ModelCount(c); ++m) {
      // Takes the body renderer alone, so separate parts do not add to the width. The character
      // has not been turned, which makes x its side-to-side extent.
      float width = BodyOf(Spawn(c, m)).bounds().size().x;
      narrowest = std::min(narrowest, width);
      widest = std::max(widest, width);
    }
    widths.emplace_back(narrowest, widest);
  }
  for (int c = 1; c < CLASSES; ++c) {
    // Even the narrowest body of a class must beat the widest of the class below by more than 4%:
    // if that one is 0.50 wide, this one must exceed 0.52.
    EXPECT_GT(widths[static_cast<size_t>(c)].first,
              widths[static_cast<size_t>(c - 1)].second * 1.04f)
        << "class " << c << " against class " << c - 1;
  }
  for (int c = 2; c < CLASSES; ++c) {
    EXPECT_NEAR(CharacterModels::Height(c), 1.0f, 0.06f) << "adults stand about 1 unit tall";
  }
  EXPECT_LT(CharacterModels::Height(0), 0.8f) << "children are smaller";
  EXPECT_LT(CharacterModels::Height(1), CharacterModels::Height(2));
}

TEST_F(CharacterModelsTest, TheFirstChildIsTheBodyPivotAtTheFeetWithTheShadowOnTheFloor) {
  for (int c = 0; c < CLASSES; ++c) {
    for (int m = 0; m < ModelCount(c); ++m) {
      GameObject& character = Spawn(c, m);
      SCOPED_TRACE(character.name());
      ASSERT_GT(character.childCount(), 0);
      GameObject& pivot = *character.GetChild(0);
      EXPECT_EQ(pivot.name(), "Body");
      // With no offset from the root, the pivot turns the figure about its feet when the stage
      // tilts it.
      EXPECT_EQ(pivot.transform().localPosition, glm::vec3(0.0f));
      const MeshRenderer& body = BodyOf(character);
      EXPECT_TRUE(body.castsShadowBlob);
      for (const MeshRenderer* part : Renderers(character)) {
        // Compares addresses, so the flag must be set on the body and on no other part.
        EXPECT_EQ(part->castsShadowBlob, part == &body) << "one shadow per person";
      }
      // The blob is drawn at the bottom of the body's box: it must be the floor, walking in
      // or arrived.
      EXPECT_NEAR(body.bounds().min().y, 0.0f, 0.005f) << "walking";
      Arrive(character);
      EXPECT_NEAR(body.bounds().min().y, 0.0f, 0.005f) << "arrived";
    }
  }
}

TEST_F(CharacterModelsTest, TheRootsColliderCatchesTheWholeModelStandingOrArrived) {
  for (int c = 0; c < CLASSES; ++c) {
    for (int m = 0; m < ModelCount(c); ++m) {
      // Placed away from the origin, so that mixing up world and local coordinates would show.
      GameObject& character = Spawn(c, m, {2.0f, 0.0f, -1.5f});
      SCOPED_TRACE(character.name());
      const BoxCollider* collider = character.GetComponent<BoxCollider>();
      ASSERT_NE(collider, nullptr);
      EXPECT_EQ(character.layer, Layers::Character);
      // Standing has to come first, as nothing undoes Arrive.
      for (bool arrived : {false, true}) {
        if (arrived) {
          Arrive(character);
        }
        Bounds model = WorldBounds(character);
        // Two opposite corners are enough: the root is either unturned or turned by half a circle,
        // so the world box stays aligned with the collider's axes and the other corners lie
        // between these two.
        for (const glm::vec3& corner : {model.min(), model.max()}) {
          glm::vec3 local = character.transform().InverseTransformPoint(corner);
          EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(local - collider->center),
                                                  collider->size * 0.5f + 1e-4f)))
              << (arrived ? "arrived " : "standing ") << "corner outside the collider";
        }
        EXPECT_GE(collider->size.x, 0.8f) << "wide enough for a fingertip";
      }
    }
  }
}

TEST_F(CharacterModelsTest, PeopleWalkFacingForwardAndFaceTheCameraOnArrival) {
  const float eyeBand = 0.55f;  // eyes sit in the upper part of every figure
  for (int c = 0; c < CLASSES; ++c) {
    for (int m = 0; m < ModelCount(c); ++m) {
      GameObject& character = Spawn(c, m);
      SCOPED_TRACE(character.name());
      const float height = CharacterModels::Height(c);
      // The band starts at 0.55 of the class height, so ink-coloured vertices lower down are not
      // taken for eyes. The upper limit of 2 lies above the figures.
      glm::vec3 eyes = CentreOf(character, Palette::INK, height * eyeBand, 2.0f);
      glm::vec3 head = CentreBetween(character, height * 0.8f, 2.0f);
      glm::vec3 feet = CentreBetween(character, 0.0f, height * 0.1f);
      EXPECT_GT(eyes.z, 0.05f) << "walking along the root's +Z, eyes in front";
      EXPECT_NEAR(head.z, feet.z, 0.1f) << "upright while walking";

      Arrive(character);
      // The helpers read the transforms at the time of the call, so all three centres are measured
      // again after the turn.
      eyes = CentreOf(character, Palette::INK, height * eyeBand, 2.0f);
      head = CentreBetween(character, height * 0.8f, 2.0f);
      feet = CentreBetween(character, 0.0f, height * 0.1f);
      EXPECT_LT(eyes.z, -0.05f) << "arrived, the face turns to the camera at -Z";
      // If the 15 degree tilt reached the figure uncorrected, a head 0.9 above the feet would be
      // displaced by about 0.9 * sin 15 = 0.23, well past the 0.1 allowed.
      EXPECT_NEAR(head.z, feet.z, 0.1f) << "still upright";
    }
  }
}

// A hundred and fifty people on screen go through a software rasteriser, which pays for every
// triangle: each model stays a low-poly figure of well-formed triangles, and a crowd of all
// of them averages no more than 800 a person (they had 3,238).
TEST_F(CharacterModelsTest, EveryModelIsAFewHundredWellFormedTriangles) {
  int all = 0;
  int models = 0;
  for (int c = 0; c < CLASSES; ++c) {
    for (int m = 0; m < ModelCount(c); ++m) {
      GameObject& character = Spawn(c, m);
      SCOPED_TRACE(character.name());
      int triangles = 0;
      for (const MeshRenderer* renderer : Renderers(character)) {
        const Mesh& mesh = *renderer->mesh;
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        EXPECT_GT(mesh.triangleCount(), 0) << renderer->gameObject().name() << " draws nothing";
        int slivers = 0;
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
          for (size_t k = 0; k < 3; ++k) {
            // Asserted before the positions are read below, since a stray index would read outside
            // the array.
            ASSERT_LT(mesh.indices[i + k], mesh.positions.size());
          }
          const glm::vec3& a = mesh.positions[mesh.indices[i]];
          // The cross product's length is twice the triangle's area, so it is close to zero when
          // corners coincide or lie on one line.
          glm::vec3 face = glm::cross(mesh.positions[mesh.indices[i + 1]] - a,
                                      mesh.positions[mesh.indices[i + 2]] - a);
          slivers += glm::length(face) < 1e-9f ? 1 : 0;
        }
        EXPECT_EQ(slivers, 0) << renderer->gameObject().name() << ": triangles that cover nothing";
        triangles += mesh.triangleCount();
      }
      EXPECT_LE(triangles, 1000);
      all += triangles;
      ++models;
    }
  }
  // Integer division drops the remainder, so 8,009 triangles over 10 models count as 800 and pass.
  // One model may reach 1,000 as long as others make up for it.
  EXPECT_LE(all / models, 800);
}

// Far off, every part of a figure turns coarse at the same distance, with fewer triangles and
// the same place and size.
TEST_F(CharacterModelsTest, FarOffAllPartsTurnCoarseTogether) {
  for (int c = 0; c < CLASSES; ++c) {
    for (int m = 0; m < ModelCount(c); ++m) {
      GameObject& character = Spawn(c, m);
      SCOPED_TRACE(character.name());
      const MeshRenderer& body = BodyOf(character);
      float bodyHeight = body.mesh->bounds().size().y;
      int near = 0;
      int far = 0;
      for (const MeshRenderer* part : Renderers(character)) {
        ASSERT_TRUE(part->lowDetailMesh) << part->gameObject().name();
        near += part->mesh->triangleCount();
        far += part->lowDetailMesh->triangleCount();
        Bounds fine = part->mesh->bounds();
        Bounds coarse = part->lowDetailMesh->bounds();
        // Coarser facets cut a little deeper into the curves (a few pixels far off), no more.
        EXPECT_LT(glm::distance(fine.center, coarse.center), 0.04f);
        EXPECT_LT(glm::distance(fine.size(), coarse.size()), 0.08f);
        // The same figure height on the screen: the part's threshold scales with its height.
        float partHeight = part->mesh->bounds().size().y;
        // Threshold divided by height must match the body's: with a body 0.8 tall and a threshold
        // of 40, a part 0.2 tall needs 10, since both ratios are 50.
        EXPECT_NEAR(part->lowDetailBelow / partHeight, body.lowDetailBelow / bodyHeight, 1e-5f);
      }
      // Only the totals are compared, so a simple part may keep its triangle count if others lose
      // some.
      EXPECT_LT(far, near);
    }
  }
}

TEST_F(CharacterModelsTest, InstancesShareTheirMeshes) {
  // Needs a catalogue with at least eight classes and four models in the last of these, as Spawn
  // does not check.
  GameObject& first = Spawn(7, 3);
  GameObject& second = Spawn(7, 3, {1.4f, 0.0f, 0.0f});
  std::vector<MeshRenderer*> a = Renderers(first);
  std::vector<MeshRenderer*> b = Renderers(second);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    // Compares pointers, not contents: equal copies would still fail.
    EXPECT_EQ(a[i]->mesh.get(), b[i]->mesh.get());
  }
  // Read after the fixture has built its templates, so their meshes are already stored and any
  // growth comes from the second call alone.
  const std::size_t stored = MeshLibrary::Size();
  CharacterModels::Templates();
  EXPECT_EQ(MeshLibrary::Size(), stored) << "a second set of templates builds no new mesh";
}

}  // namespace
}  // namespace liftload
