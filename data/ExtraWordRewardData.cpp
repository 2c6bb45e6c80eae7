/*
 * Tracks the extra words a player has found and turns them into coin tiers, whose numbers come
 * from a parsed table. The found words, the count towards the next tier and the tier index sit
 * together in one reactive value, read from the profile store on first access and written back
 * when it changes. AddNewExtra raises the count, CurrentTier picks the tier by the index, and
 * ClickClaim lowers the count and moves the index on.
 */
#include "data/ExtraWordRewardData.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "data/ProfileStore.h"
#include "data/StoredRecord.h"
#include "engine/reactive/MessageBus.h"
#include "engine/scene/World.h"
#include "messages/ShowPopupAnimMessage.h"

namespace Tavoro {

namespace {
// The first number is coins and the second words, following the field order of ExtraWordReward.
const ExtraWordReward kFallbackTier{25, 5};
}

ReactiveValue<ExtraWordConfig>& ExtraWordRewardData::ListExtraWordIsFound() {
  if (extraWordIsFound) return *extraWordIsFound;
  auto store = ProfileStore();
  ExtraWordConfig initial;
  if (auto stored = ReadStoredRecord(*store, kPrefKey)) initial = ExtraWordConfig::FromJson(*stored);
  extraWordIsFound = std::make_unique<ReactiveValue<ExtraWordConfig>>(std::move(initial));
  // The handler holds the store by shared pointer, so saving does not depend on the profile still
  // owning it. writeThrough is declared after extraWordIsFound and so is destroyed before it.
  writeThrough = extraWordIsFound->Subscribe([store](const ExtraWordConfig& c) {
    spdlog::info("Find other extra word");
    WriteStoredRecord(*store, kPrefKey, c.ToJson());
  });
  return *extraWordIsFound;
}

bool ExtraWordRewardData::Contains(const std::string& w) {
  const auto& words = *ListExtraWordIsFound().Value().extraWords;
  return std::find(words.begin(), words.end(), w) != words.end();
}

void ExtraWordRewardData::AddNewExtra(const std::string& w) {
  const ExtraWordConfig now = ListExtraWordIsFound().Value();
  // This test must come before push_back, which would make the list non-empty and hide the first
  // find.
  if (now.extraWords->empty()) {
    ShowPopupAnimMessage show;
    show.content = kFirstExtraWordText;
    MessageBus::Default().Publish(show);
    if (World::HasCurrent())
      World::Current().scheduler().After(kDialogSeconds, Scheduler::Forever(), [] { MessageBus::Default().Publish(ShowPopupAnimMessage{}); });
  }
  now.extraWords->push_back(w);
  const int c = now.rawCurrentNumberExtra();
  // A raw count of 4 becomes 5, while 0 or a negative count restarts at 1.
  ListExtraWordIsFound().SetValue(ExtraWordConfig(now.extraWords, c > 0 ? c + 1 : 1, now.currentIndex));
}

const ExtraWordReward& ExtraWordRewardData::CurrentTier() {
  if (extraWords.empty()) {
    spdlog::error("ExtraWordRewardData has no tier; 5 words for 25 coins are used");
    return kFallbackTier;
  }
  const int i = ListExtraWordIsFound().Value().currentIndex;
  // With three tiers, index -1 gives the first tier, 1 the second and 7 the last.
  if (i < 0) return extraWords.front();
  if (static_cast<std::size_t>(i) >= extraWords.size()) return extraWords.back();
  return extraWords[static_cast<std::size_t>(i)];
}

int ExtraWordRewardData::CurrentExtraWordToGetCoin() { return CurrentTier().numberWord; }
int ExtraWordRewardData::CurrentCoinToGet() { return CurrentTier().numberGoldReward; }

// With 7 words and a tier of 5, 2 words remain and the index moves up by one; with 3 words the
// count stops at 0. Read CurrentCoinToGet before this call, since afterwards it answers for the
// next tier.
void ExtraWordRewardData::ClickClaim() {
  const ExtraWordConfig now = ListExtraWordIsFound().Value();
  const ExtraWordReward tier = CurrentTier();
  const int rest = std::max(now.currentNumberExtra() - tier.numberWord, 0);
  ListExtraWordIsFound().SetValue(ExtraWordConfig(now.extraWords, rest, now.currentIndex + 1));
}

// Rewrites the existing tiers by position without adding or removing any, and returns a line for
// those whose numbers differed. The third tier becomes 15 words for 75 coins; a second run returns
// nothing.
std::vector<std::string> ExtraWordRewardData::SetExtraWordData() {
  std::vector<std::string> changes;
  for (std::size_t i = 0; i < extraWords.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    ExtraWordReward t{25 * k, 5 * k};
    auto& old = extraWords[i];
    if (old.numberGoldReward != t.numberGoldReward || old.numberWord != t.numberWord)
      changes.push_back("extra-word tier " + std::to_string(k) + ": " + std::to_string(t.numberWord) + " words, " +
                        std::to_string(t.numberGoldReward) + " coins");
    old = t;
  }
  return changes;
}

void ExtraWordReward::Describe(TableFields<ExtraWordReward>& t) {
  t.Noun("a tier")
      .Field("numberGoldReward", &ExtraWordReward::numberGoldReward)
      .Field("numberWord", &ExtraWordReward::numberWord)
      // A tier of no words would be claimable forever.
      .Check([](ExtraWordReward& r, const TableReflection::Place& at) {
        if (r.numberWord > 0) return true;
        at.Error(fmt::format("{}: {} needs more than 0 words (has {}); left out", at.What(), at.Path(), r.numberWord));
        return false;
      });
}

void ExtraWordRewardData::Describe(TableFields<ExtraWordRewardData>& t) { t.Field("extraWords", &ExtraWordRewardData::extraWords).Required(); }

std::shared_ptr<ExtraWordRewardData> ExtraWordRewardData::Parse(std::string_view text, const std::string& what) {
  auto data = std::make_shared<ExtraWordRewardData>();
  if (TableReflection::DecodeText(text, *data, what) != TableReflection::ReadOutcome::Read) return nullptr;
  return data;
}

JsonFields::Json ExtraWordRewardData::ToJson() const { return TableReflection::Encode(*this); }

}  // namespace Tavoro
