/*
 * Runs the home screen: it keeps the coin and level labels current, opens popups and leads on to
 * gameplay or the chapter map. Start creates the popups that are not yet assigned, and the click
 * handlers then only show them. Until the play tutorial is complete, most buttons are refused by
 * GatesOpen, while play and settings still work. Both ways to another scene pass through Leave,
 * whose leaving_ flag lets one press through per switch.
 */
#include "screens/HomePopup.h"

#include <spdlog/spdlog.h>

#include "audio/SoundManager.h"
#include "data/GameData.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "messages/PlayGameMessage.h"
#include "messages/ShowShopMessage.h"
#include "messages/SpinMessage.h"
#include "screens/ScreenTransition.h"
#include "screens/SwitchScene.h"
#include "services/analytics/Analytics.h"

namespace Tavoro {

namespace {
int PlayDay() { return GameData::Instance().CurrentDay().Value().currentDay; }
}  // namespace

bool HomePopup::GatesOpen() { return GameData::Instance().Tutorials().tutorialPlay.Complete; }

void HomePopup::Start() {
  auto& data = GameData::Instance();
  AddTo(data.Coin().Subscribe([this](const int& n) {
    if (coinText) coinText->SetText(std::to_string(n));
  }));
  AddTo(data.CurrentLevelPlay().Subscribe([this](const int& n) {
    if (currentLevelPlayText) currentLevelPlayText->SetText("Lv: " + std::to_string(n));
  }));
  if (auto* sound = SoundManager::singleton()) sound->PlayMusic("home_sound", true, 1);
  // Read once for the look of the buttons and locks; the gated click handlers ask GatesOpen again
  // on each press.
  const bool open = GatesOpen();
  if (btnGift) btnGift->SetActive(open);
  if (btnSpin) btnSpin->SetActive(open);
  for (GameObject* lock : gateLocks)
    if (lock) lock->SetActive(!open);
  // A popup that is already assigned is kept; one that cannot be made stays null, which Open
  // reports.
  if (!settingPopup) settingPopup = MakeHidden(settingPopupPath);
  if (!freeCoin) freeCoin = MakeHidden(freeCoinPath);
  if (!dailyPuzzle) dailyPuzzle = MakeHidden(dailyPuzzlePath);
  CheckDailyGift();
}

GameObject* HomePopup::MakeHidden(const std::string& path) {
  // Quiet here: a popup that is not there yet is reported when its button is pressed.
  if (path.empty() || !World::Current().resources().Exists(path)) return nullptr;
  // Without a popupParent the popup becomes a sibling of this object.
  GameObject* parent = popupParent ? popupParent : gameObject()->parent();
  return World::Current().Instantiate(path, parent);
}

void HomePopup::CheckDailyGift() {
  auto& data = GameData::Instance();
  auto& store = data.Store();
  const int day = store.GetInt(kLastDayRecieveGift, 0);
  const int year = store.GetInt(kLastYearRecieveGift, 0);
  // Waits only if neither stored part is behind the clock. A gift taken on day 365 does not block
  // day 1 of the next year, because the stored year is behind. With nothing stored both parts read
  // 0, so the screen opens.
  if (day >= data.Clock().DayOfYear() && year >= data.Clock().Year()) {
    spdlog::info("Wait New Day");
    return;
  }
  if (!World::Current().resources().Exists(kDailyGiftPath)) {
    spdlog::warn("HomePopup: no daily gift screen to open ({} is missing)", kDailyGiftPath);
    return;
  }
  World::Current().Instantiate(kDailyGiftPath, gameObject()->parent());
}

// Returns the transition to use, or null when a switch is already under way or there is no
// transition. Callers must start a switch with the result, since its end is what frees the flag.
ScreenTransition* HomePopup::Leave() {
  if (leaving_) return nullptr;
  auto* t = ScreenTransition::Singleton();
  if (!t) return nullptr;
  // Set only after the transition is found; otherwise a press without one would leave the buttons
  // latched with no switch to free them.
  leaving_ = true;
  ScreenTransition::WhenSwitchEnds(lifetime(), [this] { leaving_ = false; });
  return t;
}

void HomePopup::ClickPlay() {
  auto& data = GameData::Instance();
  // Leave comes first, so a repeated press neither changes the level nor logs a second event.
  auto* t = Leave();
  if (!t) return;
  // Play continues from the player's furthest level, whatever level was current before.
  data.CurrentLevelPlay().SetValue(data.HighestLevelPass());
  Analytics::LogEvent("main_btt_play_day_", PlayDay());
  t->SwitchScreen([] {
    // Published inside the switch callback, before the gameplay scene is asked for.
    MessageBus::Default().Publish(PlayGameMessage{});
    SwitchScene::LoadGameplay();
  });
}

void HomePopup::ClickMenuChapter() {
  // The gate is tested before Leave, so a refused press does not set leaving_.
  if (!GatesOpen()) return;
  if (auto* t = Leave()) t->SwitchScreen([] { SwitchScene::LoadChapter(); });
}

void HomePopup::Open(GameObject* popup, const std::string& path, const char* what) {
  if (!popup) {
    spdlog::warn("HomePopup: no {} popup on this screen ({} is missing)", what, path);
    return;
  }
  popup->SetActive(true);
  // Moved behind its siblings in order, so the popup opened latest is the last of them.
  popup->SetAsLastSibling();
}

void HomePopup::ClickSetting() {
  Analytics::LogEvent("main_btt_setting_day_", PlayDay());
  Open(settingPopup, settingPopupPath, "settings");
}

void HomePopup::ClickGiftToGetFreeCoin() {
  // Refused presses return before the event is logged, so they are not counted.
  if (!GatesOpen()) return;
  Analytics::LogEvent("main_btt_freecoin_day_", PlayDay());
  Open(freeCoin, freeCoinPath, "free-coins");
}

void HomePopup::ClickShop() {
  if (!GatesOpen()) return;
  Analytics::LogEvent("main_btt_coin_day_", PlayDay());
  // The shop is requested by message; this screen holds no shop popup of its own.
  MessageBus::Default().Publish(ShowShopMessage{});
}

void HomePopup::ClickSpin() {
  if (!GatesOpen()) return;
  MessageBus::Default().Publish(SpinMessage{false});
}

void HomePopup::ClickPuzzleMode() {}

void HomePopup::ClickDailyPuzzle() {
  if (!GatesOpen()) return;
  Open(dailyPuzzle, dailyPuzzlePath, "daily puzzle");
}

// Walks the table in order, so lvl ends on the number of its last level, which then becomes the
// current level. No completion flag is changed, and a table without levels leaves lvl as it was.
void HomePopup::TestCompleteAllLvl() {
  auto table = GameData::Instance().ChapterData();
  if (!table) return;
  for (const auto& chapter : table->chapters)
    for (const auto& story : chapter.miniStories)
      for (const auto& level : story.levelDataText) lvl = level.level;
  if (lvl > 0) GameData::Instance().CurrentLevelPlay().SetValue(lvl);
}

// leaving_ is not listed, being state that Leave sets and clears at run time.
TAVORO_COMPONENT(HomePopup, "") {
  t.Field("coinText", &HomePopup::coinText);
  t.Field("currentLevelPlayText", &HomePopup::currentLevelPlayText);
  t.Field("settingPopup", &HomePopup::settingPopup);
  t.Field("freeCoin", &HomePopup::freeCoin);
  t.Field("dailyPuzzle", &HomePopup::dailyPuzzle);
  t.Field("btnSpin", &HomePopup::btnSpin);
  t.Field("btnGift", &HomePopup::btnGift);
  t.Field("gateLocks", &HomePopup::gateLocks);
  t.Field("settingPopupPath", &HomePopup::settingPopupPath);
  t.Field("freeCoinPath", &HomePopup::freeCoinPath);
  t.Field("dailyPuzzlePath", &HomePopup::dailyPuzzlePath);
  t.Field("popupParent", &HomePopup::popupParent);
  t.Method("ClickPlay", &HomePopup::ClickPlay);
  t.Method("ClickMenuChapter", &HomePopup::ClickMenuChapter);
  t.Method("ClickSetting", &HomePopup::ClickSetting);
  t.Method("ClickGiftToGetFreeCoin", &HomePopup::ClickGiftToGetFreeCoin);
  t.Method("ClickShop", &HomePopup::ClickShop);
  t.Method("ClickSpin", &HomePopup::ClickSpin);
  t.Method("ClickPuzzleMode", &HomePopup::ClickPuzzleMode);
  t.Method("ClickDailyPuzzle", &HomePopup::ClickDailyPuzzle);
  t.Method("TestCompleteAllLvl", &HomePopup::TestCompleteAllLvl);
}

}  // namespace Tavoro
