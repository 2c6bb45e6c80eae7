/*
 * Keeps the player's progress and settings in memory in front of a preference store, together with
 * the content tables. Values are read on first access, and subscriptions write later changes back.
 * Level progress feeds the Complete flags of the chapter table and the pointer to the current
 * chapter. Tables arrive through background loads or, if asked for sooner, are loaded on the spot.
 * Background callbacks are tied to the alive token, so late results do not touch a profile that
 * Use has dropped.
 */
#include "data/GameData.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "data/ProfileStore.h"
#include "data/RemoteSettingProvider.h"
#include "data/SaveLoadDataFromResource.h"
#include "data/StoredRecord.h"
#include "engine/scene/World.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "services/analytics/Analytics.h"

namespace Tavoro {

namespace {
// Store and clock sit beside the instance, so dropping it keeps what the next Instance call builds
// from. The clock is not owned and must outlive its users.
struct Installed {
  std::unique_ptr<GameData> instance;
  std::shared_ptr<IPreferenceStore> store;
  LocalClock* clock = nullptr;
};

Installed& Slot() {
  static Installed slot;
  return slot;
}
// Chapter and mini story flags follow the highest level both ways; level flags are only ever set.
void MarkProgress(ChapterData& table, int highest) {
  for (auto& c : table.chapters) {
    // For a last level of 10, highest 9 gives false and 10 gives true; a lower highest later
    // clears the flag again.
    c.Complete = highest >= c.maxLevel();
    for (auto& m : c.miniStories) {
      m.Complete = highest >= m.maxLevel();
      for (auto& l : m.levelDataText)
        if (l.level <= highest) l.Complete = true;
    }
  }
}
}  // namespace

std::shared_ptr<IPreferenceStore> ProfileStore() { return GameData::Instance().SharedStore(); }
LocalClock& ProfileClock() { return GameData::Instance().Clock(); }

GameData& GameData::Instance() {
  auto& slot = Slot();
  if (!slot.instance) {
    spdlog::info("instance create");
    if (!slot.store) {
      spdlog::warn("GameData: no data folder was set; progress is kept in memory only");
      slot.store = std::make_shared<MemoryPreferenceStore>();
    }
    // Plain new, since the private constructor is out of reach of make_unique. The slot is filled
    // before LoadAsync runs, so code it reaches that calls Instance finds this object instead of
    // making a second one.
    slot.instance.reset(new GameData(slot.store, slot.clock ? slot.clock : &LocalClock::Default()));
    slot.instance->LoadAsync();
  }
  return *slot.instance;
}

bool GameData::HasInstance() { return Slot().instance != nullptr; }

void GameData::Use(std::shared_ptr<IPreferenceStore> store, LocalClock* clock) {
  auto& slot = Slot();
  // Destroys the reactive values with the instance, so references obtained from the old profile
  // must not be used afterwards.
  slot.instance.reset();
  slot.store = store ? std::move(store) : std::make_shared<MemoryPreferenceStore>();
  slot.clock = clock;
}

void GameData::ResetForTests(std::unique_ptr<IPreferenceStore> store, LocalClock* clock) {
  Use(std::shared_ptr<IPreferenceStore>(std::move(store)), clock);
}

GameData::GameData(std::shared_ptr<IPreferenceStore> s, LocalClock* c) : store(std::move(s)), clock(c) {}

GameData::~GameData() = default;

ReactiveValue<int>& GameData::IntValue(std::unique_ptr<ReactiveValue<int>>& holder, const char* key, int fallback, int lowest) {
  if (!holder) {
    int stored = store->GetInt(key, fallback);
    if (stored < lowest || stored > kMaxCount) {
      const int clamped = std::clamp(stored, lowest, kMaxCount);
      // The write-back below stores the clamped value under this key alone.
      spdlog::warn("Stored {} of {} is out of range; it is {} now", key, stored, clamped);
      stored = clamped;
    }
    holder = std::make_unique<ReactiveValue<int>>(stored);
    // The handler keeps the bare key pointer, so key must outlive it, as the static key constants
    // do.
    writeThrough.Add(holder->Subscribe([s = store, key](int v) { s->SetInt(key, v); }));
  }
  return *holder;
}

ReactiveValue<bool>& GameData::SwitchValue(std::unique_ptr<ReactiveValue<bool>>& holder, const char* key) {
  if (!holder) {
    // A missing key counts as on; of the stored numbers 1 alone means on, so 0 and 2 both read as
    // off.
    holder = std::make_unique<ReactiveValue<bool>>(store->GetInt(key, 1) == 1);
    writeThrough.Add(holder->Subscribe([s = store, key](bool on) { s->SetInt(key, on ? 1 : 0); }));
  }
  return *holder;
}

ReactiveValue<int>& GameData::Coin() { return IntValue(coin, kCoin, 100, 0); }
ReactiveValue<int>& GameData::Bomb() { return IntValue(bomb, kBomb, 6, 0); }
ReactiveValue<bool>& GameData::Sound() { return SwitchValue(sound, kSound); }
ReactiveValue<bool>& GameData::Music() { return SwitchValue(music, kMusic); }
ReactiveValue<bool>& GameData::Vibrate() { return SwitchValue(vibrate, kVibrate); }

ReactiveValue<CurrentDayPlaygame>& GameData::CurrentDay() {
  if (!currentDay) {
    CurrentDayPlaygame initial;
    if (auto stored = ReadStoredRecord(*store, kCurrentDay)) initial = CurrentDayPlaygame::FromJson(*stored);
    currentDay = std::make_unique<ReactiveValue<CurrentDayPlaygame>>(initial);
    writeThrough.Add(currentDay->Subscribe([s = store](const CurrentDayPlaygame& d) { WriteStoredRecord(*s, kCurrentDay, d.ToJson()); }));
  }
  return *currentDay;
}

// Does not use IntValue, because a change here must also move the highest level, the chapter flags
// and the current chapter.
ReactiveValue<int>& GameData::CurrentLevelPlay() {
  if (!currentLevelPlay) {
    int stored = store->GetInt(kCurrentLevelPlay, 1);
    if (stored < 1 || stored > kMaxCount) {
      const int clamped = std::clamp(stored, 1, kMaxCount);
      spdlog::warn("Stored {} of {} is out of range; it is {} now", kCurrentLevelPlay, stored, clamped);
      stored = clamped;
      store->SetInt(kCurrentLevelPlay, stored);
    }
    currentLevelPlay = std::make_unique<ReactiveValue<int>>(stored);
    writeThrough.Add(currentLevelPlay->Subscribe([this](int level) { OnCurrentLevelPlay(level); }));
  }
  return *currentLevelPlay;
}

// With highest 12, going to level 5 leaves 12 in place and just moves the current chapter; going
// to 13 raises it and refreshes the flags first.
void GameData::OnCurrentLevelPlay(int level) {
  store->SetInt(kCurrentLevelPlay, level);
  if (HighestLevelPass() < level) {
    SetHighestLevelPass(level);
    SetDefaultValueChapterData(level);
  }
  if (!chapterData) {
    spdlog::warn("YOU DONT LOAD COMPLETE CHAPTER DATA");
    return;
  }
  currentChapter = chapterData->ChapterOfProgress(level);
}

int GameData::HighestLevelPass() {
  // -1 marks a value not read yet; stored levels are clamped to 1 or more, so the two cannot be
  // confused.
  if (highestLevelPass < 0) {
    // Written back at once like every other profile value, so the key exists from the first read.
    const int stored = store->GetInt(kHighestLevelPass, 1);
    const int clamped = std::clamp(stored, 1, kMaxCount);
    if (clamped != stored) spdlog::warn("Stored {} of {} is out of range; it is {} now", kHighestLevelPass, stored, clamped);
    SetHighestLevelPass(clamped);
  }
  return highestLevelPass;
}

// Winning level 5 with highest 5 stores 6; a repeat finds 6 above 5 and does nothing. When play
// later moves to level 6, OnCurrentLevelPlay sees 6 already recorded and leaves it.
void GameData::MarkLevelWon(int level) {
  if (HighestLevelPass() > level) return;
  SetHighestLevelPass(level + 1);
  SetDefaultValueChapterData(level + 1);
}

void GameData::SetHighestLevelPass(int value) {
  highestLevelPass = value;
  store->SetInt(kHighestLevelPass, value);
}

Tutorial& GameData::Tutorials() {
  if (!tutorials) {
    tutorials = std::make_unique<Tutorial>();
    if (auto stored = ReadStoredRecord(*store, Tutorial::kPrefKey))
      *tutorials = Tutorial::FromJson(*stored);
    else
      tutorials->Init();
    // Started after the record is filled, since the watchers take their first flag values from it
    // and keep a plain pointer to it. The record object is not replaced later, so the pointer
    // holds for the life of the instance.
    StartTutorialWatchers();
  }
  return *tutorials;
}

void GameData::StartTutorialWatchers() {
  using Flag = bool (*)(const Tutorial&);
  const Flag flags[] = {
      [](const Tutorial& t) { return t.tutorialPlay.Complete; },
      [](const Tutorial& t) { return t.tutorialUseBomb.Complete; },
      [](const Tutorial& t) { return t.tutorialUseSpin.Complete; },
      [](const Tutorial& t) { return t.tutorialUseHint.Complete; },
  };
  // Callers change the fields directly, which raises no event, so a per-frame check compares each
  // flag with its last seen value. A change in one flag saves the whole record.
  for (Flag flag : flags) {
    auto save = [s = store, t = tutorials.get()] { WriteStoredRecord(*s, Tutorial::kPrefKey, t->ToJson()); };
    bool last = flag(*tutorials);
    save();
    if (!World::HasCurrent()) {
      spdlog::warn("Tutorial progress is not watched: no game world is running");
      continue;
    }
    World::Current().scheduler().EveryFrame(alive, [flag, save, last, t = tutorials.get()]() mutable {
      const bool now = flag(*t);
      if (now != last) {
        last = now;
        save();
      }
      return true;
    });
  }
}

void GameData::SetDefaultValueChapterData(int highest) {
  // Returning early loses nothing: the flags are derived again from the highest level when a table
  // arrives.
  if (!chapterData) return;
  spdlog::info("check for player to update");
  MarkProgress(*chapterData, highest);
}

void GameData::AcceptChapterTable(std::shared_ptr<Tavoro::ChapterData> table) {
  // currentChapter points into the old table, so it is cleared before that table may be freed;
  // being handed the same table again leaves it valid.
  if (table != chapterData) currentChapter = nullptr;
  chapterData = std::move(table);
}

std::shared_ptr<Tavoro::ChapterData> GameData::ChapterData() {
  if (!chapterData) {
    spdlog::info("LOAD ChapterData");
    auto loaded = SaveLoadDataFromResource::LoadChapterData();
    if (!loaded || !loaded->chapterData) {
      spdlog::error("Dont Have Game Data. Please check game data again");
      return nullptr;
    }
    AcceptChapterTable(loaded->chapterData);
    SetDefaultValueChapterData(HighestLevelPass());
    if (currentLevelPlay) currentChapter = chapterData->ChapterOfProgress(currentLevelPlay->Value());
  }
  return chapterData;
}

// Callers share ownership, so a table they hold survives when the background load puts another in
// its place.
std::shared_ptr<Tavoro::MedalData> GameData::MedalData() {
  if (!medalData) medalData = SaveLoadDataFromResource::MedalData();
  return medalData;
}

std::shared_ptr<Tavoro::RagePointData> GameData::RagePoint() {
  if (!ragePoint) ragePoint = SaveLoadDataFromResource::RagePointData();
  return ragePoint;
}

std::shared_ptr<ExtraWordRewardData> GameData::ExtraWordData() {
  if (!extraWordData) extraWordData = SaveLoadDataFromResource::LoadExtraWordRewardCoin();
  return extraWordData;
}

std::shared_ptr<Tavoro::SpinRewardData> GameData::SpinRewardData() {
  if (!spinRewardData) spinRewardData = SaveLoadDataFromResource::LoadSpinRewardData();
  return spinRewardData;
}

std::shared_ptr<RatioScreenData> GameData::ScreenData() {
  if (!screenData) screenData = SaveLoadDataFromResource::LoadScreenData();
  return screenData;
}

template <class T>
void GameData::LoadTableAsync(const char* path, std::function<void(std::shared_ptr<T>)> then) {
  // A shared copy would keep the token alive past the instance, and the expiry test would then let
  // the callback use a dead this.
  std::weak_ptr<const int> self = alive;
  ++pendingWork;
  SaveLoadDataFromResource::LoadDataSourceAsync<T>(path, [this, self, then = std::move(then)](std::shared_ptr<T> result) {
    if (self.expired()) return;
    --pendingWork;
    then(std::move(result));
  });
}

void GameData::LoadAsync() {
  if (!World::HasCurrent()) {
    spdlog::warn("GameData: no game world is running; tables load when first read");
    return;
  }
  LoadTableAsync<Tavoro::MedalData>(SaveLoadDataFromResource::kMedalData, [this](std::shared_ptr<Tavoro::MedalData> r) { medalData = r; });
  LoadTableAsync<Tavoro::RagePointData>(SaveLoadDataFromResource::kRagePointData,
                                        [this](std::shared_ptr<Tavoro::RagePointData> r) { ragePoint = r; });
  LoadTableAsync<Tavoro::SpinRewardData>(SaveLoadDataFromResource::kSpinRewardData,
                                         [this](std::shared_ptr<Tavoro::SpinRewardData> r) { spinRewardData = r; });
  LoadTableAsync<ExtraWordRewardData>(SaveLoadDataFromResource::kExtraWordRewardData,
                                      [this](std::shared_ptr<ExtraWordRewardData> r) { extraWordData = r; });
  LoadTableAsync<ChapterDataJson>(SaveLoadDataFromResource::kChapterData, [this](std::shared_ptr<ChapterDataJson> r) {
    if (!r || !r->chapterData) {
      spdlog::error("Dont Have Game Data. Please check game data again");
      return;
    }
    AcceptChapterTable(r->chapterData);
    RunChapterStep();
  });
}

void GameData::RunChapterStep() {
  // The worker marks a private copy of the table, so nothing the main thread does meanwhile can
  // race with it; the main thread then takes the flags over, or redoes the step if the player
  // moved on in between.
  struct Result {
    Tavoro::ChapterData table;
    int chapterIndex = -1;
  };
  const int highest = HighestLevelPass();
  const int level = CurrentLevelPlay().Value();
  auto copy = std::make_shared<Tavoro::ChapterData>(*chapterData);
  // Held through the job, so the later comparison with chapterData cannot match a new table at a
  // reused address.
  auto table = chapterData;
  ++pendingWork;
  World::Current().scheduler().RunOnWorker(
      [copy, highest, level] {
        Result r;
        spdlog::info("check for player to update");
        MarkProgress(*copy, highest);
        // An index goes back instead of a pointer, which would lead into the worker's copy.
        r.chapterIndex = copy->GetChapterIndexBy(level);
        r.table = std::move(*copy);
        return r;
      },
      [this, table, highest, level](Result r) {
        --pendingWork;
        if (table != chapterData) return;
        // If the job began with highest 7 and a win made it 8, the worker's flags are stale and
        // are computed again on the live table.
        if (highest != HighestLevelPass()) {
          SetDefaultValueChapterData(HighestLevelPass());
        } else {
          // Indexes line up because the copy was taken from this very table, so its chapters,
          // stories and levels must not be added or removed while the job runs.
          for (std::size_t i = 0; i < chapterData->chapters.size(); ++i) {
            auto& c = chapterData->chapters[i];
            const auto& rc = r.table.chapters[i];
            c.Complete = rc.Complete;
            for (std::size_t k = 0; k < c.miniStories.size(); ++k) {
              auto& m = c.miniStories[k];
              const auto& rm = rc.miniStories[k];
              m.Complete = rm.Complete;
              for (std::size_t n = 0; n < m.levelDataText.size(); ++n)
                if (rm.levelDataText[n].Complete) m.levelDataText[n].Complete = true;
            }
          }
        }
        // The worker's index fits the level it was given; if play has moved on, the chapter is
        // looked up again.
        const int now = CurrentLevelPlay().Value();
        if (now == level && r.chapterIndex >= 0)
          currentChapter = &chapterData->chapters[static_cast<std::size_t>(r.chapterIndex)];
        else
          currentChapter = chapterData->ChapterOfProgress(now);
      },
      alive);
}

void GameData::StartPlayDayCount() {
  if (!World::HasCurrent()) {
    spdlog::warn("Play days are not counted: no game world is running");
    return;
  }
  const CurrentDayPlaygame record = CurrentDay().Value();
  LocalClock* c = clock;
  ++pendingWork;
  // The worker gets a copy of the record and the clock pointer, not this; the clock must therefore
  // stay valid until the job ends.
  World::Current().scheduler().RunOnWorker(
      [record, c] { return CurrentDayPlaygame::NextPlayDay(record, c->DayOfYear(), c->Year()); },
      [this](CurrentDayPlaygame next) {
        --pendingWork;
        CurrentDay().SetValue(next);
      },
      alive);
}

}  // namespace Tavoro
