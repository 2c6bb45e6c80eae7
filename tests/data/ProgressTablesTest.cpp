/*
 * Checks the JSON-loaded tables for rage points, medals, extra words, daily gifts, screen ratios
 * and tutorials, along with free-gift records and the remote setting provider. A typical test
 * parses a small inline table, drives it through its public calls, then compares both the
 * observable value and the record left in the key-value store. Tests that involve stored progress
 * create the harness first and place old records before parsing, since the tables pick their
 * progress up from that store. The last part feeds damaged resource files to the loaders and
 * damaged records to the progress readers, expecting a log line or a usable remainder instead of a
 * crash.
 */
#include <gtest/gtest.h>

#include "data/DailyGiftData.h"
#include "data/FreeGiftStore.h"
#include "data/GameData.h"
#include "data/RemoteSettingProvider.h"
#include "data/SaveLoadDataFromResource.h"
#include "data/Tutorial.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "messages/ShowPopupAnimMessage.h"
#include "tests/data/DataFixtures.h"

namespace Tavoro {
namespace {

using Tavoro::Test::DataHarness;

// Uses EXPECT_TRUE because the fatal ASSERT macros only compile in functions that return void.
std::shared_ptr<RagePointData> Rage(const std::string& text) {
  auto t = RagePointData::Parse(text);
  EXPECT_TRUE(t);
  return t;
}

TEST(RagePoints, FreshProgressIsStoredAndLogged) {
  DataHarness h;
  auto rage = Rage(R"({"ragePoints":[{"rage":100,"reward":500,"itemType":0}]})");
  EXPECT_EQ(rage->CurrentRagePointConfig().Value().currentRagePoint, 0);
  // The test never sets a value itself, so this record and the log line below come from loading
  // the table or first reading its progress.
  EXPECT_EQ(h.store().GetString("RagePoint"), R"({"currentRagePoint":0,"indexRagePoint":0})");
  EXPECT_TRUE(h.harness.Logged("RagePoint 0 - 0"));
}

TEST(RagePoints, PercentRageRollsOverOneStepPerCall) {
  DataHarness h;
  auto rage = Rage(R"({"ragePoints":[{"rage":100,"reward":500,"itemType":0},{"rage":110,"reward":500,"itemType":0},
                                     {"rage":120,"reward":700,"itemType":1}]})");
  auto& progress = rage->CurrentRagePointConfig();
  // The first field is the points collected and the second the index of the step in force, so this
  // is 95 points towards the first step's 100.
  progress.SetValue({95, 0});
  EXPECT_FLOAT_EQ(rage->PercentRage(), 0.95f);
  EXPECT_EQ(progress.Value().indexRagePoint, 0);

  progress.SetValue({105, 0});
  // The returned ratio is worked out before the rollover: 105 / 100 = 1.05. The same call then
  // takes off the 100, keeps the surplus of 5 and moves to index 1, so a caller that reads the
  // progress afterwards sees the new step, not the one the ratio belongs to.
  EXPECT_FLOAT_EQ(rage->PercentRage(), 1.05f);
  EXPECT_EQ(progress.Value().currentRagePoint, 5);
  EXPECT_EQ(progress.Value().indexRagePoint, 1);
  EXPECT_EQ(h.store().GetString("RagePoint"), R"({"currentRagePoint":5,"indexRagePoint":1})");
  EXPECT_TRUE(h.harness.Logged("RagePoint 5 - 1"));
  EXPECT_EQ(rage->currentRagePoint().rage, 110);

  // One call takes off one step only. From 300 points at index 0 the ratio is 300 / 100 = 3, and
  // 300 - 100 = 200 remains at index 1, even though 200 already exceeds that step's 110.
  progress.SetValue({300, 0});
  EXPECT_FLOAT_EQ(rage->PercentRage(), 3.0f);
  EXPECT_EQ(progress.Value().currentRagePoint, 200);
  EXPECT_EQ(progress.Value().indexRagePoint, 1);

  // Filling the last step wraps round to the first: 130 - 120 leaves 10 points at index 0.
  progress.SetValue({130, 2});
  rage->PercentRage();
  EXPECT_EQ(progress.Value().indexRagePoint, 0);
  EXPECT_EQ(progress.Value().currentRagePoint, 10);
}

