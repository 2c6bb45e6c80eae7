#pragma once

#include <memory>
#include <string>

#include "data/DailyGiftData.h"
#include "engine/core/Math.h"
#include "engine/reactive/ReactiveValue.h"
#include "popups/PopupBase.h"

namespace Tavoro {

class GameObject;

// The daily gift calendar: once per calendar day the week on show, today's cell marked, received
// days ticked. Claim pays today's first gift, the video button pays it doubled, closing pays it
// single. Made by the home screen; shows itself only when a gift is due.
class DailyGiftUI : public PopupBase {
 public:
  DailyGift* currentDailyGift = nullptr;
  Week* currentWeek = nullptr;
  ReactiveValue<int> LastDayRecieveGift{0};
  ReactiveValue<int> LastYearRecieveGift{0};
  std::string pathTemplateDailyInstance = "Prefabs/DailyGiftInstance";
  GameObject* dailyGiftInstanceParent = nullptr;
  GameObject* specialDailyGiftInstance = nullptr;
  GameObject* btnClaim = nullptr;
  GameObject* btnX2 = nullptr;
  // Placement of the ordinary cells inside their container: columns per row and the distance
  // between cell centres.
  int columns = 3;
  Vec2 cellSpacing{230, 280};

  void Init();
  void OnClickClaim(bool activeBtnAds);
  void ClickX2();
  void ClickClose() override;
  DailyGift* GetFirstOrDefault();

  // A gift has been claimed in this run of the game.
  static bool ClaimedThisRun() { return OpenGameAndRecievedGift; }
  // Tests: a new run of the game.
  static void ResetRunForTests() { OpenGameAndRecievedGift = false; }
  std::shared_ptr<DailyGiftData> Table() const { return table_; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;

  // The claim button's binding.
  void ClickClaim() { OnClickClaim(false); }

 private:
  void BuildCalendar();
  void Refuse(const std::string& why);

  static bool OpenGameAndRecievedGift;
  bool getX2 = false;
  bool hasShow = false;
  bool claimed_ = false;
  std::shared_ptr<DailyGiftData> table_;
};

}  // namespace Tavoro
