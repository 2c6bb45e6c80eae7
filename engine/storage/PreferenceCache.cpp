/*
 * Keeps typed values in a hash map and applies the read rules on the way out. A getter looks the
 * key up with Find and checks which alternative the variant holds; a missing key gives the default
 * silently, a wrong type gives it after WarnMismatch. Reads leave the stored value alone but may
 * add to warnedKeys, so the getters are not const.
 */
#include "engine/storage/PreferenceCache.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>

namespace Tavoro {

namespace {

const char* Describe(const PreferenceValue& value) {
  // The numbers are positions in PreferenceValue, so reordering its alternatives means changing
  // them here too.
  switch (value.index()) {
    case 1: return "an integer";
    case 2: return "a float";
    case 3: return "a text";
    default: return "a value of no readable type";
  }
}

}  // namespace

// The pointer refers into the map and must not be used after the key is erased or the map cleared.
const PreferenceValue* PreferenceCache::Find(const std::string& key) const {
  auto it = values.find(key);
  return it == values.end() ? nullptr : &it->second;
}

// Mismatch and range warnings share this set, so a key that has logged one kind stays quiet about
// the other until it is written or erased.
bool PreferenceCache::FirstWarning(const std::string& key) { return warnedKeys.insert(key).second; }

void PreferenceCache::WarnMismatch(const std::string& key, const PreferenceValue& stored, const char* asked) {
  if (FirstWarning(key)) {
    spdlog::warn("Preference {} holds {} where {} was asked for", key, Describe(stored), asked);
  }
}

int PreferenceCache::GetInt(const std::string& key, int defaultValue) {
  const PreferenceValue* stored = Find(key);
  if (stored == nullptr) {
    return defaultValue;
  }
  const auto* integer = std::get_if<std::int64_t>(stored);
  if (integer == nullptr) {
    WarnMismatch(key, *stored, "an integer");
    return defaultValue;
  }
  constexpr std::int64_t lowest = std::numeric_limits<int>::min();
  constexpr std::int64_t highest = std::numeric_limits<int>::max();
  // Compared in 64 bits, before narrowing could lose the excess: 3000000000 reads as 2147483647,
  // while the stored value stays as it is.
  if (*integer < lowest || *integer > highest) {
    const int clamped = static_cast<int>(*integer < lowest ? lowest : highest);
    if (FirstWarning(key)) {
      spdlog::warn("Preference {} holds {}, outside the integer range; read as {}", key, *integer, clamped);
    }
    return clamped;
  }
  return static_cast<int>(*integer);
}

float PreferenceCache::GetFloat(const std::string& key, float defaultValue) {
  const PreferenceValue* stored = Find(key);
  if (stored == nullptr) {
    return defaultValue;
  }
  if (const auto* integer = std::get_if<std::int64_t>(stored)) {
    // Large integers are rounded to the nearest float steps: 16777217 reads as 16777216.
    return static_cast<float>(*integer);
  }
  const auto* real = std::get_if<double>(stored);
  if (real == nullptr) {
    WarnMismatch(key, *stored, "a float");
    return defaultValue;
  }
  // Converting a finite double beyond the float range is undefined, so clamp it first.
  constexpr double highest = std::numeric_limits<float>::max();
  // Infinities skip the clamp and stay infinite; a finite 1e300 becomes the largest float, with
  // its sign kept by copysign.
  if (std::isfinite(*real) && std::fabs(*real) > highest) {
    const float clamped = static_cast<float>(std::copysign(highest, *real));
    if (FirstWarning(key)) {
      spdlog::warn("Preference {} holds {}, outside the float range; read as {}", key, *real, clamped);
    }
    return clamped;
  }
  return static_cast<float>(*real);
}

std::string PreferenceCache::GetString(const std::string& key, const std::string& defaultValue) {
  const PreferenceValue* stored = Find(key);
  if (stored == nullptr) {
    return defaultValue;
  }
  const auto* text = std::get_if<std::string>(stored);
  if (text == nullptr) {
    WarnMismatch(key, *stored, "a text");
    return defaultValue;
  }
  return *text;
}

void PreferenceCache::Put(const std::string& key, PreferenceValue value) {
  values.insert_or_assign(key, std::move(value));
  warnedKeys.erase(key);
}

std::vector<PreferenceEntry> PreferenceCache::Entries() const {
  // Copies the entries, since the hash map has no order of its own to sort in place.
  std::vector<PreferenceEntry> all(values.begin(), values.end());
  std::sort(all.begin(), all.end(), [](const PreferenceEntry& a, const PreferenceEntry& b) { return a.first < b.first; });
  return all;
}

bool PreferenceCache::Has(const std::string& key) const { return values.count(key) != 0; }

void PreferenceCache::Erase(const std::string& key) {
  values.erase(key);
  warnedKeys.erase(key);
}

void PreferenceCache::Clear() {
  values.clear();
  warnedKeys.clear();
}

bool PreferenceCache::IsStorableFloat(const std::string& key, float value) {
  // Only NaN is refused; an infinity passes.
  if (std::isnan(value)) {
    spdlog::warn("Preference {} cannot hold NaN; the old value is kept", key);
    return false;
  }
  return true;
}

}  // namespace Tavoro