TEST(RagePoints, EqualConfigurationIsNoChange) {
  DataHarness h;
  auto rage = Rage(R"({"ragePoints":[{"rage":100,"reward":500,"itemType":0}]})");
  // Set before subscribing, so that the value reported on subscribing already equals the one set
  // again below. Equality is by content, so the second SetValue notifies nobody.
  rage->CurrentRagePointConfig().SetValue({20, 0});
  int notified = 0;
  auto s = rage->CurrentRagePointConfig().Subscribe([&](const RagePointConfig&) { ++notified; });
  rage->CurrentRagePointConfig().SetValue({20, 0});
  EXPECT_EQ(notified, 1);  // only the first report on subscribing
  RagePointConfigComparer cmp;
  // The shift makes the order of the two fields matter. Where std::hash<int> returns its argument,
  // {3, 1} gives 3 ^ 4 = 7 while {1, 3} gives 1 ^ 12 = 13.
  EXPECT_EQ(cmp.GetHashCode({3, 1}), std::hash<int>{}(3) ^ (std::hash<int>{}(1) << 2));
}

TEST(RagePoints, StoredIndexBeyondTheTableStartsAtTheFirstStep) {
  DataHarness h;
  // Index 9 does not exist in the two-step table below. The points survive and are measured
  // against the first step, 50 / 100 = 0.5; against the second step's 110 the ratio would be about
  // 0.45.
  h.store().SetString("RagePoint", R"({"currentRagePoint":50,"indexRagePoint":9})");
  auto rage = Rage(R"({"ragePoints":[{"rage":100,"reward":500,"itemType":0},{"rage":110,"reward":500,"itemType":0}]})");
  EXPECT_FLOAT_EQ(rage->PercentRage(), 0.5f);
  EXPECT_EQ(rage->CurrentRagePointConfig().Value().currentRagePoint, 50);
}

TEST(Medals, PlusExpMedalGainsAtMostOneLevelAndStopsAtTheLastStep) {
  DataHarness h;
  auto medals = MedalData::Parse(R"({"medalConfigs":[{"level":1,"expMedal":20},{"level":2,"expMedal":20},{"level":3,"expMedal":20}]})");
  ASSERT_TRUE(medals);
  EXPECT_EQ(medals->CurrentMedal().Value(), (MedalJson{0, 1}));
  EXPECT_EQ(h.store().GetString("CurrentMedalExp"), R"({"expMedal":0,"level":1})");
  // MedalJson holds experience first, then level. Level 1 needs 20, so 25 leaves 5 at level 2.
  medals->PlusExpMedal(25);
  EXPECT_EQ(medals->CurrentMedal().Value(), (MedalJson{5, 2}));
  // Here experience only piles up: 5 + 100 = 105 is kept and stored with level 2, and no 20 is
  // taken off.
  medals->PlusExpMedal(100);
  EXPECT_EQ(medals->CurrentMedal().Value(), (MedalJson{105, 2}));
  EXPECT_EQ(h.store().GetString("CurrentMedalExp"), R"({"expMedal":105,"level":2})");
}

TEST(Medals, FillRuleGivesFiveStepsPerMetal) {
  // Works on plain objects without a harness, because filling the tables depends only on each
  // entry's position. Index 4 is the fifth star of bronze, index 5 opens silver and index 10 opens
  // gold, with levels counted from 1.
  MedalData m;
  m.medalConfigs.resize(11);
  m.SetMedalConfigData();
  EXPECT_EQ(m.medalConfigs[0].numberStar, 1);
  EXPECT_EQ(m.medalConfigs[4].numberStar, 5);
  EXPECT_EQ(m.medalConfigs[4].medalType, MedalType::BRONZE);
  EXPECT_EQ(m.medalConfigs[5].medalType, MedalType::SILVER);
  EXPECT_EQ(m.medalConfigs[10].medalType, MedalType::GOLD);
  EXPECT_EQ(m.medalConfigs[10].level, 11);
  RagePointData r;
  r.ragePointList().resize(3);
  // The third entry gets 120, in line with the 100, 110, 120 steps of the inline table above, but
  // its reward is 500, not that table's 700.
  r.SetRagePoint();
  EXPECT_EQ(r.ragePointList()[2].rage, 120);
  EXPECT_EQ(r.ragePointList()[2].reward, 500);
}

