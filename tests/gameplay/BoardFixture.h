#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/World.h"
#include "gameplay/AnswerLetterBox.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/SelectLetterBox.h"
#include "messages/Messages.h"
#include "screens/ScreenTransition.h"
#include "tests/support/Harness.h"

namespace Tavoro::GameplayTest {

namespace fs = std::filesystem;

// One level of the test content: key word first in `words`.
struct LevelSpec {
  int level;
  std::vector<std::string> words;  // words[0] is the key word; empty: the file has no key word
  std::vector<std::string> letters;
  int amoutHint = 0;
  std::string nameAnim;
  std::string nameAnimBg;
  bool animInOneScreen = true;
  bool writeFile = true;
};

// The game's real assets with our own chapter table and level files, so each case picks the
// board it needs. Story templates that the game does not ship yet are stood in by empty nodes.
inline const std::vector<LevelSpec>& TestLevels() {
  static const std::vector<LevelSpec> levels = {
      {1, {"cat", "act"}, {"c", "a", "t", "x"}},
      {2, {"mug", "gum"}, {"f", "u", "a", "m", "g", "e"}},
      {3, {"ring", "grin", "brag"}, {"r", "i", "n", "g", "a", "b", "c"}},
      {4, {"stone", "notes", "tones"}, {"s", "t", "o", "n", "e", "a", "b", "c", "d", "f", "g", "h", "i", "j", "k"}, 2},
      {5, {"stones"}, {"s", "t", "o", "n", "e", "s", "a", "b", "c", "d", "f", "g", "h", "i", "j", "k"}},
      {6, {"milk"}, {"m", "i", "l", "k"}, 2},
      {7, {"dog", "god"}, {"d", "o", "g", "x"}, 0, "AnimMiniStory0_Family-hug", "AnimMiniStoryWithSkin_Hero-idle-casual", true},
      {8, {"sun", "nus"}, {"s", "u", "n", "y"}, 0, "AnimMiniStory1_Home-wave", "", false},
      {9, {"pen"}, {"p", "e", "n"}, 0, "", "", true, false},
      {10, {}, {"a", "b", "c"}},
      {11, {"box", "ox"}, {"b", "o", "x", "z"}},
  };
  return levels;
}

class TestAssets {
 public:
  static const fs::path& Root() {
    static TestAssets assets;
    return assets.root_;
  }

 private:
  TestAssets() {
    root_ = fs::temp_directory_path() / ("tavoro-gameplay-assets-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Lvls");
    fs::create_directories(root_ / "Prefabs");
    const fs::path real = ::Tavoro::Test::Harness::DefaultAssets();
    for (const auto& e : fs::directory_iterator(real)) {
      const auto name = e.path().filename().string();
      if (name == "Lvls" || name == "Prefabs" || name == "ChapterDataJson.json") continue;
      fs::create_symlink(e.path(), root_ / name);
    }
    for (const auto& e : fs::directory_iterator(real / "Prefabs")) fs::create_symlink(e.path(), root_ / "Prefabs" / e.path().filename());
    for (const char* story : {"AnimMiniStory0", "AnimMiniStory1", "AnimMiniStoryWithSkin"}) {
      const fs::path p = root_ / "Prefabs" / (std::string(story) + ".json");
      if (!fs::exists(p)) std::ofstream(p) << R"({"name": ")" << story << R"("})";
    }
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const auto& l : TestLevels()) {
      levels.push_back({{"nameAnim", l.nameAnim}, {"nameAnimBg", l.nameAnimBg}, {"animInOneScreen", l.animInOneScreen},
                        {"level", l.level}, {"amoutHint", l.amoutHint}, {"Complete", false}});
      if (!l.writeFile) continue;
      nlohmann::ordered_json words = nlohmann::ordered_json::array();
      for (size_t i = 0; i < l.words.size(); ++i) words.push_back({{"mainKeyWord", i == 0}, {"word", l.words[i]}});
      nlohmann::ordered_json file = {{"hasAnimStoryEnd", false}, {"clipAnimName", ""}, {"level", l.level}, {"words", words},
                                     {"arrayLetters", l.letters}};
      std::ofstream(root_ / "Lvls" / ("Level" + std::to_string(l.level) + ".json")) << file.dump(2);
    }
    nlohmann::ordered_json table = {
        {"chapterData",
         {{"chapters",
           {{{"Complete", false}, {"nameChapter", "Test"}, {"nameBgChapter", ""},
             {"miniStories", {{{"Complete", false}, {"nameStory", "Test"}, {"nameBgMiniStory", ""}, {"levelDataText", levels}}}},
             {"highestMiniStory", 0}}}}}}};
    std::ofstream(root_ / "ChapterDataJson.json") << table.dump(2);
  }
  fs::path root_;
};

