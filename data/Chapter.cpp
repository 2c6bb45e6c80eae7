#include "data/Chapter.h"

#include <spdlog/spdlog.h>

#include "engine/scene/World.h"
#include "engine/ui/Sprite.h"

namespace Tavoro {

int Chapter::minLevel() const { return miniStories.empty() ? 0 : miniStories.front().minLevel(); }
int Chapter::maxLevel() const { return miniStories.empty() ? 0 : miniStories.back().maxLevel(); }

std::shared_ptr<Sprite> Chapter::bgChapter() const {
  if (!World::HasCurrent()) return nullptr;
  return World::Current().resources().Load<Sprite>(nameBgChapter);
}

Chapter Chapter::FromJson(const JsonFields::Json& j, const std::string& what) {
  Chapter c;
  JsonFields::ReadBool(j, "Complete", c.Complete, what);
  JsonFields::ReadString(j, "nameChapter", c.nameChapter, what);
  JsonFields::ReadString(j, "nameBgChapter", c.nameBgChapter, what);
  if (const auto* stories = JsonFields::FindArray(j, "miniStories", what)) {
    c.miniStories.reserve(stories->size());
    for (std::size_t i = 0; i < stories->size(); ++i) {
      const auto& entry = (*stories)[i];
      if (!entry.is_object()) {
        spdlog::warn("{}: miniStories[{}] is not a mini story ({}); skipped", what, i, JsonFields::Brief(entry));
        continue;
      }
      MiniStory m = MiniStory::FromJson(entry, what);
      // A mini story without levels has no range and would break every lookup after it.
      if (m.levelDataText.empty()) {
        spdlog::error("{}: mini story \"{}\" of chapter \"{}\" has no level; left out", what, m.nameStory, c.nameChapter);
        continue;
      }
      c.miniStories.push_back(std::move(m));
    }
  }
  JsonFields::ReadInt(j, "highestMiniStory", c.highestMiniStory, what);
  return c;
}

JsonFields::Json Chapter::ToJson() const {
  JsonFields::Json j;
  j["Complete"] = Complete;
  j["nameChapter"] = nameChapter;
  j["nameBgChapter"] = nameBgChapter;
  j["miniStories"] = JsonFields::Json::array();
  for (const auto& m : miniStories) j["miniStories"].push_back(m.ToJson());
  j["highestMiniStory"] = highestMiniStory;
  return j;
}

}  // namespace Tavoro