// Fixture with three tiers of 5, 10 and 15 words and a recorder for popup texts. The harness is
// declared first and so outlives the table, while the subscription is declared last and is
// destroyed before the list its handler appends to.
class ExtraWords : public ::testing::Test {
 protected:
  void SetUp() override {
    data = ExtraWordRewardData::Parse(R"({"extraWords":[{"numberGoldReward":25,"numberWord":5},
        {"numberGoldReward":50,"numberWord":10},{"numberGoldReward":75,"numberWord":15}]})");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the table
    // without checking it again.
    ASSERT_TRUE(data);
    sub = MessageBus::Default().Receive<ShowPopupAnimMessage>([this](const ShowPopupAnimMessage& m) { dialogs.push_back(m.content); });
  }
  DataHarness h;
  std::shared_ptr<ExtraWordRewardData> data;
  std::vector<std::string> dialogs;
  Subscription sub;
};

TEST_F(ExtraWords, FirstWordShowsTheDialogForFourSeconds) {
  data->AddNewExtra("at");
  EXPECT_EQ(dialogs, (std::vector<std::string>{"Find Extra Word. Help To Remove Letter Dont Use"}));
  EXPECT_EQ(data->ListExtraWordIsFound().Value().currentNumberExtra(), 1);
  // Only the first word opens the dialog; the second one raises the count but sends no message.
  data->AddNewExtra("ta");
  EXPECT_EQ(dialogs.size(), 1u);
  // Stops just short of four seconds, and the 0.2 seconds below carry the clock to 4.1. The second
  // message must therefore arrive between these two points.
  h.harness.Seconds(3.9);
  EXPECT_EQ(dialogs.size(), 1u);
  h.harness.Seconds(0.2);
  EXPECT_EQ(dialogs, (std::vector<std::string>{"Find Extra Word. Help To Remove Letter Dont Use", ""}));
  // The count is stored beside the word list instead of being derived from it, because a claim
  // lowers the count while the words stay known.
  EXPECT_EQ(h.store().GetString("ExtraWordHasFound"), R"({"extraWords":["at","ta"],"_currentNumberExtra":2,"currentIndex":0})");
  EXPECT_TRUE(h.harness.Logged("Find other extra word"));
}

TEST_F(ExtraWords, ClaimSpendsTheTierAndCarriesTheSurplus) {
  for (const char* w : {"a", "b", "c", "d", "e", "f", "g"}) data->AddNewExtra(w);
  EXPECT_TRUE(data->Contains("d"));
  // Lookup is case-sensitive, so words must be passed in the same case in which they were added.
  EXPECT_FALSE(data->Contains("D"));
  EXPECT_EQ(data->ListExtraWordIsFound().Value().currentNumberExtra(), 7);
  EXPECT_EQ(data->CurrentExtraWordToGetCoin(), 5);
  EXPECT_EQ(data->CurrentCoinToGet(), 25);
  // Claiming takes the tier's 5 words off the 7 found, leaving 2, and moves on to the tier of 10
  // words and 50 coins. The word list keeps its 7 entries, so a word found before a claim is still
  // recognised after it.
  data->ClickClaim();
  EXPECT_EQ(data->ListExtraWordIsFound().Value().currentNumberExtra(), 2);
  EXPECT_EQ(data->CurrentExtraWordToGetCoin(), 10);
  EXPECT_EQ(data->CurrentCoinToGet(), 50);
  EXPECT_EQ(data->ListExtraWordIsFound().Value().extraWords->size(), 7u);
  // Past the last tier the last tier stays in force.
  data->ClickClaim();
  // No words are added between these claims, yet the tier in force goes from 10 to 15 and then
  // stays there. The index is held at the last entry instead of running past the table.
  data->ClickClaim();
  data->ClickClaim();
  EXPECT_EQ(data->CurrentExtraWordToGetCoin(), 15);
}

