/*
 * Remembers per offer key the day it was last used, so that the offer can be granted once a day.
 * MarkUsed overwrites the key's record with the clock's day and year, and IsAvailable reads it
 * back and compares.
 */
#include "data/FreeGiftStore.h"

#include "data/ProfileStore.h"
#include "data/StoredRecord.h"

namespace Tavoro {

FreeGiftStore FreeGiftStore::Read(IPreferenceStore& store, const std::string& key) {
  if (auto j = ReadStoredRecord(store, key)) return FromJson(*j, key);
  return {};
}

bool FreeGiftStore::IsAvailable(const std::string& key) {
  auto& clock = ProfileClock();
  // A record of day 365, 2024 frees the offer on day 1, 2025, because the stored year is lower
  // although the day is higher.
  return Read(*ProfileStore(), key).IsAvailable(clock.DayOfYear(), clock.Year());
}

void FreeGiftStore::MarkUsed(const std::string& key) {
  auto& clock = ProfileClock();
  MarkUsed(*ProfileStore(), key, clock.DayOfYear(), clock.Year());
}

void FreeGiftStore::MarkUsed(IPreferenceStore& store, const std::string& key, int today, int year) {
  FreeGiftStore used{today, year};
  WriteStoredRecord(store, key, used.ToJson());
}

void FreeGiftStore::Describe(TableFields<FreeGiftStore>& t) {
  t.Field("CurrentDayRecieve", &FreeGiftStore::CurrentDayRecieve).Field("CurrentYearRecieve", &FreeGiftStore::CurrentYearRecieve);
}

JsonFields::Json FreeGiftStore::ToJson() const { return TableReflection::Encode(*this); }

FreeGiftStore FreeGiftStore::FromJson(const JsonFields::Json& j, const std::string& what) {
  FreeGiftStore s;
  TableReflection::DecodeJson(j, s, what);
  return s;
}

}  // namespace Tavoro
