/*
 * Loads the home scene in a test world and checks its buttons, labels and daily gift from the
 * outside. Start builds the world, installs recorded analytics and a fixed clock, seeds the
 * profile and then loads the scene, so a test must call it before using h or home. Tests tap nodes
 * by path and watch the effects as bus messages, analytics event names, stored values and loaded
 * scenes. After a tap that changes scene, Settle has to run before the new scene is looked up. The
 * gift check runs one test body over a table of stored claim dates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/UiComponents.h"
#include "messages/Messages.h"
#include "popups/PopupBase.h"
#include "popups/ShopPopup.h"
#include "popups/SpinPopup.h"
#include "screens/HomePopup.h"
#include "screens/SettingPopupUi.h"
#include "screens/ScreenTransition.h"
#include "services/GameServices.h"
#include "services/analytics/RecordingAnalytics.h"
#include "tests/support/AssetTree.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

// The real home scene on a fresh profile, with recorded analytics and a fixed calendar date.
class Home : public ::testing::Test {
 protected:
  // January has 31 days and February 2027 has 28, so 10 March is day 31 + 28 + 10 = 69, the number
  // that Start and the gift cases compare with.
  void SetUp() override { clock.SetDate(2027, 3, 10); }  // day 69
  // The world goes before the services it runs on, and the installed set that points at this
  // fixture's clock is replaced before the clock itself is destroyed.
  void TearDown() override {
    subs.clear();
    h.reset();
    InstallGameServices({});
  }
  // Starts the game world on `assets` with `prepare` run on the fresh profile first.
  void Start(const std::function<void(GameData&)>& prepare = {}, std::filesystem::path assets = ::Tavoro::Test::Harness::DefaultAssets()) {
    h = std::make_unique<::Tavoro::Test::Harness>(assets);
    InstallGameServices({.analytics = analytics, .clock = &clock});
    // Today's gift is taken, so the gift screen does not cover the buttons; the gift tests say otherwise.
    GameData::Instance().Store().SetInt(HomePopup::kLastDayRecieveGift, 69);
    GameData::Instance().Store().SetInt(HomePopup::kLastYearRecieveGift, 2027);
    // Runs after the gift defaults above, so a test can overwrite them, and before the load, so
    // the scene starts on the seeded values.
    if (prepare) prepare(GameData::Instance());
    // ASSERT macros return from the function they stand in, so this helper has to return void.
    ASSERT_NE(h->Load("Home"), nullptr);
    h->Frames(2);
    home = h->world().FindObjectOfType<HomePopup>();
    ASSERT_NE(home, nullptr);
  }
  static void PastTutorial(GameData& g) { g.Tutorials().tutorialPlay.Complete = true; }
  // Gives null when the path has no node or the node has no Text.
  Text* Label(const std::string& path) {
    GameObject* n = h->Find(path);
    return n ? n->GetComponent<Text>() : nullptr;
  }
  // Lets a switch run to its end.
  void Settle() {
    // Gives a tap time to begin its switch; otherwise the loop below could find nothing switching
    // and stop at once.
    h->Seconds(0.1);
    // The limit of 600 rounds keeps a switch that does not finish from hanging the test. The
    // registered transition is read again each round because it can be null.
    for (int i = 0; i < 600 && ScreenTransition::Registered() && ScreenTransition::Registered()->IsSwitching(); ++i) h->SettleWorkers();
    for (int i = 0; i < 30; ++i) h->SettleWorkers();
  }
  // Counts messages of type M from this call on, so call it before the tap under test. The handler
  // and counters share ownership of the number, which keeps the returned raw pointer valid until
  // the fixture is destroyed.
  template <class M>
  int* Count() {
    auto n = std::make_shared<int>(0);
    counters.push_back(n);
    subs.push_back(MessageBus::Default().Receive<M>([n](const M&) { ++*n; }));
    return n.get();
  }

  LocalClock clock;
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::unique_ptr<::Tavoro::Test::Harness> h;
  HomePopup* home = nullptr;
  std::vector<Subscription> subs;
  std::vector<std::shared_ptr<int>> counters;
};

TEST_F(Home, BeforeTheFirstPlayTutorialOnlyPlayAndSettingsWork) {
  Start();
  int* shops = Count<ShowShopMessage>();
  int* spins = Count<SpinMessage>();
  EXPECT_FALSE(h->Find("Canvas/BtnGift")->activeSelf());
  EXPECT_FALSE(h->Find("Canvas/BtnSpin")->activeSelf());
  EXPECT_TRUE(h->Find("Canvas/BtnChapter/Lock")->activeSelf());
  // The tap itself must land even though the chapter is locked; the counts and the scene lookup
  // below show that it had no effect.
  ASSERT_TRUE(h->Tap("Canvas/BtnChapter"));
  ASSERT_TRUE(h->Tap("Canvas/BtnShop"));
  // The hidden buttons' operations are shut as well.
  home->ClickGiftToGetFreeCoin();
  home->ClickSpin();
  Settle();
  EXPECT_EQ(*shops, 0);
  EXPECT_EQ(*spins, 0);
  EXPECT_EQ(h->world().GetSceneByName("Chapter"), nullptr);
  // The suffix is the play day stored in the profile, which is 0 on a fresh one, not the calendar
  // day 69.
  EXPECT_EQ(analytics->Count("main_btt_coin_day_0"), 0u);
  EXPECT_EQ(analytics->Count("main_btt_freecoin_day_0"), 0u);

  // Settings opens its popup, and once it is closed Play leaves.
  ASSERT_TRUE(h->Tap("Canvas/BtnSetting"));
  auto* settings = h->world().FindObjectOfType<SettingPopupUi>();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->gameObject()->activeInHierarchy());
  EXPECT_EQ(analytics->Count("main_btt_setting_day_0"), 1u);
  settings->ClickClose();
  h->Seconds(1);
  ASSERT_TRUE(h->Tap("Canvas/BtnPlay"));
  Settle();
  EXPECT_NE(h->world().GetSceneByName("Gameplay"), nullptr);
}

TEST_F(Home, PastTheTutorialEveryButtonWorksAndEventsCarryThePlayDay) {
  Start([](GameData& g) {
    PastTutorial(g);
    // auto takes a copy of the day record, so the new number reaches the profile only through
    // SetValue.
    auto day = g.CurrentDay().Value();
    day.currentDay = 5;
    g.CurrentDay().SetValue(day);
  });
  int* shops = Count<ShowShopMessage>();
  std::vector<bool> spinFlags;
  // Flags are kept in order of arrival and only the first is checked, so further spin messages
  // after the button's own do not fail the test.
  subs.push_back(MessageBus::Default().Receive<SpinMessage>([&](const SpinMessage& m) { spinFlags.push_back(m.openPopupAndSpin); }));
  EXPECT_TRUE(h->Find("Canvas/BtnGift")->activeSelf());
  EXPECT_TRUE(h->Find("Canvas/BtnSpin")->activeSelf());
  EXPECT_FALSE(h->Find("Canvas/BtnChapter/Lock")->activeSelf());
  // Each popup a button opens covers the screen; the player closes it before the next button.
  auto closeAll = [&] {
    for (auto* p : h->world().FindObjectsOfType<PopupBase>())
      if (p->gameObject()->activeInHierarchy()) p->ClickClose();
    h->Seconds(1);
  };
  ASSERT_TRUE(h->Tap("Canvas/BtnShop"));
  EXPECT_GE(*shops, 1) << "the popup host publishes it again once it has made the shop";
  EXPECT_NE(h->world().FindObjectOfType<ShopPopup>(), nullptr);
  closeAll();
  ASSERT_TRUE(h->Tap("Canvas/BtnSpin"));
  ASSERT_FALSE(spinFlags.empty());
  EXPECT_FALSE(spinFlags.front()) << "the wheel opens without spinning";
  EXPECT_NE(h->world().FindObjectOfType<SpinPopup>(), nullptr);
  closeAll();
  ASSERT_TRUE(h->Tap("Canvas/BtnGift"));
  closeAll();
  ASSERT_TRUE(h->Tap("Canvas/BtnSetting"));
  closeAll();
  // Exactly one event per button also shows that closing the popups recorded none of these names
  // again.
  for (const char* e : {"main_btt_coin_day_5", "main_btt_freecoin_day_5", "main_btt_setting_day_5"}) EXPECT_EQ(analytics->Count(e), 1u) << e;
  // The chapter button comes last because it leaves the home scene, and the other buttons go with
  // it.
  ASSERT_TRUE(h->Tap("Canvas/BtnChapter"));
  Settle();
  EXPECT_NE(h->world().GetSceneByName("Chapter"), nullptr);
  EXPECT_EQ(h->world().GetSceneByName("Home"), nullptr);
}

TEST_F(Home, PlayStartsTheFurthestLevelReached) {
  Start([](GameData& g) {
    // Level 7 stays the furthest reached while 3 becomes the current one. The label therefore
    // shows 3 before the tap, and Play puts the current value back to 7.
    g.CurrentLevelPlay().SetValue(7);
    g.CurrentLevelPlay().SetValue(3);  // replaying an earlier level from the map
  });
  EXPECT_EQ(Label("Canvas/LevelCounter/Value")->text, "Lv: 3");
  int* plays = Count<PlayGameMessage>();
  ASSERT_TRUE(h->Tap("Canvas/BtnPlay"));
  ASSERT_TRUE(h->Tap("Canvas/BtnPlay")) << "a second tap during the switch is ignored";
  Settle();
  EXPECT_EQ(GameData::Instance().CurrentLevelPlay().Value(), 7);
  EXPECT_EQ(*plays, 1);
  EXPECT_EQ(analytics->Count("main_btt_play_day_0"), 1u);
  EXPECT_NE(h->world().GetSceneByName("Gameplay"), nullptr);
}

TEST_F(Home, LabelsFollowTheirValuesAtOnce) {
  Start();
  auto& g = GameData::Instance();
  EXPECT_EQ(Label("Canvas/CoinCounter/Value")->text, std::to_string(g.Coin().Value()));
  g.Coin().SetValue(1234);
  EXPECT_EQ(Label("Canvas/CoinCounter/Value")->text, "1234") << "no frame needed";
  // Read back without stepping a frame, so the label must be updated inside SetValue itself.
  g.CurrentLevelPlay().SetValue(42);
  EXPECT_EQ(Label("Canvas/LevelCounter/Value")->text, "Lv: 42");
}

// The daily gift check, by the stored date of the last claim against today (2027-03-10, day 69).
struct GiftCase {
  const char* what;
  int lastDay, lastYear;
  bool opens;
};

class DailyGiftCheck : public Home, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(DailyGiftCheck, OpensOnANewCalendarDayOnly) {
  const GiftCase c = GetParam();
  ::Tavoro::Test::AssetTree assets;
  // A bare template stands in for the shipped gift screen, so only the decision to open it is
  // tested. It is written before Start, which loads the scene from this folder.
  assets.Write("Prefabs/DailyGift.json", R"({"name": "DailyGift", "rect": {"stretch": true}})");
  Start([&](GameData& g) {
    g.Store().SetInt(HomePopup::kLastDayRecieveGift, c.lastDay);
    g.Store().SetInt(HomePopup::kLastYearRecieveGift, c.lastYear);
  }, assets.path());
  GameObject* gift = h->world().FindObject("DailyGift");
  EXPECT_EQ(gift != nullptr, c.opens) << c.what;
  if (gift) EXPECT_EQ(gift->parent(), h->Find("CanvasPopup")) << "over the home screen, beside its controller";
  // The log line is the other branch of the check: it must appear exactly when the gift stays
  // shut.
  EXPECT_EQ(h->Logged("Wait New Day"), !c.opens) << c.what;
}

// Within one year the stored day must be below 69: 68 opens, while 69 and 80 do not. An earlier
// year opens whatever its day, so 360 in 2026 counts as old although 360 is above 69.
INSTANTIATE_TEST_SUITE_P(Home, DailyGiftCheck,
                         ::testing::Values(GiftCase{"never claimed", 0, 0, true},
                                           GiftCase{"claimed today", 69, 2027, false},
                                           GiftCase{"claimed yesterday", 68, 2027, true},
                                           GiftCase{"the clock set back to an earlier day of the year", 80, 2027, false},
                                           GiftCase{"claimed late last year", 360, 2026, true}));

TEST_F(Home, AMissingDailyGiftTemplateIsOneLineAndTheScreenWorks) {
  ::Tavoro::Test::AssetTree assets;
  assets.Remove("Prefabs/DailyGift.json");
  // Only the day is reset; the year stays 2027 from Start. Day 0 is below 69, so the gift is due
  // and the missing template is really asked for.
  Start([](GameData& g) { g.Store().SetInt(HomePopup::kLastDayRecieveGift, 0); }, assets.path());
  EXPECT_EQ(h->LogCount("Prefabs/DailyGift"), 1);
  // The streamed message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(h->Errors().empty()) << h->Errors().front();
  ASSERT_TRUE(h->Tap("Canvas/BtnPlay"));
  Settle();
  EXPECT_NE(h->world().GetSceneByName("Gameplay"), nullptr);
}

}  // namespace
}  // namespace Tavoro