TEST_F(ExtraWords, StoredNegativeCountReadsZeroAndTheNextWordMakesOne) {
  // The fixture has already parsed its own table, so the record is replaced here and a second
  // table is parsed to pick it up.
  h.store().SetString("ExtraWordHasFound", R"({"extraWords":["x"],"_currentNumberExtra":-4,"currentIndex":1})");
  auto fresh = ExtraWordRewardData::Parse(R"({"extraWords":[{"numberGoldReward":25,"numberWord":5},{"numberGoldReward":50,"numberWord":10}]})");
  EXPECT_EQ(fresh->ListExtraWordIsFound().Value().currentNumberExtra(), 0);
  // The negative count is treated as 0 before adding, so the result is 1 and not -4 + 1 = -3. No
  // dialog appears, because the stored list already holds a word.
  fresh->AddNewExtra("y");
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(fresh->ListExtraWordIsFound().Value().currentNumberExtra(), 1);
  // The stored currentIndex of 1 is honoured, which selects the second tier.
  EXPECT_EQ(fresh->CurrentExtraWordToGetCoin(), 10);
}

TEST(ExtraWordFill, TierKNeedsFiveKWordsAndPaysTwentyFiveK) {
  ExtraWordRewardData d;
  d.extraWords.resize(3);
  // Tiers are counted from 1 while the vector counts from 0, so index 2 is tier 3: 5 * 3 = 15
  // words for 25 * 3 = 75 coins.
  d.SetExtraWordData();
  EXPECT_EQ(d.extraWords[2].numberWord, 15);
  EXPECT_EQ(d.extraWords[2].numberGoldReward, 75);
}

// Builds a calendar with week ids from 1, the number that ends up in store keys such as
// completeThisWeek1. Day ids are assigned once all weeks exist and run on across them, so the
// second week starts at day 8.
std::shared_ptr<DailyGiftData> Calendar(int weeks) {
  auto d = std::make_shared<DailyGiftData>();
  for (int i = 0; i < weeks; ++i) {
    d->CreateNewWeekData();
    d->weeksGift.back().WeekID = i + 1;
  }
  d->SetIdForDailyGiftData();
  return d;
}

TEST(DailyGifts, DaysAreKeyedAndLabelledAndTheSeventhCompletesTheWeek) {
  DataHarness h;
  auto cal = Calendar(2);
  // References and pointers into weeksGift stay valid here only because no week is added after
  // Calendar returns; growing the vector could move its elements.
  DailyGift& day8 = cal->weeksGift[1].dailyGifts[0];
  EXPECT_EQ(day8.dayID, 8);
  EXPECT_EQ(day8.Label(), 1);
  day8.HasRecieve();
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(h.store().GetInt("DayGift8", -1), 0);
  for (int d = 0; d < 7; ++d) {
    Week* week = cal->WeekOnShow();
    // The first week must stay on show until its seventh day is claimed. A fatal check is used
    // because the pointer is dereferenced next.
    ASSERT_EQ(week, &cal->weeksGift[0]);
    DailyGift* today = DailyGiftData::TodayGift(*week);
    ASSERT_NE(today, nullptr);
    // Labels are the day id modulo 7, so days 1 to 6 read 1 to 6 and the seventh reads 0.
    EXPECT_EQ(today->Label(), (d + 1) % 7);
    // This is true before the claim is made, so it must not be read as meaning that the day's gift
    // was already taken.
    EXPECT_TRUE(today->CurrentDayRecieved().Value());
    // All seven claims run without moving the clock. TodayGift and Claim thus step through the
    // days in order by themselves, and the once-a-day limit is the separate rule tested in
    // IsGiftDue.
    DailyGiftData::Claim(*today, *week);
  }
  EXPECT_EQ(h.store().GetInt("completeThisWeek1"), 1);
  EXPECT_EQ(cal->WeekOnShow(), &cal->weeksGift[1]);
  DailyGift& day14 = cal->weeksGift[1].dailyGifts[6];
  EXPECT_TRUE(day14.IsSeventhDay());
  // Days 8 to 13 were never claimed. Claiming the seventh day alone completes the week; the other
  // six are not counted.
  DailyGiftData::Claim(day14, cal->weeksGift[1]);
  EXPECT_TRUE(cal->weeksGift[1].CompleteThisWeek().Value());
}

