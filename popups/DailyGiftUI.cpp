/*
 * Decides at creation whether a daily gift is due, builds the week's calendar and pays out one
 * claim. Awake calls Init, which loads the last claim's day and year from the store and either
 * hides the popup or calls BuildCalendar. Claim, doubled claim and close all end in OnClickClaim,
 * which records the date, marks the day received and publishes a RecievedItemMessage. The claim
 * date reaches the store through the subscriptions made at the end of Init.
 */
#include "popups/DailyGiftUI.h"

#include <spdlog/spdlog.h>

#include "audio/SoundManager.h"
#include "data/GameData.h"
#include "data/SaveLoadDataFromResource.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "messages/RecievedItemMessage.h"
#include "popups/DailyInstanceAbstract.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/Analytics.h"

namespace Tavoro {

// Shared by all instances and kept for the whole run of the program, so a calendar created again
// after a claim passes it to the due check.
bool DailyGiftUI::OpenGameAndRecievedGift = false;

void DailyGiftUI::Awake() {
  PopupBase::Awake();
  hasShow = true;
  Init();
}

void DailyGiftUI::Start() {
  // Init alone decides whether the calendar shows.
  if (!hasShow) PopupBase::Start();
}

void DailyGiftUI::Refuse(const std::string& why) {
  spdlog::error("DailyGiftUI: {}; no daily gift today", why);
  gameObject()->SetActive(false);
}

void DailyGiftUI::Init() {
  auto& profile = GameData::Instance();
  auto& store = profile.Store();
  LastDayRecieveGift.SetValue(store.GetInt(DailyGiftData::kLastDayKey, 0));
  LastYearRecieveGift.SetValue(store.GetInt(DailyGiftData::kLastYearKey, 0));
  const auto& clock = profile.Clock();
  if (!DailyGiftData::IsGiftDue(OpenGameAndRecievedGift, LastDayRecieveGift.Value(), LastYearRecieveGift.Value(), clock.DayOfYear(), clock.Year())) {
    spdlog::info("Wait New Day");
    gameObject()->SetActive(false);
  } else {
    // Shown first; BuildCalendar hides the popup again if it finds nothing to give.
    gameObject()->SetActive(true);
    BuildCalendar();
  }
  AddTo(LastDayRecieveGift.Subscribe([](const int& v) { GameData::Instance().Store().SetInt(DailyGiftData::kLastDayKey, v); }));
  AddTo(LastYearRecieveGift.Subscribe([](const int& v) { GameData::Instance().Store().SetInt(DailyGiftData::kLastYearKey, v); }));
}

void DailyGiftUI::BuildCalendar() {
  table_ = SaveLoadDataFromResource::LoadDailyGiftData();
  if (!table_) {
    // The loader has said why already.
    gameObject()->SetActive(false);
    return;
  }
  currentWeek = table_->WeekOnShow();
  // A week short of its seventh day is over once its last day is received.
  for (size_t guard = 0; currentWeek && !GetFirstOrDefault() && guard <= table_->weeksGift.size(); ++guard) {
    spdlog::warn("DailyGiftUI: week {} ends without a seventh day", currentWeek->WeekID);
    currentWeek->CompleteThisWeek().SetValue(true);
    currentWeek = table_->WeekOnShow();
  }
  if (!currentWeek) {
    // The table has said why already.
    gameObject()->SetActive(false);
    return;
  }
  // The calendar may have started over: the stored last claim is 0 again.
  LastDayRecieveGift.SetValue(GameData::Instance().Store().GetInt(DailyGiftData::kLastDayKey, 0));
  LastYearRecieveGift.SetValue(GameData::Instance().Store().GetInt(DailyGiftData::kLastYearKey, 0));

  DailyGift* today = GetFirstOrDefault();
  if (!today) return Refuse("week " + std::to_string(currentWeek->WeekID) + " has no day left to give");
  if (today->gifts.empty()) return Refuse("day " + std::to_string(today->dayID) + " has no gift");

  int count = 0, ordinary = 0;
  for (auto& d : currentWeek->dailyGifts) {
    ++count;
    IDailyGift* cell = nullptr;
    // Each seventh day uses the special cell already in the scene; the other days get a cell made
    // from the template.
    if (count % 7 == 0) {
      if (specialDailyGiftInstance) cell = specialDailyGiftInstance->GetComponent<DailyInstanceAbstract>();
    } else if (dailyGiftInstanceParent) {
      GameObject* made = World::Current().Instantiate(pathTemplateDailyInstance, dailyGiftInstanceParent);
      if (made) {
        // ordinary counts only the cells made, so the special day leaves no hole in the grid. With
        // 3 columns the fifth cell has ordinary 4, so row 1 and col 1: x is 0, the middle, and y
        // is one cellSpacing.y down. The max keeps a column count of 0 from dividing by zero.
        const int row = ordinary / std::max(columns, 1), col = ordinary % std::max(columns, 1);
        made->transform().SetAnchoredPosition(Vec2{(col - (columns - 1) / 2.0f) * cellSpacing.x, -static_cast<float>(row) * cellSpacing.y});
        made->SetName("Day" + std::to_string(count));
        cell = made->GetComponent<DailyInstanceAbstract>();
        ++ordinary;
      } else {
        spdlog::error("DailyGiftUI: cannot make the day cell {}", pathTemplateDailyInstance);
      }
    }
    if (cell) cell->InitObject(d);
  }
  // Reached only when a week, a day and at least one gift are known; OnClickClaim does nothing
  // without it and reads gifts.front() unchecked.
  currentDailyGift = today;
  currentDailyGift->CurrentDayRecieved().SetValue(true);
  if (auto* sound = SoundManager::singleton()) sound->PlaySound("daily_gift_open");
}

// Finds the first day of the current week not yet received, in table order, or null when there is
// no week or every day is taken.
DailyGift* DailyGiftUI::GetFirstOrDefault() {
  if (!currentWeek) return nullptr;
  for (auto& d : currentWeek->dailyGifts)
    if (!d.HasRecieve().Value()) return &d;
  return nullptr;
}

void DailyGiftUI::OnClickClaim(bool activeBtnAds) {
  // One claim a day: a late video answer after a close must not pay again.
  if (!currentDailyGift || !currentWeek || claimed_) return;
  // Set before anything is published, so a second call from a listener or another button stops at
  // the check above.
  claimed_ = true;
  const int label = currentDailyGift->dayID % 7;
  Analytics::LogEvent("dailygift_day_btn_claim", label);
  OpenGameAndRecievedGift = true;
  const auto& clock = GameData::Instance().Clock();
  // Setting these values also writes them to the store, through the subscriptions from Init.
  LastDayRecieveGift.SetValue(clock.DayOfYear());
  LastYearRecieveGift.SetValue(clock.Year());
  currentDailyGift->HasRecieve().SetValue(true);
  // A dayID that is a multiple of 7, such as 7 or 14, closes the week.
  if (label == 0) currentWeek->CompleteThisWeek().SetValue(true);
  gameObject()->SetActive(false);
  if (btnClaim) btnClaim->SetActive(false);
  if (btnX2) btnX2->SetActive(false);
  const Gift& first = currentDailyGift->gifts.front();
  RecievedItemMessage m;
  m.TypeReceiveItem = first.TypeDailyGift();
  // A gift of 50 pays 100 after a watched video and 50 otherwise.
  m.number = getX2 ? first.Number() * 2 : first.Number();
  m.activeBtnAds = activeBtnAds;
  m.AutoClose = true;
  MessageBus::Default().Publish(m);
  getX2 = false;
}

void DailyGiftUI::ClickX2() {
  if (btnClaim) btnClaim->SetActive(false);
  if (btnX2) btnX2->SetActive(false);
  if (!currentDailyGift) return;
  Analytics::LogEvent("dailygift_day_btn_video", currentDailyGift->dayID % 7);
  auto* ads = AdsManager::singleton();
  if (!ads) return;
  // The answer can come after the popup is destroyed, so the lifetime token is tested before any
  // member is touched.
  ads->ShowRewardedVideo([this, life = lifetime()](bool watched) {
    if (life.expired()) return;
    // Must be set before the claim, which reads it to work out the amount.
    getX2 = watched;
    if (watched) OnClickClaim(false);
  });
}

// Closing also claims the plain gift, unless one was claimed already. The object stays for two
// more seconds before it is destroyed, and the timer is tied to its lifetime.
void DailyGiftUI::ClickClose() {
  PopupBase::ClickClose();
  const int label = currentDailyGift ? currentDailyGift->dayID % 7 : 0;
  OnClickClaim(false);
  Analytics::LogEvent("dailygift_day_btn_close", label);
  GameObject* self = gameObject();
  World::Current().scheduler().After(2.0, lifetime(), [self] { GameObject::Destroy(self); });
}

void DailyGiftUI::OnEnable() {
  PopupBase::OnEnable();
  StartButtonEffects();
}

TAVORO_COMPONENT(DailyGiftUI, "PopupBase") {
  t.Field("pathTemplateDailyInstance", &DailyGiftUI::pathTemplateDailyInstance);
  t.Field("dailyGiftInstanceParent", &DailyGiftUI::dailyGiftInstanceParent);
  t.Field("specialDailyGiftInstance", &DailyGiftUI::specialDailyGiftInstance);
  t.Field("btnClaim", &DailyGiftUI::btnClaim);
  t.Field("btnX2", &DailyGiftUI::btnX2);
  t.Field("columns", &DailyGiftUI::columns);
  t.Field("cellSpacing", &DailyGiftUI::cellSpacing);
  // The registered name differs from the member: "OnClickClaim" runs ClickClaim, not the method
  // here that takes activeBtnAds.
  t.Method("OnClickClaim", &DailyGiftUI::ClickClaim);
  t.Method("ClickX2", &DailyGiftUI::ClickX2);
  t.Method("ClickClose", &DailyGiftUI::ClickClose);
  t.Method("Init", &DailyGiftUI::Init);
}

}  // namespace Tavoro
