/*
 * Turns the chapter table resource from text into a record and back through TableReflection; any
 * read outcome other than Read gives none instead of a half-filled record.
 */
#include "data/ChapterDataJson.h"

namespace Tavoro {

void ChapterDataJson::Describe(TableFields<ChapterDataJson>& t) { t.Field("chapterData", &ChapterDataJson::chapterData).Required(); }

std::optional<ChapterDataJson> ChapterDataJson::Parse(std::string_view text, const std::string& what) {
  ChapterDataJson result;
  if (TableReflection::DecodeText(text, result, what) != TableReflection::ReadOutcome::Read) return std::nullopt;
  return result;
}

JsonFields::Json ChapterDataJson::ToJson() const { return TableReflection::Encode(*this); }

}  // namespace Tavoro
