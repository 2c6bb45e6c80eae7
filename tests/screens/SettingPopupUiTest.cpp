/*
 * Opens the settings popup in a loaded scene and checks what its buttons leave behind: icons,
 * stored values, opened pages, analytics counts and log lines. The tests build a Settings fixture,
 * get the popup from Open and then move game time forward by hand, so a delayed effect is looked
 * for just before and just after it is due. Buttons are pressed by a tap on a scene path or by
 * calling the popup's click method directly. The simulated date is shared by the whole process, so
 * the test that sets it also puts it back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/FreeGiftStore.h"
#include "engine/time/Clock.h"
#include "screens/SettingPopupUi.h"
#include "tests/support/SocialPopupsScene.h"

namespace Tavoro {
namespace {

using ::Tavoro::Test::SocialPopupsScene;

struct Settings : SocialPopupsScene {
  using SocialPopupsScene::SocialPopupsScene;
  // Loading happens here and not in the constructor, so a test can change GameData between
  // building the fixture and opening the popup. The checks are EXPECTs because ASSERT macros need
  // a void function. The returned pointer belongs to the scene and must not be used after the
  // popup's object is destroyed.
  SettingPopupUi* Open() {
    Load();
    auto* popup = h->Find("Canvas/SettingPopup")->GetComponent<SettingPopupUi>();
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "hidden until the home screen opens it";
    EXPECT_TRUE(h->Tap("Canvas/BtnOpenSettings"));
    h->Frames(1);
    return popup;
  }
  // Counts exact matches of the whole address. The iterators come from two separate calls, so this
  // relies on OpenedUrls handing out the same container both times.
  long Opened(const std::string& url) { return std::count(Device::OpenedUrls().begin(), Device::OpenedUrls().end(), url); }
};

TEST(SettingPopupUi, OpeningWithMusicOffShowsTheOffIconsAndTwoTapsRestoreEachToggle) {
  Settings s;
  // Both values must be written before Open, since the icons are checked right after it. Sound is
  // left alone and is expected to start on, which gives the loop below both starting states.
  GameData::Instance().Music().SetValue(false);
  GameData::Instance().Vibrate().SetValue(false);
  SettingPopupUi* popup = s.Open();
  EXPECT_TRUE(popup->OffMusic->activeSelf());
  EXPECT_FALSE(popup->OnMusic->activeSelf());
  EXPECT_TRUE(popup->OnSound->activeSelf());
  EXPECT_FALSE(popup->OffSound->activeSelf());
  EXPECT_TRUE(popup->OffVibrate->activeSelf());

  struct Toggle {
    const char* row;
    const char* key;
    GameObject* on;
    GameObject* off;
  };
  const Toggle toggles[] = {{"SoundRow", GameData::kSound, popup->OnSound, popup->OffSound},
                            {"MusicRow", GameData::kMusic, popup->OnMusic, popup->OffMusic},
                            {"VibrateRow", GameData::kVibrate, popup->OnVibrate, popup->OffVibrate}};
  for (const auto& t : toggles) {
    // The starting state is read from the icon, so one loop body serves both cases. Sound starts
    // on: the first tap must store 0 and the second 1. Music starts off: the first tap must store
    // 1 and the second 0.
    const bool before = t.on->activeSelf();
    ASSERT_TRUE(s.h->Tap(std::string("Canvas/SettingPopup/Panel/") + t.row)) << t.row;
    EXPECT_EQ(t.on->activeSelf(), !before) << t.row;
    EXPECT_EQ(t.off->activeSelf(), before) << t.row;
    // The fallback of -1 differs from both legal values, so a key that was not written fails here
    // instead of passing as "off".
    EXPECT_EQ(GameData::Instance().Store().GetInt(t.key, -1), before ? 0 : 1) << t.row << " is written through at once";
    ASSERT_TRUE(s.h->Tap(std::string("Canvas/SettingPopup/Panel/") + t.row));
    EXPECT_EQ(t.on->activeSelf(), before) << t.row << ": the second tap restores it";
    EXPECT_EQ(t.off->activeSelf(), !before) << t.row;
    EXPECT_EQ(GameData::Instance().Store().GetInt(t.key, -1), before ? 1 : 0) << t.row;
  }
}

TEST(SettingPopupUi, TheLoginFlagIsSetThreeSecondsAfterThePressWhateverTheLoginSaid) {
  for (auto behaviour : {DesktopSocialBehaviour::Ok, DesktopSocialBehaviour::Cancel, DesktopSocialBehaviour::Fail}) {
    Settings s(behaviour);
    SettingPopupUi* popup = s.Open();
    s.SetPlayDay(5);
    popup->ClickFacebook();
    EXPECT_EQ(s.analytics->Count("setting_btt_loginfb_day_5"), 1u);
    // The two waits bracket the three-second delay: the flag is still 0 at 2.9 seconds and is 1 at
    // 3.1.
    s.h->Seconds(2.9);
    EXPECT_EQ(s.Flag("LogginFb"), 0) << DesktopSocialBehaviourName(behaviour);
    EXPECT_EQ(s.Opened(SocialPopupsScene::kMaker), 1) << DesktopSocialBehaviourName(behaviour) << ": the maker's page opens once whatever the login did";
    s.h->Seconds(0.2);
    EXPECT_EQ(s.Flag("LogginFb"), 1) << DesktopSocialBehaviourName(behaviour);
    popup->ClickFacebook();
    // Long enough for the second press's own delay to run out, which shows that another press sets
    // the flag again and does not toggle it.
    s.h->Seconds(3.5);
    EXPECT_EQ(s.Flag("LogginFb"), 1) << "stays 1";
    EXPECT_EQ(s.Opened(SocialPopupsScene::kMaker), 2) << "logged in already or not: one page a press";
  }
}

TEST(SettingPopupUi, ClosingThePopupKeepsTheLoginFlagAndLeavingTheScreenDropsIt) {
  {
    Settings s;
    SettingPopupUi* popup = s.Open();
    popup->ClickFacebook();
    s.h->Seconds(0.5);
    popup->ClickClose();
    s.h->Seconds(0.5);
    ASSERT_FALSE(popup->gameObject()->activeSelf());
    // 0.5 + 0.5 + 2.2 puts this at 3.2 seconds after the press, with the popup inactive for the
    // last part of the wait.
    s.h->Seconds(2.2);
    EXPECT_EQ(s.Flag("LogginFb"), 1) << "a hidden popup still owns its timer";
  }
  {
    Settings s;
    SettingPopupUi* popup = s.Open();
    popup->ClickFacebook();
    s.h->Seconds(1);
    GameObject::Destroy(popup->gameObject());
    // Four seconds after the press in total, well past the delay. The pending step has to end with
    // the popup, without setting the flag or logging an error.
    s.h->Seconds(3);
    EXPECT_EQ(s.Flag("LogginFb"), 0) << "the popup went first";
    EXPECT_TRUE(s.h->Errors().empty());
  }
}

TEST(SettingPopupUi, OnlyASuccessfulShareRecordsTheShareOfferOneSecondLater) {
  // The stored offer holds the day of the year, so the date is fixed: 14 March 2026 is day 31 + 28
  // + 14 = 73.
  LocalClock::Default().SetDate(2026, 3, 14);
  {
    Settings s;
    SettingPopupUi* popup = s.Open();
    s.SetPlayDay(3);
    popup->ClickShare();
    EXPECT_EQ(s.analytics->Count("setting_btt_share_day_3"), 1u);
    // The one-second delay is measured from this call: the key is absent 0.9 seconds later and
    // present at 1.1.
    s.Answer();
    EXPECT_EQ(Device::ClipboardText(), SocialPopupsScene::kStore);
    s.h->Seconds(0.9);
    EXPECT_FALSE(GameData::Instance().Store().HasKey(FreeGiftStore::kShareFBFreeGift)) << "not before a second";
    s.h->Seconds(0.2);
    EXPECT_EQ(GameData::Instance().Store().GetString(FreeGiftStore::kShareFBFreeGift), R"({"CurrentDayRecieve":73,"CurrentYearRecieve":2026})");
  }
  for (auto behaviour : {DesktopSocialBehaviour::Cancel, DesktopSocialBehaviour::Fail}) {
    Settings s(behaviour);
    SettingPopupUi* popup = s.Open();
    popup->ClickShare();
    s.h->Seconds(5);
    EXPECT_FALSE(GameData::Instance().Store().HasKey(FreeGiftStore::kShareFBFreeGift)) << DesktopSocialBehaviourName(behaviour);
    EXPECT_TRUE(s.h->Logged("ShareLink Error: ")) << DesktopSocialBehaviourName(behaviour);
  }
  {
    Settings s;
    SettingPopupUi* popup = s.Open();
    popup->ClickShare();
    s.Answer();
    GameObject::Destroy(popup->gameObject());
    s.h->Seconds(2);
    EXPECT_FALSE(GameData::Instance().Store().HasKey(FreeGiftStore::kShareFBFreeGift)) << "the popup went before the second was up";
  }
  // The checks above are EXPECTs, so a failed one does not return early and skip this line;
  // otherwise later tests would run on the fixed date.
  LocalClock::Default().UseRealDate();
}

TEST(SettingPopupUi, RateAndPhotoButtonsOpenTheirPagesAndAnUnsetPageIsOneLogLine) {
  Settings s;
  SettingPopupUi* popup = s.Open();
  s.SetPlayDay(9);
  ASSERT_TRUE(s.h->Tap("Canvas/SettingPopup/Panel/BtnRate"));
  ASSERT_TRUE(s.h->Tap("Canvas/SettingPopup/Panel/BtnInsta"));
  EXPECT_EQ(s.analytics->Count("setting_btt_rate_day_9"), 1u);
  // Comparing the whole list checks the order of the two pages and also that no other page was
  // opened.
  EXPECT_EQ(Device::OpenedUrls(), (std::vector<std::string>{SocialPopupsScene::kStore, SocialPopupsScene::kPhotos}));

  Endpoints none;
  Endpoints::Use(none);
  popup->ClickInsta();
  // Still the two pages from before: without an address the press must only log.
  EXPECT_EQ(Device::OpenedUrls().size(), 2u);
  EXPECT_EQ(s.h->LogCount("No address is set for the photo page"), 1);
  popup->ClickHelp();
}

}  // namespace
}  // namespace Tavoro
