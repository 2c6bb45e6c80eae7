/*
 * Opens the daily gift popup on a clock the test controls and checks when it is due, what its
 * cells show, what a claim pays and how weeks follow one another. A Calendar sets the date and
 * builds the world, Open makes the popup from its prefab, and the tests then claim or close it and
 * read the cells, the payments, the log and the saved profile. Two things outlast a popup: the
 * saved profile and a run-wide claimed flag. A new day therefore needs both the clock moved and
 * the flag cleared, which NextDay does.
 */
#include <gtest/gtest.h>

#include "data/DailyGiftData.h"
#include "data/SaveLoadDataFromResource.h"
#include "engine/ui/UiComponents.h"
#include "popups/DailyGiftUI.h"
#include "popups/DayilyGiftInstance.h"
#include "popups/SpecialDailyGiftInstance.h"
#include "tests/popups/RewardsTestSupport.h"

namespace Tavoro {
namespace {

using namespace RewardsTest;

// A profile on a clock the test sets, and the calendar made as the home screen makes it.
struct Calendar {
  // GameData is given the address of this clock, so a Calendar must stay where it was built. Being
  // declared before the fixture, the clock is also destroyed after it.
  LocalClock clock;
  std::unique_ptr<Fixture> f;

  explicit Calendar(const std::filesystem::path& assets = ::Tavoro::Test::Harness::DefaultAssets()) {
    clock.SetDate(2026, 3, 10);
    DailyGiftUI::ResetRunForTests();
    GameData::ResetForTests(nullptr, &clock);
    f = std::make_unique<Fixture>(assets);
    GameData::ResetForTests(nullptr, &clock);  // the fixture resets the profile; keep our clock
  }
  // The world is taken down first and the run-wide flag cleared after it, so the next test does
  // not start as already claimed.
  ~Calendar() {
    f.reset();
    DailyGiftUI::ResetRunForTests();
  }
  // A new run of the game on another day: the run-wide flag is clear again.
  DailyGiftUI* Open() {
    GameObject* go = f->world().Instantiate("Prefabs/DailyGift", f->Find("Canvas"));
    return go ? go->GetComponent<DailyGiftUI>() : nullptr;
  }
  // Stands for closing the game and starting it the next day. A null popup is accepted for the
  // first pass of a loop, but the clock still moves, so a loop that begins with this call plays
  // its first day on 11 March.
  void NextDay(DailyGiftUI* old) {
    if (old) GameObject::Destroy(old->gameObject());
    f->h->Frames(1);
    // Adding a day's seconds and converting back to a date lets the library handle the ends of
    // months and years. The tm fields count years from 1900 and months from 0, hence the two
    // corrections below.
    const std::time_t next = clock.Now() + 24 * 3600;
    std::tm tm{};
    localtime_r(&next, &tm);
    clock.SetDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    DailyGiftUI::ResetRunForTests();
  }
  // Lists the ordinary day cells in child order, so index 0 is the first day of the week shown.
  // The seventh day is not among them; it has its own object on the popup.
  std::vector<DayilyGiftInstance*> Cells(DailyGiftUI* ui) {
    std::vector<DayilyGiftInstance*> out;
    for (auto& c : ui->dailyGiftInstanceParent->children()) out.push_back(c->GetComponent<DayilyGiftInstance>());
    return out;
  }
};

TEST(DailyGift, FirstLaunchShowsWeekOneWithDayOneAsTodayAndTheSeventhDayCell) {
  Calendar c;
  DailyGiftUI* ui = c.Open();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->gameObject()->activeSelf()) << "due on first launch";
  auto cells = c.Cells(ui);
  ASSERT_EQ(cells.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(cells[i]->day->text, "Day " + std::to_string(i + 1));
  auto* seventh = ui->specialDailyGiftInstance->GetComponent<SpecialDailyGiftInstance>();
  EXPECT_EQ(seventh->day->text, "Day 7");
  EXPECT_EQ(cells[0]->tagImage->sprite, cells[0]->tagDay.red) << "today's tag";
  EXPECT_EQ(cells[0]->bg->sprite, cells[0]->spriteImportToData.bgTodayRecievedGift);
  EXPECT_TRUE(cells[0]->Shaking());
  EXPECT_EQ(cells[1]->tagImage->sprite, cells[1]->tagDay.blue);
  EXPECT_FALSE(cells[1]->Shaking());
  EXPECT_FALSE(cells[0]->tick->activeSelf());
  EXPECT_EQ(cells[0]->numberIcon->text, "+100");
  EXPECT_EQ(ui->currentDailyGift->dayID, 1);
  c.f->h->Seconds(6);
  EXPECT_TRUE(cells[0]->Shaking()) << "today's cell shakes without end";
  // The default of -1 tells a key that was never written from one that holds 0. The same trick is
  // used in the test of the calendar starting over.
  EXPECT_EQ(GameData::Instance().Store().GetInt("LastDayRecieveGift", -1), 0) << "both keys exist from the first look";
  EXPECT_TRUE(c.f->h->Errors().empty()) << c.f->h->Errors().front();
}

TEST(DailyGift, AWeekOfClaimsLogsOneToSixThenZeroAndTheEighthDayIsNextWeeksFirst) {
  Calendar c;
  DailyGiftUI* ui = nullptr;
  // dayID runs on across weeks while the label counts within a week: on the eighth pass dayID is
  // 8, the cell reads "Day 1" and the week is number 2. That pass ends before any claim.
  for (int day = 1; day <= 8; ++day) {
    c.NextDay(ui);
    ui = c.Open();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->gameObject()->activeSelf()) << "day " << day;
    ASSERT_EQ(ui->currentDailyGift->dayID, day);
    if (day == 8) {
      EXPECT_EQ(c.Cells(ui)[0]->day->text, "Day 1") << "day 8 reads 1";
      EXPECT_EQ(ui->currentWeek->WeekID, 2);
      break;
    }
    // Cells count from 0, so yesterday is at day - 2: day 2 looks at cell 0 and day 7 at cell 5,
    // the last ordinary cell.
    if (day > 1) EXPECT_TRUE(c.Cells(ui)[day - 2]->tick->activeSelf()) << "yesterday is ticked";
    auto* seventh = ui->specialDailyGiftInstance->GetComponent<SpecialDailyGiftInstance>();
    EXPECT_EQ(seventh->todayMark->activeSelf(), day == 7) << "the big cell stands out on its own day only";
    ui->OnClickClaim(false);
    EXPECT_FALSE(ui->gameObject()->activeSelf());
    // The event name ends in the day modulo 7, so days 1 to 6 log their own number and day 7 logs
    // 0.
    EXPECT_EQ(c.f->analytics->Count("dailygift_day_btn_claim" + std::to_string(day % 7)), 1u);
    // Later the same day, or in the same run: nothing.
    GameObject::Destroy(ui->gameObject());
    c.f->h->Frames(1);
    // Opened again without NextDay, so neither the date nor the run-wide flag has changed and the
    // popup has to stay hidden.
    ui = c.Open();
    EXPECT_FALSE(ui->gameObject()->activeSelf());
    EXPECT_TRUE(c.f->h->Logged("Wait New Day"));
  }
  EXPECT_EQ(GameData::Instance().Store().GetInt("DayGift7", 0), 1);
  EXPECT_EQ(GameData::Instance().Store().GetInt("completeThisWeek1", 0), 1);
}

TEST(DailyGift, AfterTheLastWeekTheWholeCalendarStartsOver) {
  Calendar c;
  auto table = SaveLoadDataFromResource::LoadDailyGiftData();
  ASSERT_TRUE(table);
  // Marks each week as completed and each day as received, so no unclaimed day is left for the
  // popup to offer.
  for (auto& w : table->weeksGift) {
    w.CompleteThisWeek().SetValue(true);
    for (auto& d : w.dailyGifts) d.HasRecieve().SetValue(true);
  }
  auto& store = GameData::Instance().Store();
  // 10 March 2026 is day 31 + 28 + 10 = 69 of the year. A last claim on day 68 of the same year
  // makes today due.
  store.SetInt("LastDayRecieveGift", 68);
  store.SetInt("LastYearRecieveGift", 2026);
  DailyGiftUI* ui = c.Open();  // day 69
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->gameObject()->activeSelf());
  // This compares addresses, so it holds only while the popup works on the same table object that
  // LoadDailyGiftData returned above.
  EXPECT_EQ(ui->currentWeek, &table->weeksGift.front());
  EXPECT_EQ(ui->currentDailyGift->dayID, 1);
  for (auto* cell : c.Cells(ui)) EXPECT_FALSE(cell->tick->activeSelf()) << "no ticks after the reset";
  for (auto& w : table->weeksGift) EXPECT_EQ(store.GetInt(w.CompleteThisWeekKey(), -1), 0);
  EXPECT_EQ(store.GetInt("DayGift28", -1), 0);
  EXPECT_EQ(store.GetInt("LastDayRecieveGift", -1), 0);
  EXPECT_EQ(ui->LastDayRecieveGift.Value(), 0);
}