TEST(DailyGifts, AfterTheLastWeekTheCalendarStartsOver) {
  DataHarness h;
  auto cal = Calendar(2);
  // A non-zero last claim date is stored so that its reset to 0 can be seen below.
  h.store().SetInt("LastDayRecieveGift", 200);
  h.store().SetInt("LastYearRecieveGift", 2025);
  for (auto& w : cal->weeksGift) {
    for (auto& d : w.dailyGifts) d.HasRecieve().SetValue(true);
    w.CompleteThisWeek().SetValue(true);
  }
  // WeekOnShow is more than a query: when every week is complete it clears the received and
  // complete flags as well as the last claim date, then returns the first week.
  Week* week = cal->WeekOnShow();
  ASSERT_EQ(week, &cal->weeksGift[0]);
  EXPECT_EQ(h.store().GetInt("DayGift14", -1), 0);
  EXPECT_EQ(h.store().GetInt("completeThisWeek2", -1), 0);
  EXPECT_EQ(h.store().GetInt("LastDayRecieveGift", -1), 0);
  EXPECT_EQ(h.store().GetInt("LastYearRecieveGift", -1), 0);
  EXPECT_EQ(DailyGiftData::TodayGift(*week)->dayID, 1);
}

// The arguments are the received flag, the day of year and year of the last claim, then today's
// day and year. A last claim of 0 / 0 stands for no claim yet, and a later year wins over a
// smaller day number, as in day 365 of 2025 followed by day 1 of 2026.
TEST(DailyGifts, DueRuleFollowsDayAndYear) {
  EXPECT_TRUE(DailyGiftData::IsGiftDue(false, 0, 0, 5, 2025));
  EXPECT_FALSE(DailyGiftData::IsGiftDue(false, 5, 2025, 5, 2025));
  EXPECT_FALSE(DailyGiftData::IsGiftDue(false, 9, 2025, 5, 2025));  // clock set back
  EXPECT_TRUE(DailyGiftData::IsGiftDue(false, 365, 2025, 1, 2026));
  EXPECT_FALSE(DailyGiftData::IsGiftDue(true, 0, 0, 5, 2025));
}

TEST(FreeGifts, OfferIsOncePerCalendarDay) {
  DataHarness h;
  // The last day of a non-leap year is day 365. The next date used is day 1, a smaller number, so
  // the offer returns only if the year is compared too.
  LocalClock::Default().SetDate(2025, 12, 31);
  EXPECT_TRUE(FreeGiftStore::IsAvailable(FreeGiftStore::kSpinFreeGift));
  FreeGiftStore::MarkUsed(FreeGiftStore::kSpinFreeGift);
  EXPECT_EQ(h.store().GetString("SpinFreeGift"), R"({"CurrentDayRecieve":365,"CurrentYearRecieve":2025})");
  EXPECT_FALSE(FreeGiftStore::IsAvailable(FreeGiftStore::kSpinFreeGift));
  // Each offer keeps its own record, so using one does not consume the other.
  EXPECT_TRUE(FreeGiftStore::IsAvailable(FreeGiftStore::kAdsFreeGift));
  LocalClock::Default().SetDate(2026, 1, 1);
  EXPECT_TRUE(FreeGiftStore::IsAvailable(FreeGiftStore::kSpinFreeGift));
  // The clock is shared by the whole process; leaving the fixed date in place would carry it into
  // later tests.
  LocalClock::Default().UseRealDate();
}

TEST(ScreenRatios, FirstShapeWithinATenthWinsElseUnitScale) {
  auto t = RatioScreenData::Parse(R"({"ratioScreen":[{"ratio":{"x":9,"y":16},"scale":{"x":0.9,"y":0.8}},
      {"ratio":{"x":3,"y":4},"scale":{"x":1.2,"y":1.2}},{"ratio":{"x":0,"y":4}}]})");
  ASSERT_TRUE(t);
  // The third shape has a zero width and is dropped while parsing, so no lookup ever uses it.
  EXPECT_EQ(t->ratioScreen.size(), 2u);
  // 1080 / 1920 = 0.5625 equals 9 / 16 exactly. The scale's z is absent from the table and comes
  // out as 1.
  const Vec3 tall = t->ScaleFor(1080, 1920);
  EXPECT_FLOAT_EQ(tall.x, 0.9f);
  EXPECT_FLOAT_EQ(tall.y, 0.8f);
  EXPECT_FLOAT_EQ(tall.z, 1.0f);
  // 1080 / 2340 is about 0.4615, which is 0.101 away from 9 / 16 and so just outside the tolerance
  // of a tenth; the unit scale applies.
  const Vec3 taller = t->ScaleFor(1080, 2340);
  EXPECT_FLOAT_EQ(taller.x, 1.0f);
  EXPECT_FLOAT_EQ(taller.y, 1.0f);
  EXPECT_FLOAT_EQ(t->ScaleFor(0, 100).x, 1.0f);
}

