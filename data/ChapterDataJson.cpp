#include "data/ChapterDataJson.h"

#include <spdlog/spdlog.h>

namespace Tavoro {

std::optional<ChapterDataJson> ChapterDataJson::Parse(const std::string& text, const std::string& what) {
  auto j = JsonFields::ParseObject(text, what);
  if (!j) return std::nullopt;
  ChapterDataJson result;
  if (const auto* table = JsonFields::FindObject(*j, "chapterData", what))
    result.chapterData = std::make_shared<ChapterData>(ChapterData::FromJson(*table, what));
  else
    spdlog::error("{}: no \"chapterData\" record", what);
  return result;
}

JsonFields::Json ChapterDataJson::ToJson() const {
  JsonFields::Json j;
  j["chapterData"] = chapterData ? chapterData->ToJson() : JsonFields::Json::object();
  return j;
}

}  // namespace Tavoro