TEST(DailyGift, DoubledByAVideoPaysTwiceAndClosingPaysSingleAndDestroysThePopup) {
  struct Case {
    DesktopAdsBehaviour ads;
    bool useVideo;
    int paid;
  };
  // Day 1 is worth 100 coins. Only a video watched to the end pays 200; a failed or skipped one
  // falls back to the single amount, which is paid when the popup is closed.
  for (const Case k : {Case{DesktopAdsBehaviour::Watched, true, 200}, Case{DesktopAdsBehaviour::Watched, false, 100},
                       Case{DesktopAdsBehaviour::Fail, true, 100}, Case{DesktopAdsBehaviour::Skipped, true, 100}}) {
    AdsMode mode(k.ads);
    Calendar c;
    WaitForVideo(*c.f->h);
    Paid paid;
    DailyGiftUI* ui = c.Open();
    ASSERT_NE(ui, nullptr);
    // A weak pointer lets the test see when the popup is destroyed without keeping it alive.
    std::weak_ptr<GameObject> node = ui->gameObject()->shared_from_this();
    if (k.useVideo) {
      ui->ClickX2();
      EXPECT_FALSE(ui->btnClaim->activeSelf());
      EXPECT_FALSE(ui->btnX2->activeSelf());
      EXPECT_EQ(c.f->analytics->Count("dailygift_day_btn_video1"), 1u);
      c.f->h->Seconds(7);
    }
    // Nothing paid so far means that no video was used or that it did not finish. Closing then has
    // to pay the single gift and log both a claim and a close.
    if (paid.got.empty()) {
      if (k.useVideo) EXPECT_FALSE(ui->btnClaim->activeSelf()) << "a failed video leaves only the close button";
      ui->ClickClose();
      EXPECT_EQ(c.f->analytics->Count("dailygift_day_btn_claim1"), 1u);
      EXPECT_EQ(c.f->analytics->Count("dailygift_day_btn_close1"), 1u);
      // The two waits add up to 2.1 seconds and fall on either side of the two-second delay: still
      // there at 1.9, gone after 0.2 more.
      c.f->h->Seconds(1.9);
      EXPECT_FALSE(node.expired());
      c.f->h->Seconds(0.2);
      EXPECT_TRUE(node.expired()) << "destroyed two seconds after a close";
    }
    ASSERT_EQ(paid.got.size(), 1u) << DesktopAdsBehaviourName(k.ads);
    EXPECT_EQ(paid.got[0].number, k.paid);
    EXPECT_EQ(paid.got[0].TypeReceiveItem, ItemType::COIN);
    EXPECT_TRUE(paid.got[0].AutoClose);
    EXPECT_TRUE(DailyGiftUI::ClaimedThisRun());
  }
}

TEST(DailyGift, ADayWithTwoGiftsPaysTheFirstAndItsCellShowsTheLast) {
  ::Tavoro::Test::AssetTree assets;
  // Builds one week of seven days by hand. Each day gives 100 of type 0, and days 1 and 7 also
  // give 3 of type 1 and 2 of type 2, so an ordinary cell and the seventh-day cell can be compared
  // on the same gifts.
  std::string week = "{\"weeksGift\": [{\"WeekID\": 1, \"dailyGifts\": [";
  for (int d = 1; d <= 7; ++d) {
    if (d > 1) week += ", ";
    week += "{\"dayID\": " + std::to_string(d) + ", \"gifts\": [{\"typeDailyGift\": 0, \"number\": 100}";
    if (d == 1 || d == 7) week += ", {\"typeDailyGift\": 1, \"number\": 3}, {\"typeDailyGift\": 2, \"number\": 2}";
    week += "]}";
  }
  week += "]}]}";
  assets.Write("DailyGiftData.json", week);
  Calendar c(assets.path());
  Paid paid;
  DailyGiftUI* ui = c.Open();
  ASSERT_NE(ui, nullptr);
  auto cells = c.Cells(ui);
  EXPECT_EQ(cells[0]->numberIcon->text, "+2") << "the last gift wins on an ordinary cell";
  auto* seventh = ui->specialDailyGiftInstance->GetComponent<SpecialDailyGiftInstance>();
  EXPECT_EQ(seventh->numberIcon->text, "+100");
  // The big cell has a separate label for each gift, so 100, 3 and 2 all stay visible, whereas the
  // ordinary cell has one label that ends up with the last amount.
  EXPECT_EQ(seventh->numberIconBomb->text, "+3");
  EXPECT_EQ(seventh->numberIconHint->text, "+2");
  ui->OnClickClaim(false);
  ASSERT_EQ(paid.got.size(), 1u);
  EXPECT_EQ(paid.got[0].TypeReceiveItem, ItemType::COIN);
  EXPECT_EQ(paid.got[0].number, 100);
  ui->OnClickClaim(false);
  EXPECT_EQ(paid.got.size(), 1u) << "one claim a day";
}