TEST(Tutorials, CheckLetterConditionAndRunningFlags) {
  TutorialPlay p;
  p.key = "cat";
  // Positions count from 1 so that 0 can mean no match. A repeated letter gives its first
  // position, as with the "o" of "book".
  EXPECT_EQ(p.CheckLetter("c"), 1);
  EXPECT_EQ(p.CheckLetter("t"), 3);
  EXPECT_EQ(p.CheckLetter("x"), 0);
  EXPECT_EQ(p.CheckLetter(""), 0);
  p.key = "book";
  EXPECT_EQ(p.CheckLetter("o"), 2);

  int evaluated = 0;
  p.Complete = true;
  // The condition runs even when the tutorial is complete, and only its result is overruled.
  // Callers therefore cannot count on its side effects being skipped.
  EXPECT_FALSE(p.ConditionTutorial([&] { return ++evaluated > 0; }));
  EXPECT_EQ(evaluated, 1);
  p.Complete = false;
  EXPECT_TRUE(p.ConditionTutorial([&] { return ++evaluated > 0; }));

  Tutorial t;
  t.Init();
  t.tutorialUseBomb.SetBeginTut();
  EXPECT_TRUE(t.isPlayingTut());
  // Ending a tutorial clears only its running flag; Complete is a separate field and stays false.
  t.tutorialUseBomb.SetDoneTut();
  EXPECT_FALSE(t.isPlayingTut());
  EXPECT_FALSE(t.tutorialUseBomb.Complete);
  // The running flag is never stored.
  t.tutorialPlay.SetBeginTut();
  Tutorial back = Tutorial::FromJson(t.ToJson());
  EXPECT_FALSE(back.isPlayingTut());
}

TEST(RemoteSettings, SecondProviderDestroysItselfAndTheFirstKeepsItsValues) {
  Tavoro::Test::Harness h;
  auto service = std::make_shared<LocalRemoteSettings>();
  // Values are in place before the provider is attached, which makes it ready at once. Keys the
  // service lacks, such as EnemySpeedFactor, give 1.
  service->SetValues({{"SpawnRateFactor", 2.5f}}, false);
  RemoteSettingProvider::UseService(service);
  auto first = GameObject::Create("Remote1");
  auto* p1 = first->AddComponent<RemoteSettingProvider>();
  h.world().Attach(first, nullptr);
  EXPECT_EQ(RemoteSettingProvider::Instance(), p1);
  EXPECT_TRUE(p1->Ready());
  EXPECT_FLOAT_EQ(p1->SpawnRateFactor(), 2.5f);
  EXPECT_FLOAT_EQ(p1->EnemySpeedFactor(), 1.0f);

  // Changes the service to 9 without the first provider taking it over, so the 2.5 checked below
  // also shows that the second provider did not overwrite the shared instance.
  service->SetValues({{"SpawnRateFactor", 9.0f}}, false);
  auto second = GameObject::Create("Remote2");
  second->AddComponent<RemoteSettingProvider>();
  GameObject* raw = h.world().Attach(second, nullptr);
  h.Frames(1);
  EXPECT_TRUE(raw == nullptr || raw->IsDestroyed() || h.world().FindObject("Remote2") == nullptr);
  EXPECT_EQ(RemoteSettingProvider::Instance(), p1);
  EXPECT_FLOAT_EQ(p1->SpawnRateFactor(), 2.5f);
  GameObject::Destroy(p1->gameObject());
  h.Frames(1);
  EXPECT_EQ(RemoteSettingProvider::Instance(), nullptr);
  // The service is held statically, so it is cleared to keep it from leaking into later tests.
  RemoteSettingProvider::UseService(nullptr);
}

