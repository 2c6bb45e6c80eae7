/*
 * Decides whether a value may stand under a profile key. A table built once gives each key or key
 * family its rule; CheckProfileValue looks the rule up, then checks a plain number against its
 * bounds or parses a record's text and hands it to CheckField, which calls itself for nested
 * objects. The answer is an empty text for a fitting value, otherwise a message about the first
 * problem found. A key without a rule is refused, so a new stored key needs an entry in MakeRules.
 */
#include "data/ProfileKeys.h"

#include <cctype>

#include "data/AccessibilityPrefs.h"
#include "data/DailyGiftData.h"
#include "data/ExtraWordRewardData.h"
#include "data/FreeGiftStore.h"
#include "data/GameData.h"
#include "data/MedalData.h"
#include "data/RagePointData.h"
#include "data/Tutorial.h"

namespace Tavoro {

namespace {

using Kind = ProfileFieldRule::Kind;
using Json = JsonFields::Json;

constexpr long long kMax = GameData::kMaxCount;
// The local clock's calendar: days of the year, and the years a date can be given in; 0 is the
// "never" that a fresh profile stores.
constexpr long long kLastDayOfYear = 366;
constexpr long long kLastYear = 9999;
// Dates kept as one number, 20261225.
constexpr long long kFirstDateKey = 10000101;
constexpr long long kLastDateKey = 99991231;

// The two flags are family and record, in that order: a family rule matches its name followed by
// an id, and a record rule expects JSON inside a text.
ProfileKeyRule Whole(std::string name, long long lo, long long hi) { return {std::move(name), false, false, lo, hi, {}}; }
ProfileKeyRule Switch(std::string name) { return Whole(std::move(name), 0, 1); }
// The zero bounds are not read for a record; its limits sit in the fields.
ProfileKeyRule Record(std::string name, std::vector<ProfileFieldRule> fields) { return {std::move(name), false, true, 0, 0, std::move(fields)}; }
ProfileFieldRule Int(const char* name, long long lo, long long hi) { return {name, Kind::Integer, lo, hi, {}}; }
ProfileFieldRule Flag(const char* name) { return {name, Kind::Flag, 0, 1, {}}; }
ProfileFieldRule Text(const char* name) { return {name, Kind::Text, 0, 0, {}}; }

std::vector<ProfileKeyRule> MakeRules() {
  const std::vector<ProfileFieldRule> dayRecord = {Int("CurrentDayRecieve", 0, kLastDayOfYear), Int("CurrentYearRecieve", 0, kLastYear)};
  // Unnamed patterns for the tutorial record, copied and named below.
  const ProfileFieldRule lesson = {"", Kind::Object, 0, 0, {Flag("Complete"), Text("key")}};
  const ProfileFieldRule step = {"", Kind::Object, 0, 0, {Flag("Complete")}};
  // Takes the rule by value, so the shared pattern stays unnamed. The name is kept as a pointer
  // and must outlive the rules, as the literals used here do.
  auto named = [](ProfileFieldRule r, const char* name) {
    r.name = name;
    return r;
  };
  std::vector<ProfileKeyRule> rules = {
      // The profile values, with the ranges GameData clamps them to when read.
      Whole(GameData::kCoin, 0, kMax),
      Whole(GameData::kBomb, 0, kMax),
      Switch(GameData::kSound),
      Switch(GameData::kMusic),
      Switch(GameData::kVibrate),
      Whole(GameData::kCurrentLevelPlay, 1, kMax),
      Whole(GameData::kHighestLevelPass, 1, kMax),
      Switch(GameData::kPlayIntro),
      Record(GameData::kCurrentDay, {Int("lastDay", 0, kLastDayOfYear), Int("lastYear", 0, kLastYear), Int("currentDay", 0, kMax)}),
      Record(Tutorial::kPrefKey, {named(lesson, "tutorialPlay"), named(step, "tutorialUseBomb"), named(step, "tutorialUseHint"),
                                  named(lesson, "tutorialUseSpin")}),
      // Progress of the reward tables.
      Record(MedalData::kPrefKey, {Int("expMedal", 0, kMax), Int("level", 0, kMax)}),
      Record(RagePointData::kPrefKey, {Int("currentRagePoint", 0, kMax), Int("indexRagePoint", 0, kMax)}),
      Record(ExtraWordRewardData::kPrefKey,
             {{"extraWords", Kind::TextList, 0, 0, {}}, Int("_currentNumberExtra", 0, kMax), Int("currentIndex", 0, kMax)}),
      // The daily gift calendar.
      Whole(DailyGiftData::kLastDayKey, 0, kLastDayOfYear),
      Whole(DailyGiftData::kLastYearKey, 0, kLastYear),
      {"DayGift", true, false, 0, 1, {}},
      {"completeThisWeek", true, false, 0, 1, {}},
      // Once-a-day offers and the social pages' one-time offers.
      Record(FreeGiftStore::kSpinFreeGift, dayRecord),
      Record(FreeGiftStore::kAdsFreeGift, dayRecord),
      Record(FreeGiftStore::kShareFBFreeGift, dayRecord),
      Switch("LogginFb"),
      Switch("joinGrounpFb"),
      Switch("FollowYoutube"),
      // The daily puzzle: the dates solved (a JSON list of date numbers), the streaks, the last date.
      Record("DailyPuzzleSolvedDays", {{"", Kind::IntegerList, kFirstDateKey, kLastDateKey, {}}}),
      Whole("DailyPuzzleStreak", 0, kMax),
      Whole("DailyPuzzleBestStreak", 0, kMax),
      Whole("DailyPuzzleLastSolved", 0, kLastDateKey),
      // Play for everyone.
      Switch(AccessibilityPrefs::kColorVisionMode),
      Switch(AccessibilityPrefs::kLargeText),
      Switch(AccessibilityPrefs::kReducedMotion),
  };
  return rules;
}

// A family member's id as the game writes it: decimal digits, no sign and no leading zero.
bool IsIdText(const std::string& text) {
  // "0" and "12" pass, while "07" and an empty text do not. Nine digits at most keep the id within
  // a 32-bit int.
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return false;
  // The cast matters because isdigit is undefined for a negative char, which bytes outside ASCII
  // can be.
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string Range(long long lo, long long hi) {
  if (lo == 0 && hi == 1) return "0 or 1";
  return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}

// Goes by the JSON type, not the value: 1 passes, but 1.0 is a floating-point number and true is a
// boolean, so both fail.
bool IsWhole(const Json& v) { return v.is_number_integer(); }

// Call only after IsWhole, and with hi not negative, since it is cast to unsigned here.
bool InRange(const Json& v, long long lo, long long hi) {
  if (v.is_number_unsigned()) {
    // Compared as unsigned first, because a number beyond the signed range would wrap:
    // 18446744073709551615 would read as -1. Once it is known to be at most hi, the cast for the
    // lower bound is exact.
    const unsigned long long u = v.get<unsigned long long>();
    return u <= static_cast<unsigned long long>(hi) && static_cast<long long>(u) >= lo;
  }
  const long long n = v.get<long long>();
  return n >= lo && n <= hi;
}

// Empty when `value` fits `field`; otherwise what is wrong, naming the field by its path.
std::string CheckField(const ProfileFieldRule& field, const Json& value, const std::string& path) {
  const std::string got = "; got " + JsonFields::Brief(value);
  switch (field.kind) {
    case Kind::Integer:
      // IsWhole has to come first, since InRange reads the value as an integer.
      if (!IsWhole(value) || !InRange(value, field.lo, field.hi)) return "field " + path + " must be " + Range(field.lo, field.hi) + got;
      return {};
    case Kind::Flag:
      // Older records kept a flag as 1 or 0; the game still reads those.
      if (value.is_boolean() || (IsWhole(value) && InRange(value, 0, 1))) return {};
      return "field " + path + " must be true or false" + got;
    case Kind::Text:
      if (!value.is_string()) return "field " + path + " must be a text" + got;
      return {};
    case Kind::TextList:
      if (!value.is_array()) return "field " + path + " must be a list of texts" + got;
      // An empty list has nothing to refuse and passes.
      for (const auto& item : value)
        if (!item.is_string()) return "field " + path + " must be a list of texts; it holds " + JsonFields::Brief(item);
      return {};
    case Kind::IntegerList:
    {
      const std::string list = "a list of whole numbers from " + std::to_string(field.lo) + " to " + std::to_string(field.hi);
      if (!value.is_array()) return "field " + path + " must be " + list + got;
      for (const auto& item : value)
        if (!IsWhole(item) || !InRange(item, field.lo, field.hi)) return "field " + path + " must be " + list + "; it holds " + JsonFields::Brief(item);
      return {};
    }
    case Kind::Object: {
      if (!value.is_object()) return "field " + path + " must be an object" + got;
      // Walks the fields of the value, not those of the rule. A field the record lacks is
      // therefore accepted, so {"level": 2} passes as medal progress, while an unknown name is
      // refused.
      for (const auto& [name, inner] : value.items()) {
        const ProfileFieldRule* rule = nullptr;
        for (const auto& f : field.fields)
          if (name == f.name) rule = &f;
        // Builds paths such as tutorialPlay.Complete; the empty path of the outermost object adds
        // no leading dot.
        const std::string innerPath = path.empty() ? name : path + "." + name;
        if (!rule) return "field " + innerPath + " is not part of the record";
        // Goes deeper only where a rule describes the field, so the nesting of the rules bounds
        // the recursion, not that of the value.
        if (std::string problem = CheckField(*rule, inner, innerPath); !problem.empty()) return problem;
      }
      return {};
    }
  }
  // Reached only by a kind with no case above, which then counts as fitting.
  return {};
}

}  // namespace

const std::vector<ProfileKeyRule>& ProfileKeyRules() {
  // Built on the first call and not changed afterwards, so the pointers FindProfileKeyRule returns
  // stay valid.
  static const std::vector<ProfileKeyRule> rules = MakeRules();
  return rules;
}

const ProfileKeyRule* FindProfileKeyRule(const std::string& key) {
  for (const auto& rule : ProfileKeyRules()) {
    // A plain rule needs the exact key. A family needs its name plus an id: "DayGift3" matches
    // "DayGift", but "DayGift" alone and "DayGift03" do not.
    if (!rule.family) {
      if (key == rule.name) return &rule;
    } else if (key.size() > rule.name.size() && key.compare(0, rule.name.size(), rule.name) == 0 &&
               IsIdText(key.substr(rule.name.size()))) {
      return &rule;
    }
  }
  return nullptr;
}

std::string CheckProfileValue(const std::string& key, const Json& value) {
  const std::string name = "\"" + key + "\"";
  const ProfileKeyRule* rule = FindProfileKeyRule(key);
  if (!rule) return name + ": not a key this game stores";
  // Plain keys and family members hold a bare whole number, with the bounds on the rule itself.
  if (!rule->record) {
    if (!IsWhole(value) || !InRange(value, rule->lo, rule->hi))
      return name + ": must be " + Range(rule->lo, rule->hi) + "; got " + JsonFields::Brief(value);
    return {};
  }
  // A record is stored as JSON inside a text, so the value must be a string first and is parsed a
  // second time below.
  if (!value.is_string()) return name + ": must be a text holding the record as JSON; got " + JsonFields::Brief(value);
  const auto record = Json::parse(value.get<std::string>(), nullptr, false);
  // A record of one unnamed field is that field's value itself (a list, say), not an object.
  const bool bare = rule->fields.size() == 1 && *rule->fields[0].name == '\0';
  // Of the rules above, only "DailyPuzzleSolvedDays" takes this path; its text is a list such as
  // [20261225].
  if (bare) {
    // Tested before CheckField, so that broken text is reported as not being JSON and not as a
    // wrong field.
    if (record.is_discarded()) return name + ": must be a text holding JSON; got " + JsonFields::Brief(value);
    if (std::string problem = CheckField(rule->fields[0], record, "(the whole value)"); !problem.empty()) return name + ": " + problem;
    return {};
  }
  if (record.is_discarded() || !record.is_object())
    return name + ": must be a text holding the record as a JSON object; got " + JsonFields::Brief(value);
  // Wraps the record's fields in one unnamed object rule, so CheckField can treat the whole record
  // like any nested object.
  const ProfileFieldRule whole = {"", Kind::Object, 0, 0, rule->fields};
  if (std::string problem = CheckField(whole, record, ""); !problem.empty()) return name + ": " + problem;
  return {};
}

}  // namespace Tavoro