TEST(DailyGift, TheDueRuleFollowsDayAndYearAndAClockSetBackWaits) {
  struct Case {
    int lastDay, lastYear, y, m, d;
    bool due;
  };
  // Neither number is enough alone. Day 200 is later than day 69 in the same year, so the popup
  // waits; day 365 is later than day 1 too, but the year has changed, so the gift is due.
  const Case cases[] = {
      {0, 0, 2026, 3, 10, true},       // first launch
      {69, 2026, 2026, 3, 10, false},  // claimed today (10 March is day 69)
      {68, 2026, 2026, 3, 10, true},   // claimed yesterday
      {200, 2026, 2026, 3, 10, false}, // the clock was set back within the year of the claim
      {365, 2026, 2027, 1, 1, true},   // the last day of a year, then New Year's day
  };
  for (const auto& k : cases) {
    Calendar c;
    c.clock.SetDate(k.y, k.m, k.d);
    // The saved values have to be in place before Open, because the popup decides whether it is
    // due as it is created.
    GameData::Instance().Store().SetInt("LastDayRecieveGift", k.lastDay);
    GameData::Instance().Store().SetInt("LastYearRecieveGift", k.lastYear);
    DailyGiftUI* ui = c.Open();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->gameObject()->activeSelf(), k.due) << k.lastDay << "/" << k.lastYear;
    EXPECT_EQ(c.f->h->Logged("Wait New Day"), !k.due);
    if (!k.due) EXPECT_EQ(ui->dailyGiftInstanceParent->childCount(), 0) << "no cells when not due";
  }
}

TEST(DailyGift, ATableWithoutWeeksShowsNothingAndSaysSoOnce) {
  ::Tavoro::Test::AssetTree assets;
  assets.Write("DailyGiftData.json", "{\"weeksGift\": []}");
  Calendar c(assets.path());
  // Errors are counted from here, so that only those raised by opening the popup are held to
  // exactly one.
  const size_t before = c.f->h->Errors().size();
  DailyGiftUI* ui = c.Open();
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(ui->gameObject()->activeSelf());
  EXPECT_EQ(c.f->h->Errors().size() - before, 1u);
  Paid paid;
  ui->OnClickClaim(false);  // nothing to pay, nothing breaks
  ui->ClickX2();
  EXPECT_TRUE(paid.got.empty());
}

TEST(DailyGift, AnEmptyDayGivesTheLoadersHundredCoinsAndAShortWeekEndsWithItsLastDay) {
  ::Tavoro::Test::AssetTree assets;
  assets.Write("DailyGiftData.json",
               "{\"weeksGift\": [{\"WeekID\": 1, \"dailyGifts\": [{\"dayID\": 1, \"gifts\": []}, {\"dayID\": 2, \"gifts\": [{\"typeDailyGift\": 1, \"number\": 2}]}]},"
               " {\"WeekID\": 2, \"dailyGifts\": [{\"dayID\": 3, \"gifts\": [{\"typeDailyGift\": 0, \"number\": 40}]}]}]}");
  Calendar c(assets.path());
  Paid paid;
  DailyGiftUI* ui = nullptr;
  // Week 1 has only days 1 and 2, and week 2 only day 3. Day 1 has no gifts and falls back to 100,
  // day 2 pays 2, day 3 pays 40, and the fourth pass is back at day 1 because both weeks are used
  // up.
  const std::pair<int, int> expected[] = {{1, 100}, {2, 2}, {3, 40}, {1, 100}};
  for (const auto& [dayID, amount] : expected) {
    c.NextDay(ui);
    ui = c.Open();
    ASSERT_TRUE(ui->gameObject()->activeSelf()) << "day " << dayID;
    ASSERT_EQ(ui->currentDailyGift->dayID, dayID);
    ui->OnClickClaim(false);
    ASSERT_FALSE(paid.got.empty());
    // Payments pile up over the four days, so today's is the last one in the list.
    EXPECT_EQ(paid.got.back().number, amount);
  }
  EXPECT_TRUE(c.f->h->Logged("ends without a seventh day"));
}

}  // namespace
}  // namespace Tavoro
