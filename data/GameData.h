#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "data/ChapterData.h"
#include "data/CurrentDayPlaygame.h"
#include "data/ExtraWordRewardData.h"
#include "data/MedalData.h"
#include "data/RagePointData.h"
#include "data/RatioScreenData.h"
#include "data/SpinRewardData.h"
#include "data/Tutorial.h"
#include "engine/reactive/ReactiveValue.h"
#include "engine/reactive/Subscription.h"
#include "engine/storage/IPreferenceStore.h"
#include "engine/time/Clock.h"

namespace Tavoro {

// The player profile: everything the player owns and has reached, each value held as an
// observable and written through to the preference store at once, plus the content tables for
// the whole run. One instance per process, made on first use on the store installed by Init (the
// app) or ResetForTests (tests). Main thread only.
class GameData {
 public:
  // Preference keys.
  static constexpr const char* kCoin = "Coin";
  static constexpr const char* kBomb = "Bomb";
  static constexpr const char* kSound = "Sound";
  static constexpr const char* kMusic = "Music";
  static constexpr const char* kVibrate = "Vibrate";
  static constexpr const char* kCurrentDay = "currentDay";
  static constexpr const char* kCurrentLevelPlay = "currentLevelPlay";
  static constexpr const char* kHighestLevelPass = "highestLevelPass";
  static constexpr const char* kPlayIntro = "PlayIntro";
  // The largest count or level the profile holds; sums of rewards stay far from overflowing.
  static constexpr int kMaxCount = 999'999'999;

  // The one instance. The first call logs "instance create", makes it and starts LoadAsync.
  static GameData& Instance();
  static GameData& Singleton() { return Instance(); }
  static bool HasInstance();

  // Drops an existing instance; the next Instance() reads the profile from `store` (a new
  // in-memory one when none is given) on `clock` (the local clock when none is given). Installed
  // with the other services in one place (InstallGameServices).
  static void Use(std::shared_ptr<IPreferenceStore> store, LocalClock* clock = nullptr);
  // Tests: drops the instance; the next Instance() starts fresh on `store` (a new in-memory store
  // when none is given) and on `clock` (the default local clock when none is given).
  static void ResetForTests(std::unique_ptr<IPreferenceStore> store = nullptr, LocalClock* clock = nullptr);

  ~GameData();
  GameData(const GameData&) = delete;
  GameData& operator=(const GameData&) = delete;

  // Preference-backed values, each created on first access and written back at once.
  ReactiveValue<int>& Coin();
  ReactiveValue<int>& Bomb();
  ReactiveValue<bool>& Sound();
  ReactiveValue<bool>& Music();
  ReactiveValue<bool>& Vibrate();
  ReactiveValue<CurrentDayPlaygame>& CurrentDay();
  // Raising it raises HighestLevelPass and the chapter flags, and moves CurrentChapter.
  ReactiveValue<int>& CurrentLevelPlay();
  // The highest level reached (not solved); 1 on a fresh install.
  int HighestLevelPass();
  // The key word of `level` is solved: the level counts as won at once (the highest level reached
  // moves past it and is stored), so closing the game before Next neither plays it again as new
  // nor pays its rage points twice. Next still moves the current level on.
  void MarkLevelWon(int level);
  // The tutorial record; change its fields directly, a completion-flag change is stored within a frame.
  Tutorial& Tutorials();

  // Content tables, loaded on the spot when the background load has not delivered them.
  // Each may be none when its resource is missing (logged); the next read tries again.
  std::shared_ptr<Tavoro::ChapterData> ChapterData();
  std::shared_ptr<Tavoro::MedalData> MedalData();
  std::shared_ptr<Tavoro::RagePointData> RagePoint();
  std::shared_ptr<ExtraWordRewardData> ExtraWordData();
  std::shared_ptr<Tavoro::SpinRewardData> SpinRewardData();
  std::shared_ptr<RatioScreenData> ScreenData();

  // The chapter holding CurrentLevelPlay; nullptr until the chapter table is loaded.
  Chapter* CurrentChapter() const { return currentChapter; }
  // The chapter table is held (without loading it).
  bool HasChapterData() const { return chapterData != nullptr; }

  // Starts the five background table loads (done once when the instance is made).
  void LoadAsync();
  // Chapter and mini story Complete = (highest >= their last level); level Complete set up to highest.
  void SetDefaultValueChapterData(int highest);
  // The boot screen's play-day count: computed on a worker thread, stored in CurrentDay on the main thread.
  void StartPlayDayCount();
  // Background work of this instance still under way (for tests that wait for it).
  bool BackgroundWorkPending() const { return pendingWork > 0; }

  IPreferenceStore& Store() { return *store; }
  std::shared_ptr<IPreferenceStore> SharedStore() { return store; }
  LocalClock& Clock() { return *clock; }

 private:
  GameData(std::shared_ptr<IPreferenceStore> store, LocalClock* clock);
  // A stored count below `lowest` or above kMaxCount is logged and clamped.
  ReactiveValue<int>& IntValue(std::unique_ptr<ReactiveValue<int>>& holder, const char* key, int fallback, int lowest);
  ReactiveValue<bool>& SwitchValue(std::unique_ptr<ReactiveValue<bool>>& holder, const char* key);
  void SetHighestLevelPass(int value);
  void OnCurrentLevelPlay(int level);
  void StartTutorialWatchers();
  void RunChapterStep();
  void AcceptChapterTable(std::shared_ptr<Tavoro::ChapterData> table);
  template <class T>
  void LoadTableAsync(const char* path, std::function<void(std::shared_ptr<T>)> then);

  std::shared_ptr<IPreferenceStore> store;
  LocalClock* clock;
  // Ends with the instance; background results and timers of a dropped instance do nothing.
  std::shared_ptr<const int> alive = std::make_shared<const int>(0);
  int pendingWork = 0;

  std::unique_ptr<ReactiveValue<int>> coin, bomb, currentLevelPlay;
  std::unique_ptr<ReactiveValue<bool>> sound, music, vibrate;
  std::unique_ptr<ReactiveValue<CurrentDayPlaygame>> currentDay;
  std::unique_ptr<Tutorial> tutorials;
  int highestLevelPass = -1;
  CompositeSubscription writeThrough;

  std::shared_ptr<Tavoro::ChapterData> chapterData;
  std::shared_ptr<Tavoro::MedalData> medalData;
  std::shared_ptr<Tavoro::RagePointData> ragePoint;
  std::shared_ptr<ExtraWordRewardData> extraWordData;
  std::shared_ptr<Tavoro::SpinRewardData> spinRewardData;
  std::shared_ptr<RatioScreenData> screenData;
  Chapter* currentChapter = nullptr;
};

}  // namespace Tavoro
