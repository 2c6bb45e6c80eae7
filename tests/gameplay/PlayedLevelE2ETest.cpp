// A shipped level played by taps on the screen: a wrong word, an extra word, the bomb and the key
// word, with what the gameplay screen itself reports and plays along the way.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/GameData.h"
#include "data/SaveLoadDataFromResource.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/SelectLetterBox.h"
#include "messages/Messages.h"
#include "services/GameServices.h"
#include "services/analytics/RecordingAnalytics.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingAudio.h"
#include "engine/ui/UiInput.h"

namespace Tavoro {
namespace {

// The first level from `from` on with an extra word as long as its key word, and a jumble of the
// key word that the level does not accept.
struct LevelPick {
  int level = 0;
  std::string key, extra, wrong;
};
LevelPick PickLevel(int from) {
  for (int level = from; level < from + 200; ++level) {
    auto data = SaveLoadDataFromResource::LoadDataWord(level);
    if (!data || !data->GetMainKeyWord()) continue;
    LevelPick p{level, data->GetMainKeyWord()->word, "", ""};
    for (const auto& w : data->words)
      if (!w.MainKeyWord() && w.word.size() == p.key.size()) p.extra = w.word;
    std::string jumble = p.key;
    while (std::next_permutation(jumble.begin(), jumble.end()))
      if (!data->CheckWord(jumble)) {
        p.wrong = jumble;
        break;
      }
    if (!p.extra.empty() && !p.wrong.empty()) return p;
  }
  return {};
}

TEST(PlayedLevel, WrongExtraBombAndKeyWordEachReportAndSoundOnce) {
  auto analytics = std::make_shared<RecordingAnalytics>();
  InstallGameServices({.analytics = analytics});
  ::Tavoro::Test::RecordingAudio audio;
  {
    ::Tavoro::Test::Harness h;
    const LevelPick pick = PickLevel(10);
    ASSERT_GT(pick.level, 0) << "no shipped level with an extra word of the key's length";
    auto& profile = GameData::Instance();
    profile.CurrentLevelPlay().SetValue(pick.level);
    profile.Bomb().SetValue(3);
    auto& tut = profile.Tutorials();
    tut.tutorialPlay.Complete = tut.tutorialUseBomb.Complete = tut.tutorialUseHint.Complete = true;
    int wins = 0;
    auto winSub = MessageBus::Default().Receive<WinMessage>([&](const WinMessage&) { ++wins; });

    ASSERT_NE(h.Load("Gameplay"), nullptr);
    auto* gm = h.world().FindObjectOfType<GameplayManager>();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(h.SettleUntil([&] { return gm->BoardReady(); }));
    const std::string lv = std::to_string(pick.level);
    EXPECT_EQ(analytics->Count("play_lv_" + lv), 1u);
    EXPECT_GE(audio.Count("ingame_music"), 1u);

    // Taps the first tile on screen that shows each letter, as a player would.
    auto type = [&](const std::string& word, bool judged = true) {
      for (char c : word) {
        SelectLetterBox* hit = nullptr;
        for (auto* t : gm->pickLetterBoxs)
          if (t->CanClickObject() && t->Letter() == std::string(1, c)) {
            hit = t;
            break;
          }
        ASSERT_NE(hit, nullptr) << "no tile " << c << " for " << word;
        ASSERT_TRUE(h.TapXY(UiInput::CanvasCenterOf(hit->gameObject()).x, UiInput::CanvasCenterOf(hit->gameObject()).y)) << c;
        h.Frames(2);
      }
      if (!judged) return;
      // Until the row has judged the word and let go of its tiles, and its effects have flown.
      ASSERT_TRUE(h.SettleUntil([&] { return gm->currentLetterAnswer == 0 && !gm->isAnimating; }, 60 * 10));
      h.Seconds(2);
    };

    type(pick.wrong);
    EXPECT_EQ(analytics->Count("wrong_lv_" + lv), 1u);
    EXPECT_EQ(audio.Count("wrong_key"), 1u);

    type(pick.extra);
    EXPECT_EQ(audio.Count("extra_word_sound"), 1u);
    EXPECT_EQ(analytics->Count("wrong_lv_" + lv), 1u) << "an extra word is no mistake";

    ASSERT_TRUE(h.Tap("Canvas/GameplayUI/SideRight/BtnBomb"));
    h.Frames(2);
    EXPECT_EQ(audio.Count("destroy_word_sound"), 1u);
    EXPECT_EQ(profile.Bomb().Value(), 2);
    h.Seconds(1.5);

    type(pick.key, false);
    EXPECT_EQ(audio.Count("correct_key"), 1u);
    EXPECT_EQ(analytics->Count("win_lv_" + lv), 1u);
    EXPECT_TRUE(h.SettleUntil([&] { return wins == 1; }, 60 * 30));
    EXPECT_EQ(analytics->Count("play_lv_" + lv), 1u) << "one start of the level";
    EXPECT_TRUE(h.Errors().empty());
  }
  InstallGameServices({});
}

}  // namespace
}  // namespace Tavoro
