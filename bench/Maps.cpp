// The chapter and level maps at scale. A chapter map of 10,000 cards made from the shipped card
// template ("Prefabs/ChapterCell", filled by the map's own controller) scrolled at fling speed:
// list work per frame (goal: under 0.5 ms) and objects made and freed per frame once warm (goal:
// none). And the first frame of each map: the scene built from its file plus its first update and
// drawing, with the shipped 150 chapters, behind the transition's cover (goal: within one 60 Hz
// frame).
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/World.h"
#include "engine/ui/ScrollList.h"
#include "screens/ChapterManager.h"
#include "screens/LevelUIManager.h"

namespace {

using namespace Tavoro;

constexpr double kFrame = 1.0 / 60.0;

// The chapter scene on a table of `chapters` chapters, the shipped ones repeated.
struct ChapterMap {
  World world{TAVORO_ASSETS_DIR};
  ScrollList* list = nullptr;
  explicit ChapterMap(int chapters) {
    GameData::ResetForTests();
    auto shipped = GameData::Instance().ChapterData();
    auto big = std::make_shared<ChapterData>();
    for (int i = 0; i < chapters; ++i) big->chapters.push_back(shipped->chapters[static_cast<std::size_t>(i) % shipped->chapters.size()]);
    world.LoadSceneNow("Chapter", false);
    world.Step(kFrame);
    auto* map = world.FindObjectOfType<ChapterManager>();
    map->data = big;
    list = map->scroller;
    list->ReloadData();
    keep = big;
  }
  ~ChapterMap() { GameData::ResetForTests(); }
  std::shared_ptr<ChapterData> keep;
};

void BM_ChapterMapAtFlingSpeed(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  ChapterMap s(10000);
  const double speed = static_cast<double>(state.range(0));
  double position = 0, direction = 1;
  auto frame = [&] {
    position += direction * speed * kFrame;
    if (position > s.list->ScrollSize() || position < 0) {
      direction = -direction;
      position = std::clamp(position, 0.0, s.list->ScrollSize());
    }
    s.list->SetScrollPosition(position);
    s.world.Step(kFrame);
  };
  for (int i = 0; i < 600; ++i) frame();
  const long made = GameObject::MadeCount(), freed = GameObject::FreedCount();
  const long shown = s.list->stats().cellsShown;
  for (auto _ : state) frame();
  const double frames = static_cast<double>(state.iterations());
  state.counters["made_per_frame"] = static_cast<double>(GameObject::MadeCount() - made) / frames;
  state.counters["freed_per_frame"] = static_cast<double>(GameObject::FreedCount() - freed) / frames;
  state.counters["cells_in_per_frame"] = static_cast<double>(s.list->stats().cellsShown - shown) / frames;
  state.counters["views"] = static_cast<double>(s.list->stats().viewsMade);
}
BENCHMARK(BM_ChapterMapAtFlingSpeed)->Arg(4000)->Arg(12000)->Unit(benchmark::kMicrosecond);

// Building a map scene from its file and running its first frame, drawn headless at 1080 x 1920.
// Argument release 1: between visits the pictures nothing uses are released, as the screen
// transition does, so every visit decodes them again (a return to the map from another screen); 0:
// they stay (the first iteration, which also reads the fonts and templates, is reported as
// first_ms). Argument cover 1: the map is built behind the transition's cover, as in the game, so
// its pictures decode in the background; ready_ms is then the time until every picture of the
// first screen is in (the cover stays up 0.3 s after the load), uncover_ms the first frame after
// the cover lifts, drawn complete.
void OpenMap(benchmark::State& state, const char* scene, int level) {
  const bool release = state.range(0) != 0;
  const bool cover = state.range(1) != 0;
  Log::Init({}, false);
  spdlog::set_level(spdlog::level::warn);
  Platform platform;
  PlatformConfig cfg;
  cfg.headless = true;
  cfg.width = 1080;
  cfg.height = 1920;
  cfg.audio = false;
  platform.Init(cfg);
  World world{TAVORO_ASSETS_DIR};
  GameData::ResetForTests();
  GameData::Instance().CurrentLevelPlay().SetValue(level);
  GameData::Instance().ChapterData();
  world.afterFrame = [&] { platform.Frame(world); };
  auto ms = [](auto from) { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count(); };
  double first = -1, ready = 0, uncover = 0, worstFrame = 0;
  long covered = 0;
  for (auto _ : state) {
    world.SetScreenCovered(cover);
    const auto t0 = std::chrono::steady_clock::now();
    world.LoadSceneNow(scene, false);
    world.Step(kFrame);
    const double frame = ms(t0);
    if (first < 0) first = frame;
    state.PauseTiming();
    worstFrame = std::max(worstFrame, frame);
    if (cover) {
      // Frames under the cover until the last picture is in, then the first one without it.
      while (platform.renderer() && platform.renderer()->textures().pendingCount() > 0) {
        const auto f0 = std::chrono::steady_clock::now();
        world.Step(kFrame);
        worstFrame = std::max(worstFrame, ms(f0));
        ++covered;
      }
      ready += ms(t0);
      world.SetScreenCovered(false);
      const auto u0 = std::chrono::steady_clock::now();
      world.Step(kFrame);
      uncover += ms(u0);
    }
    for (Scene* s : world.LoadedScenes())
      if (s != &world.PersistentScene()) world.UnloadSceneAsync(s->name());
    world.Step(kFrame);
    if (release) world.resources().UnloadUnused();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["first_ms"] = first;
  state.counters["worst_frame_ms"] = worstFrame;
  if (cover) {
    state.counters["ready_ms"] = ready / n;
    state.counters["uncover_ms"] = uncover / n;
    state.counters["covered_frames"] = static_cast<double>(covered) / n;
  }
  GameData::ResetForTests();
}

void BM_OpenChapterMap(benchmark::State& state) { OpenMap(state, "Chapter", 3777); }
void BM_OpenLevelMap(benchmark::State& state) { OpenMap(state, "Level", 3777); }
BENCHMARK(BM_OpenChapterMap)->ArgNames({"release", "cover"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLevelMap)->ArgNames({"release", "cover"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
