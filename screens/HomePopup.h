#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Tavoro {

class GameObject;
class Text;
class ScreenTransition;

// The home screen: coins and the current level, the home music, the daily gift once a calendar
// day, and the main buttons. Chapter map, free coins, shop and spin stay shut until the
// first-play tutorial is complete.
class HomePopup : public Component {
 public:
  static constexpr const char* kLastDayRecieveGift = "LastDayRecieveGift";
  static constexpr const char* kLastYearRecieveGift = "LastYearRecieveGift";
  static constexpr const char* kDailyGiftPath = "Prefabs/DailyGift";

  Text* coinText = nullptr;
  Text* currentLevelPlayText = nullptr;
  GameObject* settingPopup = nullptr;
  GameObject* freeCoin = nullptr;
  // The daily puzzle popup, made hidden from dailyPuzzlePath when the screen does not place it.
  GameObject* dailyPuzzle = nullptr;
  GameObject* btnSpin = nullptr;
  GameObject* btnGift = nullptr;
  // Locks shown on the gated buttons that stay visible (chapter map, shop) until the gates open.
  std::vector<GameObject*> gateLocks;
  // Where the settings and free-coins popups come from when the screen does not place them
  // itself; made hidden under the popup canvas before the first frame.
  std::string settingPopupPath = "Prefabs/SettingPopup";
  std::string freeCoinPath = "Prefabs/FreeCoinPopup";
  std::string dailyPuzzlePath = "Prefabs/DailyPuzzlePopup";
  // Parent of popups made from templates; the controller's parent when not set.
  GameObject* popupParent = nullptr;

  void Start() override;

  void ClickPlay();
  void ClickMenuChapter();
  void ClickSetting();
  void ClickGiftToGetFreeCoin();
  void ClickShop();
  void ClickSpin();
  void ClickPuzzleMode();
  // Opens the daily puzzle popup (after the first-play tutorial, like the chapter map).
  void ClickDailyPuzzle();
  // Developer action: the last level of the table becomes the current one.
  void TestCompleteAllLvl();

  // The first-play tutorial is complete, so every button works.
  static bool GatesOpen();

 private:
  void CheckDailyGift();
  GameObject* MakeHidden(const std::string& path);
  // Opens a popup node, or says in one line why there is none.
  void Open(GameObject* popup, const std::string& path, const char* what);
  // Latches the buttons that leave the screen until the switch ends; none while one runs.
  ScreenTransition* Leave();
  bool leaving_ = false;
  int lvl = 0;
};

}  // namespace Tavoro
