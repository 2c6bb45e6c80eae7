#pragma once

#include "engine/storage/IPreferenceStore.h"
#include "engine/storage/PreferenceCache.h"

namespace Tavoro {

// A store that lives as long as the object: for tests, and the last resort when no file can be
// written. Follows the same read rules as the file-backed store.
class MemoryPreferenceStore : public IPreferenceStore {
 public:
  int GetInt(const std::string& key, int defaultValue = 0) override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;

  // Puts any value in place, including ones the setters cannot make (a 64-bit integer, a double
  // beyond the float range, an unreadable value), so tests can stand in for a hand-edited store.
  void PutRaw(const std::string& key, PreferenceValue value);

 private:
  PreferenceCache cache;
};

}  // namespace Tavoro
