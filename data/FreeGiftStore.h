#pragma once

#include <string>

#include "data/JsonFields.h"

namespace Tavoro {

class IPreferenceStore;

// The day an once-a-day offer was last used, stored as
// {"CurrentDayRecieve": d, "CurrentYearRecieve": y} under the offer's key.
struct FreeGiftStore {
  static constexpr const char* kSpinFreeGift = "SpinFreeGift";
  static constexpr const char* kAdsFreeGift = "AdsFreeGift";
  static constexpr const char* kShareFBFreeGift = "ShareFBFreeGift";

  int CurrentDayRecieve = 0;
  int CurrentYearRecieve = 0;

  // Available unless used today: both the stored day and year are at least today's.
  bool IsAvailable(int today, int year) const { return !(CurrentDayRecieve >= today && CurrentYearRecieve >= year); }

  // The record under key (both 0 when missing or unreadable).
  static FreeGiftStore Read(IPreferenceStore& store, const std::string& key);
  // With the profile's store and clock.
  static bool IsAvailable(const std::string& key);
  // Stores today (profile clock) under key.
  static void MarkUsed(const std::string& key);
  static void MarkUsed(IPreferenceStore& store, const std::string& key, int today, int year);

  static void Describe(TableFields<FreeGiftStore>& t);
  JsonFields::Json ToJson() const;
  static FreeGiftStore FromJson(const JsonFields::Json& j, const std::string& what);
};

}  // namespace Tavoro
