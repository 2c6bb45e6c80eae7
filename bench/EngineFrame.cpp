// Per-frame cost of the engine with a busy screen: 500 nodes with behaviours and 2,000 running tweens.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "engine/scene/NodeTweens.h"
#include "engine/scene/World.h"

namespace {

using namespace Tavoro;

// A small behaviour that does a little work each frame, as screen components do.
class Spinner : public Component {
 public:
  float angle = 0;
  void Update() override { angle += 90 * Time::deltaTime(); }
};

void BM_FrameWithTweens(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  World world;
  auto root = GameObject::Create("Canvas", true);
  world.Attach(root, nullptr);
  std::vector<GameObject*> nodes;
  for (int i = 0; i < 500; ++i) {
    auto n = GameObject::Create("Node" + std::to_string(i), true);
    n->AddComponent<Spinner>();
    nodes.push_back(world.Attach(n, root.get()));
  }
  for (int i = 0; i < 2000; ++i) {
    GameObject* n = nodes[static_cast<size_t>(i % 500)];
    switch (i % 4) {
      case 0: Tw::LocalMove(n, {100, 50, 0}, 1.5f)->SetLoops(-1); break;
      case 1: Tw::PunchScale(n, {0.1f, 0.1f, 0.1f}, 1.0f, 1, 1)->SetLoops(-1); break;
      case 2: Tw::LocalRotate(n, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360)->SetLoops(-1); break;
      default: Tw::ShakeRotation(n, 1.0f, 10)->SetLoops(-1); break;
    }
  }
  world.Step(1.0 / 60.0);
  for (auto _ : state) world.Step(1.0 / 60.0);
  state.counters["tweens"] = static_cast<double>(world.tweens().ActiveCount());
}
BENCHMARK(BM_FrameWithTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
