// Frame cost of a busy 1080 x 1920 screen drawn headless: updates plus the real drawing into the
// offscreen target. The goal is a quarter of the 60 Hz budget (4 ms).
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/SoftRenderDevice.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"

namespace {

using namespace Tavoro;

struct Busy {
  Platform platform;
  std::unique_ptr<World> world;
  Busy(bool draw, int extraTiles, int threads = 0) {
    Log::Init({}, false);
    PlatformConfig cfg;
    cfg.headless = true;
    cfg.width = 1080;
    cfg.height = 1920;
    cfg.drawThreads = threads;
    platform.Init(cfg);
    world = std::make_unique<World>(TAVORO_ASSETS_DIR);
    world->LoadSceneNow("PlatformTest", false);
    // More of a gameplay screen's load: a board of letter tiles with labels.
    auto tile = std::make_shared<Prefab>();
    tile->path = "bench";
    tile->root = Json::parse(R"({"name": "T", "rect": {"size": [120, 126]}, "components": [
        {"type": "Image", "sprite": "Image/ui/tile_letter", "imageType": "Sliced", "border": [40, 48, 40, 40]}],
        "children": [{"name": "L", "rect": {"size": [120, 126]}, "components": [{"type": "Text", "text": "W", "fontSize": 72, "color": "#5A3A1A"}]}]})");
    GameObject* canvas = world->FindByPath("Canvas");
    for (int i = 0; i < extraTiles; ++i) {
      GameObject* t = world->Instantiate(*tile, canvas);
      t->transform().SetAnchoredPosition({-420.0f + (i % 8) * 120, -880.0f + (i / 8) * 130});
    }
    if (draw) world->afterFrame = [this] { platform.Frame(*world); };
    // Long enough for every picture to settle at its exact size before timing starts.
    for (int i = 0; i < 60; ++i) world->Step(1.0 / 60);
  }
};

// Arguments: extra letter tiles, painting threads (0: one per core, at most 8), and whether only
// what changed is repainted (0: every pixel of every frame, as on a screen change).
void BM_FrameUpdateAndDraw(benchmark::State& state) {
  Busy busy(true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  busy.platform.compositor()->SetDamageTracking(state.range(2) != 0);
  for (auto _ : state) busy.world->Step(1.0 / 60);
  state.counters["drawCalls"] = busy.platform.renderer()->stats().drawCalls;
  state.counters["triangles"] = busy.platform.renderer()->stats().triangles;
  state.counters["paintedPixels"] = static_cast<double>(busy.platform.compositor()->paintedPixels());
}
BENCHMARK(BM_FrameUpdateAndDraw)
    ->ArgNames({"tiles", "threads", "damage"})
    ->Args({0, 0, 1})
    ->Args({24, 0, 1})
    ->Args({24, 1, 1})
    ->Args({24, 2, 1})
    ->Args({24, 0, 0})
    ->Args({24, 1, 0})
    ->Args({24, 2, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A reward popup's sunburst turning over a dimmed screen, as the win popup shows it (1100 canvas
// units, faded to 60 %), alone on one painting thread.
void BM_SunburstTurning(benchmark::State& state) {
  Busy busy(true, 0, 1);
  auto rays = std::make_shared<Prefab>();
  rays->path = "bench";
  rays->root = Json::parse(R"({"name": "R", "rect": {"stretch": true}, "components": [{"type": "Image", "color": "#1A2A4ACC"}], "children": [
      {"name": "Rays", "rect": {"size": [1100, 1100], "pos": [0, 460]},
       "components": [{"type": "SunRays", "color": "#FFFFFF99", "raycastTarget": false}]}]})");
  GameObject* turning = busy.world->Instantiate(*rays, busy.world->FindByPath("Canvas"))->Find("Rays");
  // A turn in 16 seconds, as the popups turn it.
  float angle = 0;
  auto step = [&] {
    angle += 360.0f / (16 * 60);
    turning->transform().SetLocalEulerAngles({0, 0, angle});
    busy.world->Step(1.0 / 60);
  };
  for (int i = 0; i < 30; ++i) step();
  for (auto _ : state) step();
  state.counters["paintedPixels"] = static_cast<double>(busy.platform.compositor()->paintedPixels());
}
BENCHMARK(BM_SunburstTurning)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameUpdateOnly(benchmark::State& state) {
  Busy busy(false, static_cast<int>(state.range(0)));
  for (auto _ : state) busy.world->Step(1.0 / 60);
}
BENCHMARK(BM_FrameUpdateOnly)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace
