/*
 * Gives a mini story its level range, its background picture and its JSON form. The range comes
 * from the two ends of the level list, so it relies on ascending order; Describe refuses a story
 * whose list is empty.
 */
#include "data/MiniStory.h"

#include <spdlog/spdlog.h>

#include "engine/scene/World.h"
#include "engine/ui/Sprite.h"

namespace Tavoro {

// Entries 5, 6 and 9 give the range 5 to 9, so getMiniStoryBy(7) is true though no entry has level
// 7.
int MiniStory::minLevel() const { return levelDataText.empty() ? 0 : levelDataText.front().level; }
int MiniStory::maxLevel() const { return levelDataText.empty() ? 0 : levelDataText.back().level; }

std::shared_ptr<Sprite> MiniStory::bgMiniStory() const {
  // Pictures come from the current world's resources, so without a world there is nothing to load
  // from.
  if (!World::HasCurrent()) return nullptr;
  return World::Current().resources().Load<Sprite>(nameBgMiniStory);
}

void MiniStory::Describe(TableFields<MiniStory>& t) {
  t.Noun("a mini story")
      .Field("Complete", &MiniStory::Complete)
      .Field("nameStory", &MiniStory::nameStory)
      .Field("nameBgMiniStory", &MiniStory::nameBgMiniStory)
      .Field("levelDataText", &MiniStory::levelDataText)
      // A mini story without levels has no range and would break every lookup after it.
      .Check([](MiniStory& m, const TableReflection::Place& at) {
        if (!m.levelDataText.empty()) return true;
        at.Error(fmt::format("{}: mini story \"{}\" ({}) has no level; left out", at.What(), m.nameStory, at.Path()));
        return false;
      });
}

MiniStory MiniStory::FromJson(const JsonFields::Json& j, const std::string& what) {
  MiniStory m;
  TableReflection::DecodeJson(j, m, what);
  return m;
}

JsonFields::Json MiniStory::ToJson() const { return TableReflection::Encode(*this); }

}  // namespace Tavoro
