// One frame of a busy scene: 200 objects with an updating component, 50 sequences that resume
// every frame and 50 tweens in motion, on the headless device.
#include <benchmark/benchmark.h>

#include <memory>

#include "backends/headless/headless_device.h"
#include "platform/box_collider.h"
#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"

namespace liftload {
namespace {

class Spinner : public Component {
 public:
  void Update() override { transform().localRotation *= QuatFromEuler({0, 1, 0}); }
};

Sequence Patrol(Transform* transform) {
  for (;;) {
    co_await WaitFrame();
    transform->localPosition.y += 0.001f;
    co_await Wait(0.0f);
    transform->localPosition.y -= 0.001f;
  }
}

void BM_EngineFrame(benchmark::State& state) {
  HeadlessDevice device;
  Engine engine(device);
  auto mesh = std::make_shared<const Mesh>(Mesh::Box({1, 2, 1}));
  std::vector<GameObject*> objects;
  for (int i = 0; i < 200; ++i) {
    GameObject& object = engine.scene().CreateObject("object");
    object.transform().localPosition = {static_cast<float>(i % 20), 0, static_cast<float>(i / 20)};
    object.AddComponent<MeshRenderer>(mesh);
    object.AddComponent<BoxCollider>(glm::vec3(1, 2, 1));
    object.AddComponent<Spinner>();
    objects.push_back(&object);
  }
  for (int i = 0; i < 50; ++i) {
    StartSequence(*objects[i]->GetComponent<Spinner>(), Patrol(&objects[i]->transform()));
  }
  // Long moves with a look-at, so that all 50 keep running for the whole measurement.
  TweenOptions options;
  options.lookTarget = glm::vec3(0, 0, -10);
  for (int i = 50; i < 100; ++i) {
    engine.tweens().MoveTo(objects[i]->transform(), {0, 0, 100}, 1e6f, options);
  }
  engine.Step();
  for (auto _ : state) {
    engine.Step();
  }
  state.counters["sequences"] = engine.sequences().runningCount();
  state.counters["tweens"] = engine.tweens().activeCount();
}
BENCHMARK(BM_EngineFrame);

}  // namespace
}  // namespace liftload
