#pragma once

#include <optional>
#include <string>

#include "data/JsonFields.h"
#include "engine/storage/IPreferenceStore.h"

namespace Tavoro {

// Reads the JSON text of a record kept under a preference key. None when the key is absent or
// its text is empty (the record's default applies), and also when the text is not a JSON object:
// that is logged with the key and the text, and the default applies until the next write
// replaces it.
std::optional<JsonFields::Json> ReadStoredRecord(IPreferenceStore& store, const std::string& key);

// Stores a record's JSON text (keys in field order) under a key.
void WriteStoredRecord(IPreferenceStore& store, const std::string& key, const JsonFields::Json& record);

}  // namespace Tavoro
