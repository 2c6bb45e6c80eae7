/*
 * Forwards the preference interface to one PreferenceCache, which decides what a read of a missing
 * or mismatched key returns.
 */
#include "engine/storage/MemoryPreferenceStore.h"

namespace Tavoro {

int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) {
  return cache.GetInt(key, defaultValue);
}

float MemoryPreferenceStore::GetFloat(const std::string& key, float defaultValue) {
  return cache.GetFloat(key, defaultValue);
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
  return cache.GetString(key, defaultValue);
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) {
  // The cast picks the variant's integer alternative, the one GetInt looks for.
  cache.Put(key, static_cast<std::int64_t>(value));
}

void MemoryPreferenceStore::SetFloat(const std::string& key, float value) {
  // A NaN is dropped here, and the key keeps whatever it held before.
  if (PreferenceCache::IsStorableFloat(key, value)) {
    cache.Put(key, static_cast<double>(value));
  }
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) { cache.Put(key, value); }

bool MemoryPreferenceStore::HasKey(const std::string& key) { return cache.Has(key); }

void MemoryPreferenceStore::DeleteKey(const std::string& key) { cache.Erase(key); }

void MemoryPreferenceStore::DeleteAll() { cache.Clear(); }

// Goes straight to the cache, past the NaN check that SetFloat makes.
void MemoryPreferenceStore::PutRaw(const std::string& key, PreferenceValue value) { cache.Put(key, std::move(value)); }

}  // namespace Tavoro
