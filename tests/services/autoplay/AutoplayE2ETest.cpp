#include <gtest/gtest.h>

#include "data/GameData.h"
#include "gameplay/GameplayManager.h"
#include "messages/RecievedItemMessage.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/RecordingAnalytics.h"
#include "services/autoplay/AutoPlayer.h"
#include "services/GameServices.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

// The player plays through real levels: key words, some extra and wrong words, the win popup's Next.
TEST(Autoplay, PlaysLevelsThroughTheWinPopup) {
  auto analytics = std::make_shared<RecordingAnalytics>();
  InstallGameServices({.analytics = analytics});
  {
    ::Tavoro::Test::Harness h;
    const int first = GameData::Instance().CurrentLevelPlay().Value();
    h.Load("Gameplay");
    AutoPlayer::Start(3);
    for (int i = 0; i < 60 * 300 && !AutoPlayer::Finished(); ++i) h.Frames(1);
    EXPECT_TRUE(AutoPlayer::Finished());
    h.Seconds(3);
    EXPECT_EQ(GameData::Instance().CurrentLevelPlay().Value(), first + 3);
    for (int level = first; level < first + 3; ++level)
      EXPECT_EQ(analytics->Count("p_win_btt_next_level_" + std::to_string(level)), 1u) << level;
  }
  InstallGameServices({});
}

// A reward that waits for the player (no auto-close) is found by its node and collected by a tap on
// its button, so the game pays it the way it pays a player.
TEST(Autoplay, CollectsAWaitingRewardByItsButton) {
  ::Tavoro::Test::Harness h;
  ASSERT_NE(h.Load("Gameplay"), nullptr);
  h.Seconds(1);
  AutoPlayer::Start(1);
  const int coins = GameData::Instance().Coin().Value();
  RecievedItemMessage reward;
  reward.TypeReceiveItem = ItemType::COIN;
  reward.number = 45;
  MessageBus::Default().Publish(reward);
  GameObject* popup = h.world().FindObject("RecieveItemPopup");
  ASSERT_NE(popup, nullptr);
  h.Seconds(1.5);
  EXPECT_FALSE(popup->activeInHierarchy()) << "the autoplayer tapped Collect";
  EXPECT_EQ(GameData::Instance().Coin().Value(), coins + 45);
}

}  // namespace
}  // namespace Tavoro
