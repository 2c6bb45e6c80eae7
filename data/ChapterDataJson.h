#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/ChapterData.h"

namespace Tavoro {

// The chapter table resource "ChapterDataJson": {"chapterData": {"chapters": [...]}}.
class ChapterDataJson {
 public:
  // None when the resource holds no "chapterData" record.
  std::shared_ptr<ChapterData> chapterData;

  // None (logged) for text that is not a JSON object; a missing or malformed "chapterData"
  // gives a record without a table.
  static void Describe(TableFields<ChapterDataJson>& t);
  static std::optional<ChapterDataJson> Parse(std::string_view text, const std::string& what = "ChapterDataJson");
  JsonFields::Json ToJson() const;
};

}  // namespace Tavoro
