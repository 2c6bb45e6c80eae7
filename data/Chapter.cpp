/*
 * Answers which levels a chapter spans, loads its background picture and maps the chapter to and
 * from JSON. The level range is worked out from the mini stories on each call, so it follows any
 * change to them.
 */
#include "data/Chapter.h"

#include <spdlog/spdlog.h>

#include "engine/scene/World.h"
#include "engine/ui/Sprite.h"

namespace Tavoro {

// Just the two ends are looked at, so the mini stories must stay in rising level order: with
// stories covering 1 to 5 and 6 to 12, the chapter spans 1 to 12.
int Chapter::minLevel() const { return miniStories.empty() ? 0 : miniStories.front().minLevel(); }
int Chapter::maxLevel() const { return miniStories.empty() ? 0 : miniStories.back().maxLevel(); }

std::shared_ptr<Sprite> Chapter::bgChapter() const {
  if (!World::HasCurrent()) return nullptr;
  return World::Current().resources().Load<Sprite>(nameBgChapter);
}

void Chapter::Describe(TableFields<Chapter>& t) {
  t.Noun("a chapter")
      .Field("Complete", &Chapter::Complete)
      .Field("nameChapter", &Chapter::nameChapter)
      .Field("nameBgChapter", &Chapter::nameBgChapter)
      .Field("miniStories", &Chapter::miniStories)
      .Field("highestMiniStory", &Chapter::highestMiniStory)
      .Check([](Chapter& c, const TableReflection::Place& at) {
        if (!c.miniStories.empty()) return true;
        at.Error(fmt::format("{}: chapter \"{}\" ({}) has no mini story; left out", at.What(), c.nameChapter, at.Path()));
        return false;
      });
}

Chapter Chapter::FromJson(const JsonFields::Json& j, const std::string& what) {
  Chapter c;
  TableReflection::DecodeJson(j, c, what);
  return c;
}

JsonFields::Json Chapter::ToJson() const { return TableReflection::Encode(*this); }

}  // namespace Tavoro
