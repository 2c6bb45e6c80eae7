/*
 * Draws the current month as a grid of day cells, with the streak and either a Play button or the
 * solved state. Each enable runs Refresh, which reads the date and the record, has LayOutMonth
 * make and place the cells, then paints them. Start picks up the result of a puzzle just solved
 * and hands it to Refresh through showResult_ and paid_, so both must be set before the popup is
 * activated. Play goes to DailyPuzzle, which owns the date, the record and the puzzle itself.
 */
#include "popups/DailyPuzzlePopup.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "audio/SoundManager.h"
#include "data/DailyCalendar.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"
#include "gameplay/DailyPuzzle.h"
#include "messages/EffectUIMessage.h"
#include "screens/ScreenTransition.h"

namespace Tavoro {

namespace {

constexpr Color kNumberOnCream{0x5A / 255.0f, 0x3A / 255.0f, 0x1A / 255.0f, 1};
constexpr Color kNumberOnGreen{1, 1, 1, 1};
// Days still to come are there, but quiet.
constexpr float kFutureAlpha = 0.45f;

void Show(GameObject* node, bool on) {
  if (node) node->SetActive(on);
}

}  // namespace

void DailyPuzzlePopup::Awake() { PopupBase::Awake(); }

void DailyPuzzlePopup::Start() {
  PopupBase::Start();
  // OnEnable plays the opening sound only once this is set, so an enable that comes before Start
  // stays silent. It is set ahead of the SetActive below, so opening on a result can be heard.
  started_ = true;
  // Back from a solved daily puzzle: the popup opens by itself on what the solve did.
  if (auto result = DailyPuzzle::TakeResult()) {
    showResult_ = true;
    paid_ = result->paid;
    gameObject()->SetActive(true);
    gameObject()->SetAsLastSibling();
    // The zero end point makes the coin effect head for the coin counter.
    if (paid_ > 0) MessageBus::Default().Publish(EffectUIMessage{Vec3{}, false});
  }
}

void DailyPuzzlePopup::OnEnable() {
  Refresh();
  PopupBase::OnEnable();
  if (!started_) return;
  if (auto* sm = SoundManager::singleton()) sm->PlaySound(openSound);
}

GameObject* DailyPuzzlePopup::DayCell(int day) const {
  // Days count from 1 and cells from 0, so day 1 is cells_[0]; a day outside the cells made so far
  // gives nullptr.
  if (day < 1 || day > static_cast<int>(cells_.size())) return nullptr;
  return cells_[static_cast<size_t>(day - 1)];
}

void DailyPuzzlePopup::LayOutMonth(int year, int month) {
  const auto page = DailyCalendar::PageOf(year, month);
  if (!days) return;
  // Cells are added when a month needs more and are never removed: going from 28 to 31 days makes
  // three more, and a shorter month hides the surplus below.
  while (static_cast<int>(cells_.size()) < page.days) {
    GameObject* cell = World::Current().Instantiate(pathTemplateDay, days);
    if (!cell) {
      spdlog::error("DailyPuzzlePopup: cannot make the day cell {}", pathTemplateDay);
      return;
    }
    // The name is set before the push, so the first cell, made while the list is empty, becomes
    // Day1.
    cell->SetName("Day" + std::to_string(cells_.size() + 1));
    cells_.push_back(cell);
  }
  for (size_t i = 0; i < cells_.size(); ++i) {
    const int day = static_cast<int>(i) + 1;
    cells_[i]->SetActive(day <= page.days);
    if (day > page.days) continue;
    // Rows from the top, centred on the parent: the grid keeps its place whatever the month.
    const float x = (static_cast<float>(page.ColumnOf(day)) - 3.0f) * cellSpacing.x;
    // With the default spacing, column 3 sits at x 0 and column 0 at -336, while row 2 sits at y
    // -208.
    const float y = -static_cast<float>(page.RowOf(day)) * cellSpacing.y;
    cells_[i]->transform().SetAnchoredPosition(Vec2{x, y});
  }
}

void DailyPuzzlePopup::Refresh() {
  const CalendarDate today = DailyPuzzle::Today();
  auto record = DailyPuzzle::Record();
  if (monthTitle) monthTitle->SetText(std::string(DailyCalendar::MonthName(today.month)) + " " + std::to_string(today.year));
  // The cells must exist and be placed before the loop below can paint them.
  LayOutMonth(today.year, today.month);
  const auto solved = record.SolvedDaysOf(today.year, today.month);
  for (size_t i = 0; i < cells_.size(); ++i) {
    const int day = static_cast<int>(i) + 1;
    GameObject* cell = cells_[i];
    // The binary search relies on SolvedDaysOf giving the days in ascending order.
    const bool done = std::binary_search(solved.begin(), solved.end(), day);
    GameObject* solvedLook = cell->Find("Solved");
    Show(solvedLook, done);
    Show(cell->Find("Today"), day == today.day);
    if (auto* number = cell->Find("Number") ? cell->Find("Number")->GetComponent<Text>() : nullptr) {
      number->SetText(std::to_string(day));
      // Both colours have alpha 1, so this restores full strength to a reused cell before a future
      // day is dimmed. If today is the 10th, the 11th gets 0.45 and the 10th keeps 1.
      number->color = done ? kNumberOnGreen : kNumberOnCream;
      if (day > today.day) number->color.a = kFutureAlpha;
    }
    if (auto* base = cell->GetComponent<Image>()) base->color.a = day > today.day ? kFutureAlpha : 1.0f;
  }
  const int streak = record.StreakOn(today);
  if (streakText) streakText->SetText(streak == 1 ? "1 day streak" : std::to_string(streak) + " day streak");
  if (bestText) bestText->SetText("Best: " + std::to_string(record.BestStreak()));
  const bool solvedToday = record.IsSolved(today);
  Show(btnPlay, !solvedToday);
  Show(solvedBadge, solvedToday);
  if (rewardText) {
    if (!solvedToday)
      rewardText->SetText("Solve it for +" + std::to_string(DailyPuzzle::kReward) + " coins");
    else if (showResult_ && paid_ > 0)
      rewardText->SetText("+" + std::to_string(paid_) + " coins! Come back tomorrow");
    else
      rewardText->SetText("Come back tomorrow for a new puzzle");
  }
  // The paid amount is shown for one refresh; the next opening that day falls back to the plain
  // "come back" text.
  showResult_ = false;
}

void DailyPuzzlePopup::ClickPlay() {
  // A second tap while the screen is already on its way out would start the board twice.
  if (auto* t = ScreenTransition::Registered(); t && t->IsSwitching()) return;
  // The date is asked for again instead of reusing the one the calendar was drawn with, and a day
  // already solved starts nothing.
  const CalendarDate today = DailyPuzzle::Today();
  if (DailyPuzzle::Record().IsSolved(today)) return;
  if (!DailyPuzzle::Play(today)) spdlog::warn("DailyPuzzlePopup: no daily puzzle for {}", today.Text());
}

TAVORO_COMPONENT(DailyPuzzlePopup, "PopupBase") {
  t.Field("monthTitle", &DailyPuzzlePopup::monthTitle);
  t.Field("streakText", &DailyPuzzlePopup::streakText);
  t.Field("bestText", &DailyPuzzlePopup::bestText);
  t.Field("rewardText", &DailyPuzzlePopup::rewardText);
  t.Field("btnPlay", &DailyPuzzlePopup::btnPlay);
  t.Field("solvedBadge", &DailyPuzzlePopup::solvedBadge);
  t.Field("days", &DailyPuzzlePopup::days);
  t.Field("pathTemplateDay", &DailyPuzzlePopup::pathTemplateDay);
  t.Field("cellSpacing", &DailyPuzzlePopup::cellSpacing);
  t.Field("openSound", &DailyPuzzlePopup::openSound);
  t.Method("ClickPlay", &DailyPuzzlePopup::ClickPlay);
}

}  // namespace Tavoro