TEST(RemoteSettings, WithoutValuesTheProviderWaitsForTheFetch) {
  Tavoro::Test::Harness h;
  auto service = std::make_shared<LocalRemoteSettings>();
  RemoteSettingProvider::UseService(service);
  auto node = GameObject::Create("Remote");
  auto* p = node->AddComponent<RemoteSettingProvider>();
  // Set before attaching, so that it is the fallback in force while the service has no values yet.
  p->DefaultEnemyStrengthFactor = 3;
  h.world().Attach(node, nullptr);
  EXPECT_FALSE(p->Ready());
  EXPECT_FLOAT_EQ(p->EnemyStrengthFactor(), 3.0f);
  service->SetValues({{"EnemyStrengthFactor", 0.5f}});
  EXPECT_FLOAT_EQ(p->EnemyStrengthFactor(), 0.5f);
  GameObject::Destroy(node.get());
  h.Frames(1);
  RemoteSettingProvider::UseService(nullptr);
}

// Every table loader, fed broken resources: a log line and none or a usable partial table.
struct BrokenTable {
  const char* name;
  const char* resource;
  // The marker "<missing>" means that no file is written at all, which differs from an empty file.
  std::string text;
  // Whether the loader should return a table. Valid JSON with bad contents often still loads, just
  // with defaults or fewer entries.
  bool loads;
};

class BrokenTables : public ::testing::TestWithParam<BrokenTable> {};

// Loads the resource named by the case and, where a table comes back, also uses most of them. Zero
// steps, empty lists and overflowing numbers tend to do harm only when progress is calculated, not
// while parsing.
TEST_P(BrokenTables, AreLoggedAndNeverCrash) {
  const auto& c = GetParam();
  DataHarness h;
  // The file has to be in the harness folder before any loader runs.
  if (c.text != "<missing>") Tavoro::Test::WriteFile(h.dir() / (std::string(c.resource) + ".json"), c.text);
  const std::string r = c.resource;
  bool loaded = false;
  if (r == "MedalData") {
    auto t = SaveLoadDataFromResource::MedalData();
    loaded = t != nullptr;
    if (t) t->PlusExpMedal(30);
  } else if (r == "RagePointData") {
    auto t = SaveLoadDataFromResource::RagePointData();
    loaded = t != nullptr;
    if (t) {
      // With a step of 0 the ratio has a zero divisor, and this call must get through it.
      t->CurrentRagePointConfig().SetValue({250, 0});
      t->PercentRage();
    }
  } else if (r == "ExtraWordRewardData") {
    auto t = SaveLoadDataFromResource::LoadExtraWordRewardCoin();
    loaded = t != nullptr;
    if (t) {
      t->AddNewExtra("w");
      // Holds for an empty tier list and for an overflowing word count as well, so the claim below
      // always has a positive threshold.
      EXPECT_GT(t->CurrentExtraWordToGetCoin(), 0);
      t->ClickClaim();
    }
  } else if (r == "DailyGiftData") {
    auto t = SaveLoadDataFromResource::LoadDailyGiftData();
    loaded = t != nullptr;
    // A calendar without weeks, or a week without a usable day, is handled through null results,
    // so both are checked before claiming.
    if (t)
      if (Week* w = t->WeekOnShow())
        if (DailyGift* d = DailyGiftData::TodayGift(*w)) DailyGiftData::Claim(*d, *w);
  } else if (r == "SpinRewardData") {
    loaded = SaveLoadDataFromResource::LoadSpinRewardData() != nullptr;
  } else if (r == "RatioScreenData") {
    auto t = SaveLoadDataFromResource::LoadScreenData();
    loaded = t != nullptr;
    if (t) t->ScaleFor(1080, 1920);
  } else if (r == "AdmobData") {
    auto t = SaveLoadDataFromResource::LoadAdmodData();
    loaded = t != nullptr;
    // An id of the wrong type must not blank the others; the rewarded video id is still filled in.
    if (t) EXPECT_FALSE(t->rewardedVideoIdAndroid.empty());
  } else if (r == "ChapterDataJson") {
    auto t = GameData::Instance().ChapterData();
    loaded = t != nullptr;
    if (t) GameData::Instance().CurrentLevelPlay().SetValue(5);
  }
  EXPECT_EQ(loaded, c.loads);
  // Required of the cases that load too: a repaired or partial table has to leave a trace in the
  // log.
  EXPECT_FALSE(Log::Captured().empty());
}

