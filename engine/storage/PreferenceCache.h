#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace Tavoro {

// One stored value. std::monostate stands for a value no getter accepts (a NULL or a blob that
// found its way into a hand-edited store); it still counts as present.
using PreferenceValue = std::variant<std::monostate, std::int64_t, double, std::string>;
// A key with its value, as a whole store is listed or replaced.
using PreferenceEntry = std::pair<std::string, PreferenceValue>;

// The in-memory side of every preference store: holds the values and applies the typed read rules
// (type mismatches give the default, out-of-range integers are clamped), warning once per key so a
// value read every frame does not flood the log.
class PreferenceCache {
 public:
  int GetInt(const std::string& key, int defaultValue);
  float GetFloat(const std::string& key, float defaultValue);
  std::string GetString(const std::string& key, const std::string& defaultValue);

  // A new value makes a fresh start for the key's warnings.
  void Put(const std::string& key, PreferenceValue value);
  bool Has(const std::string& key) const;
  void Erase(const std::string& key);
  void Clear();
  std::size_t Size() const { return values.size(); }
  // Every value, ordered by key.
  std::vector<PreferenceEntry> Entries() const;

  // False (with a warning) for NaN, which a store cannot keep faithfully: SQLite turns it into NULL.
  static bool IsStorableFloat(const std::string& key, float value);

 private:
  const PreferenceValue* Find(const std::string& key) const;
  // True the first time it is asked for a key since the key was last written.
  bool FirstWarning(const std::string& key);
  void WarnMismatch(const std::string& key, const PreferenceValue& stored, const char* asked);

  std::unordered_map<std::string, PreferenceValue> values;
  std::unordered_set<std::string> warnedKeys;
};

}  // namespace Tavoro
