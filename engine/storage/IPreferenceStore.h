#pragma once

#include <string>

namespace Tavoro {

// The player's key-value store. Values are integers, floats or texts; a key holds one value of one
// type. Reading a key that holds another type gives the default (integers may be read as floats).
// Setters write through at once, so a value set survives a crash right after the call.
// Not thread-safe: the game touches it from the main thread only.
class IPreferenceStore {
 public:
  virtual ~IPreferenceStore() = default;
  virtual int GetInt(const std::string& key, int defaultValue = 0) = 0;
  virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
};

}  // namespace Tavoro
