/*
 * Moves whole JSON records in and out of a string preference store; the caller supplies the
 * default when reading gives none.
 */
#include "data/StoredRecord.h"

#include <spdlog/spdlog.h>

namespace Tavoro {

std::optional<JsonFields::Json> ReadStoredRecord(IPreferenceStore& store, const std::string& key) {
  const std::string text = store.GetString(key, "");
  if (text.empty()) return std::nullopt;
  auto j = JsonFields::ParseDocument(text);
  // Valid JSON such as [1,2] is refused too.
  if (!j || !j->is_object()) {
    spdlog::error("Stored \"{}\" cannot be read ({}); using the default record", key, JsonFields::Brief(text));
    return std::nullopt;
  }
  return j;
}

void WriteStoredRecord(IPreferenceStore& store, const std::string& key, const JsonFields::Json& record) {
  // Written on one line without spaces; invalid UTF-8 is replaced, where the default handler would
  // throw.
  store.SetString(key, record.dump(-1, ' ', false, JsonFields::Json::error_handler_t::replace));
}

}  // namespace Tavoro
