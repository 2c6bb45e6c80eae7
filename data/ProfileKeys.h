#pragma once

#include <string>
#include <vector>

#include "data/JsonFields.h"

namespace Tavoro {

// What a saved profile may hold: every preference key the game writes, with the type and range it
// reads back. A profile file is taken in only when each of its values passes here, so a new stored
// value needs its row in ProfileKeyRules() (ProfileKeys.cpp) to survive an export and import.
struct ProfileFieldRule {
  enum class Kind { Integer, Flag, Text, TextList, IntegerList, Object };
  const char* name = "";
  Kind kind = Kind::Integer;
  long long lo = 0, hi = 0;  // Integer, IntegerList
  std::vector<ProfileFieldRule> fields;  // Object
};

struct ProfileKeyRule {
  // The key, or for a family the stem that a decimal id follows ("DayGift" + 8).
  std::string name;
  bool family = false;
  // A text holding a JSON object of `fields` (or, with one unnamed field, a JSON value of that
  // field's kind); otherwise a whole number from lo to hi.
  bool record = false;
  long long lo = 0, hi = 0;
  std::vector<ProfileFieldRule> fields;
};

const std::vector<ProfileKeyRule>& ProfileKeyRules();

// The rule of `key`, or none when the game never stores that key.
const ProfileKeyRule* FindProfileKeyRule(const std::string& key);

// Checks a value a profile holds under `key`: empty when the game could have stored it, otherwise
// one line naming the key and the rule it breaks.
std::string CheckProfileValue(const std::string& key, const JsonFields::Json& value);

}  // namespace Tavoro