// Counts the records of one type published on the bus while it lives.
template <class T>
struct Recorder {
  std::vector<T> got;
  Subscription sub = MessageBus::Default().Receive<T>([this](const T& m) { got.push_back(m); });
  size_t count() const { return got.size(); }
};

enum class Tuts { None, LetterDone, AllDone };

// A gameplay screen on the test content. The screen's own HUD reports its entry and exit
// animations through the messages' callbacks; the fixture reports them itself so that cases do
// not depend on clip lengths.
class BoardTest : public ::testing::Test {
 protected:
  std::unique_ptr<::Tavoro::Test::Harness> h;
  GameplayManager* gm = nullptr;
  std::vector<AnimUIMessage> ui;
  Subscription uiSub;

  void Start(int level, Tuts tuts = Tuts::AllDone, std::function<void(GameData&)> profile = nullptr, uint32_t seed = 12345) {
    ui.clear();
    h = std::make_unique<::Tavoro::Test::Harness>(TestAssets::Root());
    h->world().Seed(seed);
    GameData::ResetForTests();
    auto& gd = GameData::Instance();
    gd.CurrentLevelPlay().SetValue(level);
    auto& t = gd.Tutorials();
    t.tutorialPlay.Complete = tuts != Tuts::None;
    t.tutorialUseBomb.Complete = tuts == Tuts::AllDone;
    t.tutorialUseHint.Complete = tuts == Tuts::AllDone;
    if (profile) profile(gd);
    uiSub = MessageBus::Default().Receive<AnimUIMessage>([this](const AnimUIMessage& m) { ui.push_back(m); });
    h->Load("Gameplay");
    gm = h->world().FindObjectOfType<GameplayManager>();
    ASSERT_NE(gm, nullptr);
    h->Frames(1);
  }
  // The HUD part of this type finished the last "In" or "Out".
  void Report(const std::string& trigger, TypeCompleteGamplayUIAnim type) {
    for (auto it = ui.rbegin(); it != ui.rend(); ++it)
      if (it->trigger == trigger) {
        if (it->action) it->action(trigger == "In" ? 0 : 1, type);
        return;
      }
    ADD_FAILURE() << "no " << trigger << " published";
  }
  void Ready() {
    Report("In", TypeCompleteGamplayUIAnim::GamePlay);
    Report("In", TypeCompleteGamplayUIAnim::BombBtn);
    h->Frames(2);
    ASSERT_TRUE(gm->BoardReady());
  }
  SelectLetterBox* Tile(size_t i) { return gm->pickLetterBoxs.at(i); }
  AnswerLetterBox* Slot(size_t i) { return gm->answerLetterBoxes.at(i); }
  // Taps the first shown tile with this letter, as a player would.
  void Type(const std::string& word) {
    for (char c : word) {
      bool tapped = false;
      for (auto* t : gm->pickLetterBoxs)
        if (t->CanClickObject() && t->Letter() == std::string(1, c)) {
          t->OnClick();
          tapped = true;
          break;
        }
      ASSERT_TRUE(tapped) << "no tile " << c;
    }
  }
  std::string Row() {
    std::string w;
    for (auto* s : gm->answerLetterBoxes) w += s->Letter();
    return w;
  }
  int ShownTiles() {
    int n = 0;
    for (auto* t : gm->pickLetterBoxs) n += t->CanClickObject() ? 1 : 0;
    return n;
  }
  void TearDown() override {
    uiSub.Dispose();
    h.reset();
  }
};

}  // namespace Tavoro::GameplayTest
