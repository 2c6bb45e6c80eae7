#include "data/Word.h"

namespace Tavoro {

Word Word::FromJson(const JsonFields::Json& j, const std::string& what) {
  Word w;
  JsonFields::ReadBool(j, "mainKeyWord", w.mainKeyWord, what);
  JsonFields::ReadString(j, "word", w.word, what);
  return w;
}

JsonFields::Json Word::ToJson() const {
  JsonFields::Json j;
  j["mainKeyWord"] = mainKeyWord;
  j["word"] = word;
  return j;
}

}  // namespace Tavoro