// Has more digits than a 64-bit integer can hold, which tests the overflow path of the number
// reader.
const std::string kHuge = "99999999999999999999999";

// Case names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenTables,
    ::testing::Values(
        BrokenTable{"medal_missing", "MedalData", "<missing>", false}, BrokenTable{"medal_empty", "MedalData", "", false},
        BrokenTable{"medal_truncated", "MedalData", R"({"medalConfigs":[{"level":1,)", false},
        BrokenTable{"medal_wrong_types", "MedalData", R"({"medalConfigs":[{"level":"one","expMedal":[]},"x",{"medalType":9}]})", true},
        BrokenTable{"medal_huge", "MedalData", R"({"medalConfigs":[{"expMedal":)" + kHuge + "},{\"expMedal\":-5}]}", true},
        BrokenTable{"rage_not_json", "RagePointData", "rage!", false},
        BrokenTable{"rage_zero_step", "RagePointData", R"({"ragePoints":[{"rage":0,"reward":5}]})", true},
        BrokenTable{"rage_wrong_list", "RagePointData", R"({"ragePoints":{"rage":100}})", true},
        BrokenTable{"extra_empty_table", "ExtraWordRewardData", R"({"extraWords":[]})", true},
        BrokenTable{"extra_huge", "ExtraWordRewardData", R"({"extraWords":[{"numberWord":)" + kHuge + ",\"numberGoldReward\":1}]}", true},
        BrokenTable{"daily_no_weeks", "DailyGiftData", R"({"weeksGift":[]})", true},
        BrokenTable{"daily_bad_days", "DailyGiftData", R"({"weeksGift":[{"WeekID":1,"dailyGifts":[{"dayID":1,"gifts":[]},7]}]})", true},
        BrokenTable{"spin_wrong_sum", "SpinRewardData", R"({"spinReward":[{"percent":500,"amount":1}]})", true},
        BrokenTable{"ratio_top_level_array", "RatioScreenData", "[]", false},
        BrokenTable{"admob_wrong_types", "AdmobData", R"({"AppAdmobId":5})", true},
        BrokenTable{"chapter_missing", "ChapterDataJson", "<missing>", false},
        BrokenTable{"chapter_not_json", "ChapterDataJson", "<chapters/>", false},
        BrokenTable{"chapter_no_record", "ChapterDataJson", R"({"chapterData":3})", false},
        BrokenTable{"chapter_level_outside", "ChapterDataJson", Tavoro::Test::ChapterTable({{{1, 3}}}), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Stored progress records of older or broken shapes: progress that can be read is kept.
TEST(StoredProgress, OlderAndBrokenRecordsKeepWhatTheyCan) {
  DataHarness h;
  h.store().SetString("CurrentMedalExp", R"({"level":4})");
  h.store().SetString("RagePoint", R"({"currentRagePoint":70})");
  h.store().SetString("ExtraWordHasFound", R"({"extraWords":["a",5,"b"]})");
  h.store().SetString("AdsFreeGift", "{{{");
  auto medals = MedalData::Parse(R"({"medalConfigs":[{"expMedal":20},{"expMedal":20}]})");
  // The missing experience reads as 0, and level 4 is kept although this table has only two
  // entries, so a shorter table does not cost the player levels.
  EXPECT_EQ(medals->CurrentMedal().Value(), (MedalJson{0, 4}));
  medals->PlusExpMedal(10);
  EXPECT_EQ(medals->CurrentMedal().Value(), (MedalJson{10, 4}));
  auto rage = Rage(R"({"ragePoints":[{"rage":100,"reward":500,"itemType":0}]})");
  EXPECT_EQ(rage->CurrentRagePointConfig().Value().currentRagePoint, 70);
  auto extra = ExtraWordRewardData::Parse(R"({"extraWords":[{"numberGoldReward":25,"numberWord":5}]})");
  // The number in the middle of the list is dropped and the words around it are kept in order.
  EXPECT_EQ(*extra->ListExtraWordIsFound().Value().extraWords, (std::vector<std::string>{"a", "b"}));
  // A record that cannot be parsed counts as no earlier use, so the offer is open.
  EXPECT_TRUE(FreeGiftStore::IsAvailable(FreeGiftStore::kAdsFreeGift));
}

}  // namespace
}  // namespace Tavoro
