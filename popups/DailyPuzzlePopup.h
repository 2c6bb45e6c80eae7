#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "popups/PopupBase.h"

namespace Tavoro {

class GameObject;
class Text;

// The home screen's daily puzzle popup ("Prefabs/DailyPuzzlePopup"): this month's calendar with
// the solved days marked and today ringed, the streak, and Play for today's puzzle, or the
// solved state once today is done. Opened by activating it; every opening reads the record
// afresh. Back from a solved puzzle, it opens by itself with what the solve paid.
class DailyPuzzlePopup : public PopupBase {
 public:
  static constexpr const char* kPrefab = "Prefabs/DailyPuzzlePopup";

  Text* monthTitle = nullptr;
  Text* streakText = nullptr;
  Text* bestText = nullptr;
  // Under Play: what today's first solve pays; in the solved state: what the solve paid.
  Text* rewardText = nullptr;
  GameObject* btnPlay = nullptr;
  GameObject* solvedBadge = nullptr;
  // Parent of the day cells (made from the template, named Day1 ... Day31).
  GameObject* days = nullptr;
  std::string pathTemplateDay = "Prefabs/DailyPuzzleDay";
  // Distance between the centres of neighbouring cells.
  Vec2 cellSpacing{112, 104};
  std::string openSound = "popup_show";

  // Starts today's puzzle; the popup stays as it is when there is none.
  void ClickPlay();

  void Awake() override;
  void Start() override;
  void OnEnable() override;

  // The cell of a day of the shown month (none before the first opening).
  GameObject* DayCell(int day) const;

 private:
  void Refresh();
  void LayOutMonth(int year, int month);
  std::vector<GameObject*> cells_;
  bool started_ = false;
  bool showResult_ = false;
  int paid_ = 0;
};

}  // namespace Tavoro
