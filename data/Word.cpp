/*
 * Maps a word record to and from JSON through one field description.
 */
#include "data/Word.h"

namespace Tavoro {

void Word::Describe(TableFields<Word>& t) { t.Noun("a word record").Field("mainKeyWord", &Word::mainKeyWord).Field("word", &Word::word); }

Word Word::FromJson(const JsonFields::Json& j, const std::string& what) {
  Word w;
  // The outcome is dropped, so callers get a Word even from unreadable input.
  TableReflection::DecodeJson(j, w, what);
  return w;
}

JsonFields::Json Word::ToJson() const { return TableReflection::Encode(*this); }

}  // namespace Tavoro
