/*
 * Starts the whole game from its Boot scene and follows it to the screen the player lands on: the
 * intro and level 1 on a new profile, the loading bar on later starts. A start is a new world and
 * a new store over the same profile folder, so what one run saves is what the next one reads.
 * Tests therefore often start twice, first to store that the intro was played and then to run the
 * start they check. Intro and loading templates load on worker threads, so waits for them use
 * SettleWorkers, while the bar's timing is measured in game time.
 */
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "data/GameData.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/ui/Device.h"
#include "engine/ui/UiComponents.h"
#include "gameplay/GameplayManager.h"
#include "screens/IntroScreen.h"
#include "screens/IntroUiController.h"
#include "screens/LoadScene.h"
#include "screens/LoadingPopup.h"
#include "screens/ScreenTransition.h"
#include "services/GameServices.h"
#include "services/analytics/RecordingAnalytics.h"
#include "tests/support/AssetTree.h"
#include "tests/support/Harness.h"

namespace Tavoro {
namespace {

namespace fs = std::filesystem;

// Starts of the game from its boot screen, each on a fresh world over the same profile folder,
// on a date of the test's choosing.
class BootStart : public ::testing::Test {
 protected:
  // Order matters: the world goes while the services it uses are still installed. Emptying the
  // services then closes the store before the fixture's clock and profile folder are destroyed.
  void TearDown() override {
    h.reset();
    InstallGameServices({});
  }
  // A new process: a fresh world and profile store over the same folder, then the boot scene.
  void Start(int y, int m, int d, const fs::path& assets = ::Tavoro::Test::Harness::DefaultAssets()) {
    // The old world is gone before the new one is made, so two never exist side by side.
    h.reset();
    h = std::make_unique<::Tavoro::Test::Harness>(assets);
    clock = std::make_unique<LocalClock>();
    clock->SetDate(y, m, d);
    // The last run's store closes (and writes everything) before this run opens the file.
    InstallGameServices({});
    analytics = std::make_shared<RecordingAnalytics>();
    // The services get the clock as a plain pointer, so the fixture owns it for as long as they
    // are installed; the analytics object is shared so that tests can read what was recorded.
    InstallGameServices({.store = SqlitePreferenceStore::Open(profile->path()), .analytics = analytics, .clock = clock.get()});
    ASSERT_NE(h->Load("Boot"), nullptr);
  }
  int CurrentDay() { return GameData::Instance().CurrentDay().Value().currentDay; }
  LoadScene* Boot() { return h->world().FindObjectOfType<LoadScene>(true); }
  // Steps until the transition has covered and uncovered again.
  void SettleSwitch() {
    auto* t = ScreenTransition::Registered();
    ASSERT_NE(t, nullptr);
    // Two waits are needed: with the second alone, a call made before the switch has begun would
    // find nothing switching and return at once. Both are bounded, and the assertion after them
    // reports a switch that never finishes.
    for (int i = 0; i < 600 && !t->IsSwitching(); ++i) h->Frames(1);
    for (int i = 0; i < 600 && t->IsSwitching(); ++i) h->Frames(1);
    ASSERT_FALSE(t->IsSwitching());
    h->Seconds(0.5);
  }
  // Taps continue whenever it shows until the intro has ended.
  void PlayIntroToItsEnd() {
    auto* intro = h->world().FindObjectOfType<IntroScreen>(true);
    ASSERT_NE(intro, nullptr);
    // The intro stops at its dialogs until Continue is tapped, so the loop both advances time and
    // taps. The limit ends a stuck intro, and the assertion below then prints the animator state
    // it hung in.
    for (int i = 0; i < 60 * 60 && !intro->HasEnded(); ++i) {
      if (GameObject* c = h->Find("Canvas/IntroUIBox/BtnContinue"); c && c->activeInHierarchy()) {
        h->Seconds(0.2);  // the button pops in from nothing
        ASSERT_TRUE(h->Tap("Canvas/IntroUIBox/BtnContinue"));
      }
      // Template loads finish on worker threads; game time must not run ahead of them.
      h->SettleWorkers();
    }
    ASSERT_TRUE(intro->HasEnded()) << intro->animator->CurrentState() << " after " << h->world().time().unscaledTime << " s";
  }
  // Steps until the loading road has placed its screen (templates load in the background).
  LoadingPopup* WaitForLoadingScreen() {
    // Asks for Boot() again on every pass, so it may be called only while the Boot scene is
    // loaded. Returns null if the screen does not appear within the limit, which callers assert
    // on.
    for (int i = 0; i < 300 && !Boot()->loadingPopup(); ++i) h->SettleWorkers();
    return Boot()->loadingPopup();
  }
  // Looks in the shipped assets, not in the copy a test may have changed.
  bool HomeShips() const { return fs::exists(fs::path(::Tavoro::Test::Harness::DefaultAssets()) / "Scenes" / "Home.json"); }

