#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/ExtraWordConfig.h"
#include "data/ExtraWordReward.h"
#include "engine/reactive/ReactiveValue.h"
#include "engine/reactive/Subscription.h"

namespace Tavoro {

// The extra-word reward tiers (resource "ExtraWordRewardData") and the player's progress.
class ExtraWordRewardData {
 public:
  static constexpr const char* kPrefKey = "ExtraWordHasFound";
  static constexpr const char* kFirstExtraWordText = "Find Extra Word. Help To Remove Letter Dont Use";
  // How long the first-extra-word dialog stays up.
  static constexpr double kDialogSeconds = 4.0;

  std::vector<ExtraWordReward> extraWords;

  // The progress, created on first access from "ExtraWordHasFound"; every change logs
  // "Find other extra word" and is stored at once.
  ReactiveValue<ExtraWordConfig>& ListExtraWordIsFound();
  // The found-word list holds w (exact comparison).
  bool Contains(const std::string& w);
  // Records a newly found extra word; the first of the game also shows the dialog for 4 seconds.
  void AddNewExtra(const std::string& w);
  // Words and coins of the current tier. Past the last tier the last tier's numbers stay in force.
  int CurrentExtraWordToGetCoin();
  int CurrentCoinToGet();
  // Spends the current tier: the surplus words carry over to the next tier. Pays nothing itself.
  void ClickClaim();

  // Content maintenance: tier k (from 1) needs 5k words and pays 25k coins.
  std::vector<std::string> SetExtraWordData();

  // None (logged) for text that is not a JSON object; tiers needing no word are left out.
  static void Describe(TableFields<ExtraWordRewardData>& t);
  static std::shared_ptr<ExtraWordRewardData> Parse(std::string_view text, const std::string& what = "ExtraWordRewardData");
  JsonFields::Json ToJson() const;

 private:
  const ExtraWordReward& CurrentTier();

  std::unique_ptr<ReactiveValue<ExtraWordConfig>> extraWordIsFound;
  Subscription writeThrough;
};

}  // namespace Tavoro
