/*
 * Drives the extra-word and pause popups of the PopupsTest scene by publishing messages and
 * calling their button handlers, then reads back node visibility, label text, stored settings and
 * coins. Each test builds its own Fixture, so nothing it sets is meant to reach the next one.
 * Checks made right after a press cover what must happen at once; those after a run of frames or
 * seconds cover motions, payments and scene loads. A claim travels from the button through a
 * received-item message to a second popup, and that popup changes the coin balance.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/UiComponents.h"
#include "popups/ExtraWordPopup.h"
#include "popups/PausePopup.h"
#include "screens/ScreenTransition.h"
#include "screens/UiManagerMultiScene.h"
#include "tests/popups/PopupsTestSupport.h"

namespace Tavoro {
namespace {

using PopupsTest::Catch;
using PopupsTest::Fixture;

// Counts rows by the label's parent, because the row node is what gets switched on and off, not
// the text. The flag read is the row's own, so the result does not depend on whether the popup
// itself is open.
int ShownRows(ExtraWordPopup* p) {
  int n = 0;
  for (Text* label : p->extraWords) n += label->gameObject()->parent()->activeSelf();
  return n;
}

TEST(ExtraWordPopup, SevenOfFiveClaimsTwentyFiveAndLeavesTwoOfTen) {
  Fixture f;
  auto data = GameData::Instance().ExtraWordData();
  // The figures below rest on the first two tiers of the data: 5 words for 25 coins, then 10
  // words. If the data changes, the test stops here instead of failing later on label text.
  ASSERT_NE(data, nullptr);
  ASSERT_GE(data->extraWords.size(), 2u);
  ASSERT_EQ(data->extraWords[0].numberWord, 5);
  ASSERT_EQ(data->extraWords[0].numberGoldReward, 25);
  ASSERT_EQ(data->extraWords[1].numberWord, 10);
  auto words = std::make_shared<std::vector<std::string>>();
  data->ListExtraWordIsFound().SetValue(ExtraWordConfig(words, 7, 0));

  auto* popup = f.Find("Canvas/ExtraWordPopup")->GetComponent<ExtraWordPopup>();
  // The message carries a pointer, so the list is a named local that outlives the publish.
  const std::vector<std::string> none;
  MessageBus::Default().Publish(ShowExtraWordMessage{&none});
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  EXPECT_EQ(ShownRows(popup), 0) << "no word found yet in this level";
  ASSERT_NE(popup->emptyList, nullptr);
  EXPECT_TRUE(popup->emptyList->gameObject()->activeInHierarchy()) << "an empty list says so in words";
  EXPECT_NE(popup->emptyList->text.find("No extra word"), std::string::npos);
  EXPECT_EQ(popup->countExtra->text, "7/5");
  EXPECT_EQ(popup->coin->text, "25");
  // 7/5 would be 1.4, so the ring has to stop at full.
  EXPECT_FLOAT_EQ(popup->ring->fillAmount, 1.0f);
  auto* claim = popup->btnClaim->GetComponent<Button>();
  EXPECT_TRUE(claim->interactable);

  // Subscribed after the popup opened and before the click, so the first record is the claim's
  // own.
  Catch<RecievedItemMessage> paid;
  ASSERT_TRUE(claim->Click());
  ASSERT_FALSE(paid.got.empty()) << "(the host publishes the first reward again for the popup it made)";
  EXPECT_EQ(paid.got[0].number, 25);
  EXPECT_EQ(paid.got[0].TypeReceiveItem, ItemType::COIN);
  EXPECT_TRUE(paid.got[0].AutoClose);
  // The claim takes 5 from the 7 found words and moves on to the next tier, leaving 2 of 10: the
  // ring shows 0.2 and the button is off until the tier is reached.
  EXPECT_EQ(popup->countExtra->text, "2/10");
  EXPECT_EQ(popup->coin->text, "50");
  EXPECT_FLOAT_EQ(popup->ring->fillAmount, 0.2f);
  EXPECT_FALSE(claim->interactable);
  EXPECT_TRUE(popup->gameObject()->activeSelf()) << "the popup stays open";
  EXPECT_EQ(f.analytics->Count("extra_bttclaim_times_1"), 1u);
  // The balance is read after the click, so the 25 coins must arrive during the wait and not from
  // the claim itself.
  const int coins0 = GameData::Instance().Coin().Value();
  f.h->Seconds(2.2);
  EXPECT_EQ(GameData::Instance().Coin().Value() - coins0, 25) << "paid through the received-item popup";

  // The same popup is refilled with 2, 3, 1 and then 0 words, so rows have to be switched off as
  // well as on.
  const std::vector<std::string> two{"tea", "eat"}, three{"tea", "eat", "ate"};
  MessageBus::Default().Publish(ShowExtraWordMessage{&two});
  EXPECT_EQ(ShownRows(popup), 2);
  EXPECT_FALSE(popup->emptyList->gameObject()->activeSelf());
  MessageBus::Default().Publish(ShowExtraWordMessage{&three});
  EXPECT_EQ(ShownRows(popup), 3);
  EXPECT_EQ(popup->extraWords[2]->text, "ate");
  // The next level's shorter list leaves none of these behind.
  const std::vector<std::string> one{"sea"};
  MessageBus::Default().Publish(ShowExtraWordMessage{&one});
  EXPECT_EQ(ShownRows(popup), 1);
  MessageBus::Default().Publish(ShowExtraWordMessage{&none});
  EXPECT_EQ(ShownRows(popup), 0);
  EXPECT_TRUE(popup->emptyList->gameObject()->activeSelf());
}

TEST(PausePopup, TogglesWriteTheSettingsAndTheIconsFollow) {
  Fixture f;
  // Set before the popup is shown, so its icons must come from the stored value. Sound is left at
  // its default, which is on.
  GameData::Instance().Music().SetValue(false);
  auto* pause = f.Find("Canvas/PausePopup")->GetComponent<PausePopup>();
  pause->gameObject()->SetActive(true);
  EXPECT_TRUE(pause->OffMusic->activeSelf());
  EXPECT_FALSE(pause->OnMusic->activeSelf());
  EXPECT_TRUE(pause->OnSound->activeSelf());

  pause->ClickSound();
  EXPECT_FALSE(GameData::Instance().Sound().Value());
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(GameData::Instance().Store().GetInt(GameData::kSound, -1), 0) << "written through at once";
  EXPECT_TRUE(pause->OffSound->activeSelf());
  pause->ClickSound();
  EXPECT_TRUE(GameData::Instance().Sound().Value());
  EXPECT_TRUE(pause->OnSound->activeSelf());
  EXPECT_FALSE(pause->OffSound->activeSelf());
  pause->ClickMusic();
  EXPECT_EQ(GameData::Instance().Store().GetInt(GameData::kMusic, -1), 1);
  EXPECT_TRUE(pause->OnMusic->activeSelf());

  pause->ClickResume();
  f.h->Seconds(0.3);
  EXPECT_FALSE(pause->gameObject()->activeSelf()) << "resume closes with the closing motion";
}

TEST(PausePopup, ReplayReloadsTheGameplaySceneBehindTheCoverWithTheSameLevel) {
  Fixture f;
  GameData::Instance().CurrentLevelPlay().SetValue(7);
  auto* pause = f.Find("Canvas/PausePopup")->GetComponent<PausePopup>();
  pause->gameObject()->SetActive(true);
  pause->ClickReplay();
  auto* cover = ScreenTransition::Registered();
  ASSERT_NE(cover, nullptr);
  f.h->Frames(2);
  // The test calls the handler directly, after two frames for the replay to bring up the cover;
  // the frames that follow let the scene change finish.
  cover->CompleteEnd();  // the cover clip's event
  f.h->Frames(4);
  EXPECT_EQ(f.world().GetSceneByName("PopupsTest"), nullptr) << "the screen was replaced";
  // The gameplay scene is checked only where its asset exists; the old screen must be gone in
  // either case.
  if (std::filesystem::exists(::Tavoro::Test::Harness::DefaultAssets() / "Scenes" / "Gameplay.json"))
    EXPECT_NE(f.world().GetSceneByName("Gameplay"), nullptr) << "by the gameplay scene";
  EXPECT_EQ(GameData::Instance().CurrentLevelPlay().Value(), 7);
}

}  // namespace
}  // namespace Tavoro
