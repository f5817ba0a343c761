#include "content/character_models.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "content/character_body.h"
#include "content/character_features.h"
#include "content/character_look.h"
#include "content/figure_proportions.h"
#include "content/mesh_library.h"
#include "content/model_mesh.h"
#include "platform/box_collider.h"
#include "platform/game_object.h"
#include "platform/impostor.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/transform.h"

namespace liftload {

namespace {

// The stage turns an arrived character's pivot to this world pitch, its root facing the camera
// at -Z. The figure is held under the pivot by the opposite turn, so that it stands upright
// both while walking and once arrived. (A figure left leaning would sink its box, and with it
// the shadow blob placed at the box's bottom, into the floor.)
constexpr float ARRIVAL_TILT = -15.0f;

constexpr float TAP_MARGIN = 0.2f;     // around the figure, for a finger
constexpr float TAP_MIN_WIDTH = 0.8f;  // even a child is this easy to catch
constexpr float TAP_HEADROOM = 0.1f;

// The pivot's turn inside the root: half round, so that on arrival only the pitch changes,
// pitched as the stage will pitch it.
glm::quat PivotTurn() {
  return ModelMesh::Turn(ARRIVAL_TILT, 180.0f, 0.0f);
}

struct ModelMeshes {
  std::shared_ptr<const Mesh> body;
  std::shared_ptr<const Mesh> hair;     // none for a bald or hooded model
  std::shared_ptr<const Mesh> feature;  // none if the model has no item
};

// A figure looks the same with its facets this much coarser once it is this small a part of
// the screen's height: at 1080 x 1920 about 55 pixels tall, the size of the people walking in
// the building behind the title, a little smaller than a stage's.
constexpr float FAR_COARSENESS = 3.0f;
constexpr float FAR_BELOW = 0.029f;
// Below this share of the screen's height a walking figure may be drawn as a picture of itself:
// the people of a stage and of the building, where a picture of their size looks as the meshes
// do and a crowd of them costs a software rasteriser a square each.
constexpr float IMPOSTOR_BELOW = 0.07f;

// The three meshes of a model, built together so that each loses what the others bury.
struct Built {
  ModelMesh body;
  ModelMesh hair;
  ModelMesh feature;
};

Built Build(const FigureProportions& figure, const CharacterLook& look, float coarseness) {
  Built built{CharacterBody::Body(figure, look, coarseness),
              CharacterBody::Hair(figure, look, coarseness),
              {}};
  built.feature.coarseness = coarseness;
  if (look.feature != nullptr) {
    look.feature(built.feature, figure, look);
  }
  ModelMesh::HideBuried({&built.body, &built.hair, &built.feature});
  return built;
}

ModelMeshes MeshesOf(const std::string& name, const FigureProportions& figure,
                     const CharacterLook& look, float coarseness) {
  const std::string key = fmt::format("character {} {} ", name, coarseness);
  std::optional<Built> built;  // on the first request for one of the model's meshes
  auto take = [&](ModelMesh Built::*which) {
    if (!built) {
      built = Build(figure, look, coarseness);
    }
    return std::move(((*built).*which).mesh);
  };
  ModelMeshes meshes;
  meshes.body = MeshLibrary::Get(key + "body", [&] { return take(&Built::body); });
  if (look.hair != CharacterLook::Hair::None) {
    meshes.hair = MeshLibrary::Get(key + "hair", [&] { return take(&Built::hair); });
  }
  if (look.feature != nullptr) {
    meshes.feature = MeshLibrary::Get(key + "feature", [&] { return take(&Built::feature); });
  }
  return meshes;
}

// The box around all parts in the root's space, where the figure faces +Z upright walking and
// arrived alike.
Bounds Around(const ModelMeshes& meshes) {
  Bounds around = meshes.body->bounds();
  for (const auto& part : {meshes.hair, meshes.feature}) {
    if (part && part->vertexCount() > 0) {
      around.Encapsulate(part->bounds());
    }
  }
  return around;
}

// The part's far-off mesh takes over when the whole figure is FAR_BELOW of the screen's height:
// each renderer measures only its own box, so a smaller part switches at its share of that.
MeshRenderer& AddPart(GameObject& parent, const std::string& name,
                      const std::shared_ptr<const Mesh>& mesh,
                      const std::shared_ptr<const Mesh>& far, float figureHeight) {
  GameObject& part = parent.scene().CreateObject(name, &parent);
  part.layer = Layers::Character;
  MeshRenderer& renderer = part.AddComponent<MeshRenderer>(mesh);
  renderer.lowDetailMesh = far;
  renderer.lowDetailBelow = FAR_BELOW * mesh->bounds().size().y / figureHeight;
  return renderer;
}

}  // namespace

std::array<std::vector<Scene::Template>, CharacterModels::WEIGHT_CLASSES>
CharacterModels::Templates() {
  std::array<std::vector<Scene::Template>, WEIGHT_CLASSES> lists;
  const auto& catalogue = CharacterModelCatalogue::Models();
  for (int c = 0; c < WEIGHT_CLASSES; ++c) {
    const auto& names = catalogue[static_cast<size_t>(c)];
    for (int m = 0; m < static_cast<int>(names.size()); ++m) {
      lists[static_cast<size_t>(c)].push_back(Template(c, m));
    }
  }
  return lists;
}

namespace {

// What every instance of one model shares: its meshes near and far, and its tap box.
struct ModelParts {
  ModelMeshes meshes;
  ModelMeshes far;
  float height = 0.0f;
  glm::vec3 colliderSize{0.0f};
  glm::vec3 colliderCentre{0.0f};
};

ModelParts BuildParts(const std::string& name, int weightClass) {
  const FigureProportions figure = FigureProportions::OfClass(weightClass);
  const CharacterLook look = CharacterFeatures::LookOf(name, weightClass);
  const ModelMeshes meshes = MeshesOf(name, figure, look, 1.0f);
  const ModelMeshes far = MeshesOf(name, figure, look, FAR_COARSENESS);

  const Bounds around = Around(meshes);
  const float bottom = std::min(around.min().y, 0.0f);
  const float top = around.max().y + TAP_HEADROOM;
  const glm::vec3 colliderSize{std::max(around.size().x + TAP_MARGIN, TAP_MIN_WIDTH), top - bottom,
                               std::max(around.size().z + TAP_MARGIN, TAP_MIN_WIDTH)};
  const glm::vec3 colliderCentre{around.center.x, (top + bottom) * 0.5f, around.center.z};

  return {meshes, far, meshes.body->bounds().size().y, colliderSize, colliderCentre};
}

}  // namespace

Scene::Template CharacterModels::Template(int weightClass, int model) {
  const std::string& name = CharacterModelCatalogue::Models()
                                .at(static_cast<size_t>(weightClass))
                                .at(static_cast<size_t>(model));
  // A model's meshes are made when it is first placed: a run shows only some of the models,
  // and the first picture need not wait for any that it does not show.
  auto parts = std::make_shared<std::optional<ModelParts>>();
  return [name, weightClass, parts](GameObject& root) {
    if (!*parts) {
      *parts = BuildParts(name, weightClass);
    }
    const auto& [meshes, far, height, colliderSize, colliderCentre] = **parts;
    if (root.name() == "Instance") {
      root.SetName(name);
    }
    root.layer = Layers::Character;
    root.AddComponent<BoxCollider>(colliderSize, colliderCentre);
    GameObject& pivot = root.scene().CreateObject("Body", &root);
    pivot.layer = Layers::Character;
    pivot.transform().localRotation = PivotTurn();
    MeshRenderer& body = AddPart(pivot, "Figure", meshes.body, far.body, height);
    body.castsShadowBlob = true;
    GameObject& figure = body.gameObject();
    figure.transform().localRotation = glm::inverse(PivotTurn());
    figure.AddComponent<Impostor>(IMPOSTOR_BELOW);
    if (meshes.hair) {
      AddPart(figure, "Hair", meshes.hair, far.hair, height);
    }
    if (meshes.feature) {
      AddPart(figure, "Feature", meshes.feature, far.feature, height);
    }
  };
}

float CharacterModels::Height(int weightClass) {
  const FigureProportions figure = FigureProportions::OfClass(weightClass);
  return figure.headY + figure.headR;
}

}  // namespace liftload