  // Held by pointer so that a test can swap in an empty profile halfway through.
  std::unique_ptr<::Tavoro::Test::TempDir> profile = std::make_unique<::Tavoro::Test::TempDir>();
  std::unique_ptr<::Tavoro::Test::Harness> h;
  std::unique_ptr<LocalClock> clock;
  std::shared_ptr<RecordingAnalytics> analytics;
};

TEST_F(BootStart, TheFirstStartPlaysTheIntroAndLandsInLevelOneWithItsTutorial) {
  Start(2027, 1, 5);
  ASSERT_NE(Boot(), nullptr);
  EXPECT_TRUE(Boot()->autoLoadSceneWhenStart) << "the shipped boot screen goes on by itself";
  EXPECT_EQ(h->world().resources().backgroundPriority(), Resources::Priority::BelowNormal);
  h->Frames(1);
  EXPECT_EQ(Device::sleepTimeout(), Device::kNeverSleep);
  EXPECT_EQ(analytics->Property("app_remove"), "1");
  h->SettleWorkers();
  EXPECT_EQ(GameData::Instance().CurrentDay().Value(), (CurrentDayPlaygame{5, 2027, 1}));
  // Gives an empty string when any link from the sound manager to the clip is missing, so "no
  // music yet" can be compared like a name.
  auto music = [] {
    auto* sound = SoundManager::Registered();
    return sound && sound->musicSource && sound->musicSource->clip ? sound->musicSource->clip->name : std::string();
  };
  // The waits bracket the one second delay: after 0.8 s the tune must be silent, after 1.1 s it
  // must be set.
  h->Seconds(0.8);
  EXPECT_EQ(music(), "") << "the home tune waits a second";
  h->Seconds(0.3);
  EXPECT_EQ(music(), "home_sound");
  for (int i = 0; i < 300 && !h->world().FindObjectOfType<IntroScreen>(true); ++i) h->SettleWorkers();
  EXPECT_TRUE(h->Logged("Complete Load AnimIntro"));
  EXPECT_EQ(h->Find("Canvas/Splash"), nullptr) << "the splash goes once the intro is placed";
  EXPECT_NE(h->Find("Camera/AnimIntro"), nullptr);
  PlayIntroToItsEnd();
  // The flag is stored by the time the intro has ended, before the switch to the game; a player
  // who quits during the switch does not see the intro again.
  EXPECT_EQ(GameData::Instance().Store().GetInt(GameData::kPlayIntro, 0), 1);
  SettleSwitch();
  ASSERT_NE(h->world().GetSceneByName("Gameplay"), nullptr);
  EXPECT_EQ(h->world().GetSceneByName("Boot"), nullptr);
  auto* gm = h->world().FindObjectOfType<GameplayManager>();
  ASSERT_NE(gm, nullptr);
  // Switching scenes is not the end of it: the board is still being built when the transition has
  // finished.
  for (int i = 0; i < 600 && !gm->BoardReady(); ++i) h->SettleWorkers();
  EXPECT_TRUE(gm->BoardReady());
  EXPECT_EQ(GameData::Instance().CurrentLevelPlay().Value(), 1);
  EXPECT_FALSE(GameData::Instance().Tutorials().tutorialPlay.Complete) << "level 1 comes with its guided tutorial";
  EXPECT_TRUE(h->Errors().empty()) << h->Errors().front();
}

TEST_F(BootStart, PlayDaysCountAcrossStartsAndLaterStartsShowTheLoadingBar) {
  // The rows build on each other, since the profile is kept between them. Within a year the
  // difference in dates is added: 9 January to 31 December is day 9 to day 365, so 5 + 356 = 361.
  // Across the year end the new date's day number is added: 2 January gives 361 + 2 = 363.
  const struct {
    int y, m, d;
    int day;
  } starts[] = {
      {2027, 1, 5, 1},     // first start ever
      {2027, 1, 5, 1},     // the same day again
      {2027, 1, 6, 2},     // the next day
      {2027, 1, 9, 5},     // three days later
      {2027, 12, 31, 361}, // 356 days on
      {2028, 1, 2, 363},   // across the year end: the day number of the new date
      {2028, 1, 1, 363},   // a clock set back changes nothing
  };
  bool first = true;
  for (const auto& s : starts) {
    Start(s.y, s.m, s.d);
    h->Frames(1);
    // Gives the boot code time to work out and store the play day before it is read.
    h->SettleWorkers();
    EXPECT_EQ(CurrentDay(), s.day) << s.y << "-" << s.m << "-" << s.d;
    if (first) {
      // From here on the intro counts as played.
      GameData::Instance().Store().SetInt(GameData::kPlayIntro, 1);
      first = false;
      continue;
    }
    ASSERT_NE(WaitForLoadingScreen(), nullptr) << "a later start shows the loading bar";
  }
}

TEST_F(BootStart, TheLoadingBarFollowsItsScheduleAndTheLabelIsAWholeNumber) {
  // The first start exists to store the intro flag in the profile; the second reads it and takes
  // the loading road.
  Start(2027, 1, 5);
  GameData::Instance().Store().SetInt(GameData::kPlayIntro, 1);
  Start(2027, 1, 5);
  // Set right after the scene has loaded and before any frame runs, so the full bar will not lead
  // on to another screen.
  Boot()->autoLoadSceneWhenStart = false;
  LoadingPopup* popup = WaitForLoadingScreen();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(h->Find("Canvas/Splash"), nullptr);
  EXPECT_TRUE(popup->isLoading);
  const double start = h->world().time().unscaledTime;
  // Steps to a moment counted from the start instead of by a fixed 0.1 s, so the rounding to whole
  // frames does not add up over the samples.
  auto at = [&](double t) {
    h->Seconds(start + t - h->world().time().unscaledTime);
    return popup->loading->text;
  };
  for (double t = 0.1; t < 4; t += 0.1) {
    // "Loading " is eight characters long, so the text from index 8 on is the number. It must be
    // digits alone, with no decimal point or sign.
    const std::string label = at(t);
    ASSERT_EQ(label.rfind("Loading ", 0), 0u) << label;
    const std::string number = label.substr(8);
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << label;
    EXPECT_LE(std::stoi(number), 100);
  }
  // Measures the marks on a fresh bar, as the sampling above has used up the first one. The old
  // popup pointer died with its world and is fetched again.
  Start(2027, 1, 5);
  Boot()->autoLoadSceneWhenStart = false;
  popup = WaitForLoadingScreen();
  ASSERT_NE(popup, nullptr);
  // Game time from the frame that placed the bar to the first frame showing each mark.
  const double placed = h->world().time().unscaledTime - ::Tavoro::Test::Harness::kStep;
  // Time runs on between calls, so marks have to be asked for in rising order. The label must
  // match exactly on some frame; one that is skipped runs into the limit and fails the time check.
  auto reach = [&](const std::string& label) {
    for (int i = 0; i < 600 && popup->loading->text != label; ++i) h->Frames(1);
    return h->world().time().unscaledTime - placed;
  };
  // The bar covers its first 75 in 1.5 s and the last 25 in the 2 s after that. The tolerance
  // allows for a mark falling between two frames.
  EXPECT_NEAR(reach("Loading 75"), 1.5, 0.04);
  EXPECT_NEAR(reach("Loading 100"), 3.5, 0.04);
  h->Frames(2);
  EXPECT_EQ(popup->loading->text, "Loading 100");
  EXPECT_FLOAT_EQ(popup->progress->value(), 1);
  EXPECT_FALSE(popup->isLoading);
  SettleSwitch();
  // The transition played without changing anything: the bar stays full on the boot screen.
  ASSERT_NE(h->world().GetSceneByName("Boot"), nullptr);
  EXPECT_EQ(Boot()->loadingPopup(), popup);
  EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
  EXPECT_EQ(popup->loading->text, "Loading 100");
  EXPECT_FALSE(popup->btnPlay->gameObject()->activeSelf());
  EXPECT_TRUE(ScreenTransition::Registered()->IsUncovered());
  // No attempt to load a further scene was made, which a failed attempt would have logged.
  EXPECT_EQ(h->LogCount("cannot be loaded"), 0);
}

TEST_F(BootStart, WithoutAHomeScreenTheLoadingScreenStaysAndOffersPlay) {
  ::Tavoro::Test::AssetTree assets;
  // Builds the case without a home screen whether or not one is shipped.
  if (HomeShips()) assets.Remove("Scenes/Home.json");
  Start(2027, 1, 5, assets.path());
  GameData::Instance().Store().SetInt(GameData::kPlayIntro, 1);
  Start(2027, 1, 6, assets.path());
  ASSERT_NE(WaitForLoadingScreen(), nullptr);
  // Just past the 3.5 s the bar needs to fill, so the switch has been started or is about to.
  h->Seconds(3.7);
  // The transition still covers and uncovers although the scene cannot be loaded, and the loading
  // screen is what it uncovers.
  SettleSwitch();
  EXPECT_EQ(h->LogCount("Scene Home cannot be loaded"), 1);
  LoadingPopup* popup = Boot()->loadingPopup();
  ASSERT_NE(popup, nullptr) << "never a blank screen";
  EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
  // Play is hidden while the bar runs its normal course; here it is the way on, straight to the
  // game.
  ASSERT_TRUE(h->Tap("Canvas/Loading/BtnPlay"));
  SettleSwitch();
  EXPECT_NE(h->world().GetSceneByName("Gameplay"), nullptr);
}

TEST_F(BootStart, WithAHomeScreenTheLoadingBarLeadsThere) {
  // Skipped, not failed, when the assets hold no Home scene; the test before covers that case.
  if (!HomeShips()) GTEST_SKIP() << "no home screen in this build";
  Start(2027, 1, 5);
  GameData::Instance().Store().SetInt(GameData::kPlayIntro, 1);
  Start(2027, 1, 6);
  ASSERT_NE(WaitForLoadingScreen(), nullptr);
  h->Seconds(3.7);
  SettleSwitch();
  EXPECT_NE(h->world().GetSceneByName("Home"), nullptr);
}

// Broken or missing start-up content: one line each, and the player still reaches a screen to play on.
TEST_F(BootStart, BrokenStartContentStillLeadsToAPlayableScreen) {
  // Here intro_morning has a known event at 0.2 and 0.3 s, an unknown one at 0.4 s and no
  // complete_animation, so it reaches its end without telling the intro to go on. The string has
  // to outlive the case table, which keeps a pointer into it.
  const std::string brokenClips = R"({"parameters": {}, "clips": {
      "intro_morning": {"length": 0.4, "events": [{"t": 0.2, "name": "HasDialogWithContent"}, {"t": 0.3, "name": "ShowBoxDialog"}, {"t": 0.4, "name": "NoSuchEvent", "arg": "3"}]},
      "intro_packing": {"length": 1, "events": [{"t": 0.5, "name": "complete_animation"}]}},
    "layers": [{"name": "Base", "states": {"intro_morning": "intro_morning", "intro_packing": "intro_packing"}}]})";
  const struct {
    const char* file;
    const char* text;  // nullptr: removed
    // Chooses the road under test: true stores the flag and starts a second time, so that the
    // loading screen is reached instead of the intro.
    bool introPlayed;
    const char* logged;
  } cases[] = {
      {"Prefabs/AnimIntro.json", nullptr, false, "template Prefabs/AnimIntro is missing"},
      {"Prefabs/IntroUIBox.json", nullptr, false, "template Prefabs/IntroUIBox is missing"},
      {"Prefabs/Loading.json", nullptr, true, "template Prefabs/Loading is missing"},
      {"Animations/AnimIntro.json", brokenClips.c_str(), false, "intro_morning ended without complete_animation"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ::Tavoro::Test::AssetTree assets;
    if (c.text)
      assets.Write(c.file, c.text);
    else
      assets.Remove(c.file);
    // The loop below waits for Gameplay, so a Home scene must not be there to take the player
    // elsewhere.
    if (HomeShips()) assets.Remove("Scenes/Home.json");
    // An empty profile for each case, or the flag stored by the Loading case would skip the intro
    // in the one after it.
    profile = std::make_unique<::Tavoro::Test::TempDir>();
    Start(2027, 1, 5, assets.path());
    if (c.introPlayed) {
      GameData::Instance().Store().SetInt(GameData::kPlayIntro, 1);
      Start(2027, 1, 6, assets.path());
    }
    // Taps Continue where the broken content still shows it and otherwise just lets time pass,
    // since some cases have no dialog at all.
    for (int i = 0; i < 60 * 40 && !h->world().GetSceneByName("Gameplay"); ++i) {
      if (GameObject* b = h->Find("Canvas/IntroUIBox/BtnContinue"); b && b->activeInHierarchy()) {
        h->Seconds(0.2);
        h->Tap("Canvas/IntroUIBox/BtnContinue");
      }
      h->SettleWorkers();
    }
    EXPECT_NE(h->world().GetSceneByName("Gameplay"), nullptr);
    // Exactly one line, so the fault is reported but not repeated every frame. Each start has its
    // own harness, so this counts the last start alone.
    EXPECT_EQ(h->LogCount(c.logged), 1);
  }
}

}  // namespace
}  // namespace Tavoro
