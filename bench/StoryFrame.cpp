// Frame cost of the gameplay screen with its busiest story on screen: a full 15-tile board in
// front of two skeletons (the Friend dancing with the Hero) and their place picture, updated and
// drawn headless at 1080 x 1920. The goal is a median under 2 ms and a 99th percentile under 4 ms.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bench/FullBoardAssets.h"
#include "data/GameData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/SoftRenderDevice.h"
#include "engine/platform/TextureCache.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/World.h"
#include "gameplay/GameplayManager.h"
#include "messages/AnimStoryMessage.h"
#include "story/AnimCompleteStory.h"

namespace {

namespace fs = std::filesystem;
using namespace Tavoro;


void BM_StoryBehindFullBoard(benchmark::State& state) {
  Log::Init({}, false);
  spdlog::set_level(spdlog::level::err);
  const fs::path assets = Bench::FullBoardAssets("story", "AnimMiniStory0_Friend-dance", "AnimMiniStory1_Park-scenebackground");
  Platform platform;
  PlatformConfig cfg;
  cfg.headless = true;
  cfg.width = 1080;
  cfg.height = 1920;
  platform.Init(cfg);
  {
    World world(assets);
    RegisterAudioClipLoader(world.resources());
    GameData::ResetForTests();
    GameData::Instance().CurrentLevelPlay().SetValue(1);
    auto& t = GameData::Instance().Tutorials();
    t.tutorialPlay.Complete = t.tutorialUseBomb.Complete = t.tutorialUseHint.Complete = true;
    world.LoadSceneNow("Gameplay", false);
    world.afterFrame = [&] { platform.Frame(world); };
    for (int i = 0; i < 120; ++i) world.Step(1.0 / 60);
    auto* gm = world.FindObjectOfType<GameplayManager>();
    if (!gm || gm->pickLetterBoxs.size() != 15) {
      state.SkipWithError("the gameplay screen did not build the bench level");
      return;
    }
    // The story plays in front of the place; its dance loops through the finale's rest pose.
    AnimStoryMessage story;
    story.hasAnim = true;
    // Arg 0: only the place's looping scene behind the board, for comparison.
    story.nameAnim = state.range(0) ? "AnimMiniStory0_Friend-dance" : "AnimMiniStory1_Park-scenebackground";
    if (state.range(0)) story.cbCompleteAnim = [] {};
    MessageBus::Default().Publish(story);
    for (int i = 0; i < 60; ++i) world.Step(1.0 / 60);
    bool playing = false;
    for (auto* s : world.FindObjectsOfType<AnimCompleteStory>(true)) playing = playing || s->Plays(state.range(0) == 0);
    if (!playing) {
      state.SkipWithError("no story object plays the dance");
      return;
    }
    std::vector<double> ms;
    // TAVORO_BENCH_FRAMES=1 lists every frame: what it cost, the pixels it painted and the
    // pictures it rasterised, to tell a periodic slow frame's cause.
    const bool listFrames = std::getenv("TAVORO_BENCH_FRAMES") != nullptr;
    TextureCache& textures = platform.renderer()->textures();
    for (auto _ : state) {
      const int rasterised = textures.rasterisedCount();
      const auto t0 = std::chrono::steady_clock::now();
      world.Step(1.0 / 60);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      if (listFrames)
        std::fprintf(stderr, "frame %3zu %6.2f ms painted %7ld px hidden %4ld rasterised %d textures %zu\n", ms.size() - 1, ms.back(),
                     platform.compositor()->paintedPixels(), platform.compositor()->hiddenSkipped(), textures.rasterisedCount() - rasterised,
                     textures.textureCount());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
      state.counters["p50_ms"] = ms[ms.size() / 2];
      state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
    state.counters["drawCalls"] = platform.renderer()->stats().drawCalls;
    state.counters["paintedPixels"] = static_cast<double>(platform.compositor()->paintedPixels());
    state.counters["hiddenSkipped"] = static_cast<double>(platform.compositor()->hiddenSkipped());
    world.afterFrame = nullptr;
  }
  GameData::ResetForTests();
  fs::remove_all(assets);
}
// Four seconds of frames: the dance, its hand-over to the rest pose and the loop after it.
BENCHMARK(BM_StoryBehindFullBoard)->ArgName("story")->Arg(0)->Arg(1)->Iterations(240)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
