// Building a full 15-letter board: reading and parsing the level file, then making and placing
// every answer slot and pool tile from their templates.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "bench/FullBoardAssets.h"
#include "data/GameData.h"
#include "gameplay/AnswerLetterBox.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/SelectLetterBox.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/World.h"

namespace {

namespace fs = std::filesystem;
using namespace Tavoro;


void BM_BuildFifteenLetterBoard(benchmark::State& state) {
  spdlog::set_level(spdlog::level::err);
  const fs::path assets = Bench::FullBoardAssets("board");
  World world(assets);
  GameData::ResetForTests();
  GameData::Instance().CurrentLevelPlay().SetValue(1);
  auto& t = GameData::Instance().Tutorials();
  t.tutorialPlay.Complete = t.tutorialUseBomb.Complete = t.tutorialUseHint.Complete = true;
  world.LoadSceneNow("Gameplay", false);
  world.Step(1.0 / 60.0);
  auto* gm = world.FindObjectOfType<GameplayManager>();
  if (!gm || gm->pickLetterBoxs.size() != 15) {
    state.SkipWithError("the gameplay screen did not build the bench level");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    for (auto* s : gm->answerLetterBoxes) GameObject::Destroy(s->gameObject());
    for (auto* p : gm->pickLetterBoxs) GameObject::Destroy(p->gameObject());
    world.FlushDestroyed();
    gm->answerLetterBoxes.clear();
    gm->pickLetterBoxs.clear();
    gm->selectingLetterBoxes.clear();
    // A new screen reads its level file afresh; with Arg(1) every template and picture too.
    world.resources().Forget<TextAsset>("Lvls/Level1");
    if (state.range(0)) world.resources().UnloadUnused();
    state.ResumeTiming();
    gm->LoadData();
    gm->GenerateAnswerLetterBox();
    gm->GeneratePickLetterBox();
    benchmark::DoNotOptimize(gm->pickLetterBoxs.data());
  }
  state.counters["tiles"] = static_cast<double>(gm->pickLetterBoxs.size());
  GameData::ResetForTests();
  fs::remove_all(assets);
}
BENCHMARK(BM_BuildFifteenLetterBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
