#include "data/MiniStory.h"

#include <spdlog/spdlog.h>

#include "engine/scene/World.h"
#include "engine/ui/Sprite.h"

namespace Tavoro {

int MiniStory::minLevel() const { return levelDataText.empty() ? 0 : levelDataText.front().level; }
int MiniStory::maxLevel() const { return levelDataText.empty() ? 0 : levelDataText.back().level; }

std::shared_ptr<Sprite> MiniStory::bgMiniStory() const {
  if (!World::HasCurrent()) return nullptr;
  return World::Current().resources().Load<Sprite>(nameBgMiniStory);
}

MiniStory MiniStory::FromJson(const JsonFields::Json& j, const std::string& what) {
  MiniStory m;
  JsonFields::ReadBool(j, "Complete", m.Complete, what);
  JsonFields::ReadString(j, "nameStory", m.nameStory, what);
  JsonFields::ReadString(j, "nameBgMiniStory", m.nameBgMiniStory, what);
  if (const auto* levels = JsonFields::FindArray(j, "levelDataText", what)) {
    m.levelDataText.reserve(levels->size());
    for (std::size_t i = 0; i < levels->size(); ++i) {
      const auto& entry = (*levels)[i];
      if (!entry.is_object()) {
        spdlog::warn("{}: levelDataText[{}] is not a level entry ({}); skipped", what, i, JsonFields::Brief(entry));
        continue;
      }
      m.levelDataText.push_back(LevelWordData::FromJson(entry, what));
    }
  }
  return m;
}

JsonFields::Json MiniStory::ToJson() const {
  JsonFields::Json j;
  j["Complete"] = Complete;
  j["nameStory"] = nameStory;
  j["nameBgMiniStory"] = nameBgMiniStory;
  j["levelDataText"] = JsonFields::Json::array();
  for (const auto& l : levelDataText) j["levelDataText"].push_back(l.ToJson());
  return j;
}

}  // namespace Tavoro
