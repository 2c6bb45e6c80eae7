// Per-frame cost of the tween manager with a busy screen's worth of motions: 2,000 endless Vec3
// tweens (moves, punches, shakes, turns) writing into 500 plain structs standing in for nodes.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Math.h"
#include "engine/tween/TweenManager.h"

namespace {

using Tavoro::Ease;
using Tavoro::RotateMode;
using Tavoro::TweenManager;
using Tavoro::Vec3;

struct FakeNode {
  Vec3 position;
  Vec3 scale{1, 1, 1};
  Vec3 rotation;
  Vec3 anchor;
};

constexpr int kNodes = 500;
constexpr int kTweensPerNode = 4;
constexpr float kFrame = 1.0f / 60.0f;

// The four endless motions of one node; with a lifetime they end with the node, as on screens.
void StartNodeTweens(TweenManager& manager, const std::shared_ptr<FakeNode>& node, float duration,
                     bool withTarget) {
  FakeNode* n = node.get();
  Tavoro::TweenPtr tweens[kTweensPerNode] = {
      manager.To([n] { return n->position; }, [n](Vec3 v) { n->position = v; }, Vec3{100, 50, 0}, duration)
          ->SetEase(Ease::InOutSine),
      manager.Punch([n] { return n->scale; }, [n](Vec3 v) { n->scale = v; }, Vec3{0.1f, 0.1f, 0.1f}, duration, 2, 1),
      manager.Rotate([n] { return n->rotation; }, [n](Vec3 v) { n->rotation = v; }, Vec3{0, 0, 720}, duration,
                     RotateMode::FastBeyond360),
      manager.Shake([n] { return n->anchor; }, [n](Vec3 v) { n->anchor = v; }, duration, Vec3{10, 10, 0}),
  };
  for (auto& tween : tweens) {
    tween->SetLoops(-1);
    if (withTarget) tween->SetTarget(node);
  }
}

float DurationOf(int index) { return 0.5f + 0.01f * static_cast<float>(index % 50); }

void StartTweens(TweenManager& manager, std::vector<std::shared_ptr<FakeNode>>& nodes, bool withTargets) {
  manager.SetSeed(1);
  nodes.clear();
  for (int i = 0; i < kNodes; ++i) {
    nodes.push_back(std::make_shared<FakeNode>());
    StartNodeTweens(manager, nodes.back(), DurationOf(i), withTargets);
  }
  manager.Update(kFrame, kFrame);  // let every tween start and read its start value
}

void BM_UpdateTweens(benchmark::State& state) {
  const bool withTargets = state.range(0) != 0;
  TweenManager manager;
  std::vector<std::shared_ptr<FakeNode>> nodes;
  StartTweens(manager, nodes, withTargets);
  for (auto _ : state) {
    manager.Update(kFrame, kFrame);
    benchmark::DoNotOptimize(nodes.front()->position);
  }
  state.counters["tweens"] = static_cast<double>(manager.ActiveCount());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(manager.ActiveCount()));
}
BENCHMARK(BM_UpdateTweens)->Arg(0)->Arg(1)->ArgName("targets")->Unit(benchmark::kMicrosecond);

// Churn: each frame one node's motions are killed and started again, as popups opening and
// closing do; the count stays at 2,000.
void BM_UpdateWithChurn(benchmark::State& state) {
  TweenManager manager;
  std::vector<std::shared_ptr<FakeNode>> nodes;
  StartTweens(manager, nodes, true);
  int next = 0;
  for (auto _ : state) {
    manager.KillTarget(nodes[next].get());
    StartNodeTweens(manager, nodes[next], DurationOf(next), true);
    next = (next + 1) % kNodes;
    manager.Update(kFrame, kFrame);
    benchmark::DoNotOptimize(nodes.front()->scale);
  }
  state.counters["tweens"] = static_cast<double>(manager.ActiveCount());
}
BENCHMARK(BM_UpdateWithChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
