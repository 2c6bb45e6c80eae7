// Building a full 15-letter board: reading and parsing the level file, then making and placing
// every answer slot and pool tile from their templates.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/GameData.h"
#include "gameplay/AnswerLetterBox.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/SelectLetterBox.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/World.h"

namespace {

namespace fs = std::filesystem;
using namespace Tavoro;

// The shipped assets with a level 1 whose pool holds the most letters a board takes.
fs::path MakeAssets() {
  const fs::path real = TAVORO_ASSETS_DIR;
  const fs::path root = fs::temp_directory_path() / ("tavoro-board-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Lvls");
  for (const auto& e : fs::directory_iterator(real)) {
    const auto name = e.path().filename().string();
    if (name != "Lvls" && name != "ChapterDataJson.json") fs::create_symlink(e.path(), root / name);
  }
  std::ofstream(root / "Lvls/Level1.json") << R"({"level": 1, "words": [
      {"mainKeyWord": true, "word": "cartoon"}, {"mainKeyWord": false, "word": "contra"}],
    "arrayLetters": ["c","a","r","t","o","o","n","b","d","f","g","h","j","k","m"]})";
  std::ofstream(root / "ChapterDataJson.json") << R"({"chapterData": {"chapters": [{"Complete": false,
      "nameChapter": "Bench", "nameBgChapter": "", "highestMiniStory": 0, "miniStories": [{"Complete": false,
      "nameStory": "Bench", "nameBgMiniStory": "", "levelDataText": [{"nameAnim": "", "nameAnimBg": "",
      "animInOneScreen": true, "level": 1, "amoutHint": 0, "Complete": false}]}]}]}})";
  return root;
}

void BM_BuildFifteenLetterBoard(benchmark::State& state) {
  spdlog::set_level(spdlog::level::err);
  const fs::path assets = MakeAssets();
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
