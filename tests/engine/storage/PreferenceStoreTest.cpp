// Behaviour every preference store shares, run against the in-memory store, the SQLite store, and
// the SQLite store read back after a reopen (which proves the values went to the file, not just to
// its cache).

#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>

namespace Tavoro {
namespace {

using Testing::LogCapture;
using Testing::TempDir;

// Sqlite and SqliteReopened are set up alike and differ only in what Checkpoint does.
enum class StoreKind { Memory, Sqlite, SqliteReopened };

// Supplies the last part of each test's name. GoogleTest accepts only letters, digits and
// underscores there, and the names must differ.
std::string KindName(const testing::TestParamInfo<StoreKind>& info) {
  switch (info.param) {
    case StoreKind::Memory: return "Memory";
    case StoreKind::Sqlite: return "Sqlite";
    case StoreKind::SqliteReopened: return "SqliteReopened";
  }
  return "Unknown";
}

class PreferenceStoreTest : public testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    if (GetParam() == StoreKind::Memory) {
      store = std::make_unique<MemoryPreferenceStore>();
    } else {
      store = SqlitePreferenceStore::Open(dir.Path());
      // Open returns the interface type, so the cast makes sure the store under test really is the
      // SQLite one before any result is credited to it.
      ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
    }
  }

  // The point between writing and reading: for the reopened kind the store is closed and opened
  // again from its file.
  void Checkpoint() {
    if (GetParam() == StoreKind::SqliteReopened) {
      // Closes the old store before the new one opens. Assigning directly would run Open while the
      // first store still had the file in use.
      store.reset();
      store = SqlitePreferenceStore::Open(dir.Path());
    }
  }

  // Declared before store so that it is destroyed after it: the store is closed while its folder
  // still exists.
  TempDir dir;
  std::unique_ptr<IPreferenceStore> store;
};

// A value of one of the three preference types.
using Typed = std::variant<int, float, std::string>;

// The alternative held by value picks the setter, so the type written in a table row is the type
// that gets stored.
void Set(IPreferenceStore& store, const std::string& key, const Typed& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The branches must be chosen at compile time: the lambda is compiled for each
        // alternative, and SetInt with a string would not compile.
        if constexpr (std::is_same_v<T, int>) {
          store.SetInt(key, v);
        } else if constexpr (std::is_same_v<T, float>) {
          store.SetFloat(key, v);
        } else {
          store.SetString(key, v);
        }
      },
      value);
}

// Reads key as the type of defaultValue.
Typed Get(IPreferenceStore& store, const std::string& key, const Typed& defaultValue) {
  // The lambda names Typed as its return type because visit needs the same type from each
  // alternative, while the getters return int, float and string.
  return std::visit(
      [&](const auto& d) -> Typed {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, int>) {
          return store.GetInt(key, d);
        } else if constexpr (std::is_same_v<T, float>) {
          return store.GetFloat(key, d);
        } else {
          return store.GetString(key, d);
        }
      },
      defaultValue);
}

// Puts the type in front of the value so that failures tell 42 and 42.0f apart: "int 42" and
// "float 42.000000".
std::string Show(const Typed& value) {
  return std::visit(
      [](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return "text \"" + v + "\"";
        } else if constexpr (std::is_same_v<T, int>) {
          return "int " + std::to_string(v);
        } else {
          return "float " + std::to_string(v);
        }
      },
      value);
}

// expected is compared as a variant, so a result with the right number but the wrong type fails
// too.
struct TypeCase {
  Typed stored;
  Typed defaultValue;  // its type is the type asked for
  Typed expected;
  bool warns;
};

// A row's position gives its key. Whole floats are not turned into integers: 2.0f read as an int
// gives the default 7 and a warning. The text with a NUL inside passes its length, 10, because a
// plain literal would be cut after "nul".
const TypeCase kTypeCases[] = {
    // Same type in, same type out, including the values most easily mistaken for "absent".
    {42, 7, 42, false},
    {0, 7, 0, false},
    {std::numeric_limits<int>::min(), 7, std::numeric_limits<int>::min(), false},
    {std::numeric_limits<int>::max(), 7, std::numeric_limits<int>::max(), false},
    {1.5f, 7.0f, 1.5f, false},
    {0.1f, 7.0f, 0.1f, false},
    {-0.0f, 7.0f, -0.0f, false},
    {std::numeric_limits<float>::max(), 7.0f, std::numeric_limits<float>::max(), false},
    {-std::numeric_limits<float>::infinity(), 7.0f, -std::numeric_limits<float>::infinity(), false},
    {std::string("hello"), std::string("d"), std::string("hello"), false},
    {std::string(""), std::string("d"), std::string(""), false},
    {std::string("{\"lastDay\":3,\"currentDay\":1}"), std::string(), std::string("{\"lastDay\":3,\"currentDay\":1}"), false},
    {std::string("it's \"quoted\" -- ünïcödé ✓"), std::string(), std::string("it's \"quoted\" -- ünïcödé ✓"), false},
    {std::string("nul\0inside", 10), std::string(), std::string("nul\0inside", 10), false},
    // An integer may be read as a float.
    {42, 7.0f, 42.0f, false},
    {-3, 7.0f, -3.0f, false},
    // Every other crossing gives the default and a warning; texts are never parsed as numbers.
    {42, std::string("d"), std::string("d"), true},
    {2.0f, 7, 7, true},
    {1.5f, std::string("d"), std::string("d"), true},
    {std::string("12"), 7, 7, true},
    {std::string("1.5"), 7.0f, 7.0f, true},
};

TEST_P(PreferenceStoreTest, ReadsBackEachTypeAndGivesTheDefaultForAnotherType) {
  // All rows are stored before the checkpoint, each under its own key, so a single reopen serves
  // the whole table.
  for (std::size_t i = 0; i < std::size(kTypeCases); ++i) {
    Set(*store, "key" + std::to_string(i), kTypeCases[i].stored);
  }
  Checkpoint();
  for (std::size_t i = 0; i < std::size(kTypeCases); ++i) {
    const TypeCase& c = kTypeCases[i];
    const std::string key = "key" + std::to_string(i);
    SCOPED_TRACE(Show(c.stored) + " read as " + Show(c.defaultValue));
    // A new capture for each row, so the count below covers this read alone.
    LogCapture log;
    const Typed got = Get(*store, key, c.defaultValue);
    EXPECT_EQ(got, c.expected) << "got " << Show(got);
    // -0.0f equals 0.0f in a comparison, so a lost sign would slip past the check above and needs
    // one of its own.
    if (const float* f = std::get_if<float>(&got)) {
      EXPECT_EQ(std::signbit(*f), std::signbit(std::get<float>(c.expected)));
    }
    // The word after the key keeps key1 from also matching messages about key10.
    EXPECT_EQ(log.Count("Preference " + key + " holds"), c.warns ? 1 : 0) << log.Text();
  }
}

TEST_P(PreferenceStoreTest, AbsentKeysGiveTheDefaultWithoutCreatingTheKey) {
  LogCapture log;
  EXPECT_EQ(store->GetInt("Coin", 100), 100);
  EXPECT_EQ(store->GetInt("Coin"), 0);
  EXPECT_EQ(store->GetFloat("Volume", 0.5f), 0.5f);
  EXPECT_EQ(store->GetFloat("Volume"), 0.0f);
  EXPECT_EQ(store->GetString("Tutorial", "none"), "none");
  EXPECT_EQ(store->GetString("Tutorial"), "");
  // Comes after the reads, so a default that had been written to the file would show up as a key
  // after the reopen.
  Checkpoint();
  EXPECT_FALSE(store->HasKey("Coin"));
  EXPECT_FALSE(store->HasKey("Volume"));
  EXPECT_FALSE(store->HasKey("Tutorial"));
  // An absent key is normal and stays silent; only a value of another type is worth a warning.
  EXPECT_EQ(log.Count("warn"), 0) << log.Text();
}

TEST_P(PreferenceStoreTest, MismatchIsLoggedOncePerKeyUntilTheKeyIsWrittenAgain) {
  store->SetString("Coin", "lots");
  store->SetString("Bomb", "many");
  Checkpoint();
  LogCapture log;
  // Ten mismatched reads of Coin give one line. The int and float reads share it, so the limit is
  // per key and not per type asked for. Bomb still gets its own line.
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_EQ(store->GetInt("Coin", 100), 100);
    EXPECT_EQ(store->GetFloat("Coin", 1.0f), 1.0f);
  }
  EXPECT_EQ(store->GetInt("Bomb", 6), 6);
  EXPECT_EQ(log.Count("Preference Coin holds a text where"), 1) << log.Text();
  EXPECT_EQ(log.Count("Preference Bomb holds a text where an integer was asked for"), 1) << log.Text();

  // Writing the key makes it eligible for a warning again, and the new message names the new type.
  store->SetFloat("Coin", 2.5f);
  EXPECT_EQ(store->GetInt("Coin", 100), 100);
  EXPECT_EQ(log.Count("Preference Coin holds a float where an integer was asked for"), 1) << log.Text();
}

TEST_P(PreferenceStoreTest, OverwritingChangesTheValueAndItsType) {
  store->SetInt("Coin", 100);
  store->SetInt("Coin", 250);
  store->SetInt("Sound", 1);
  store->SetString("Sound", "on");
  store->SetFloat("Ratio", 1.0f);
  store->SetInt("Ratio", 3);
  Checkpoint();
  EXPECT_EQ(store->GetInt("Coin"), 250);
  EXPECT_EQ(store->GetString("Sound"), "on");
  // Reading the old type gives the default, which shows that the earlier integer 1 did not survive
  // beside the text.
  EXPECT_EQ(store->GetInt("Sound", -1), -1);
  EXPECT_EQ(store->GetInt("Ratio"), 3);
}

TEST_P(PreferenceStoreTest, DeletedKeysStayDeleted) {
  store->SetInt("Coin", 100);
  store->SetFloat("Volume", 0.25f);
  store->SetString("Tutorial", "{}");
  Checkpoint();
  EXPECT_TRUE(store->HasKey("Coin"));
  EXPECT_TRUE(store->HasKey("Volume"));
  EXPECT_TRUE(store->HasKey("Tutorial"));

  store->DeleteKey("Coin");
  // Deleting a key that does not exist must do no harm to the others.
  store->DeleteKey("NeverSet");
  // Checked on both sides of the checkpoint: the deletion must show at once and also have reached
  // the file.
  EXPECT_FALSE(store->HasKey("Coin"));
  Checkpoint();
  EXPECT_FALSE(store->HasKey("Coin"));
  EXPECT_EQ(store->GetInt("Coin", 100), 100);
  EXPECT_TRUE(store->HasKey("Volume"));

  store->DeleteAll();
  Checkpoint();
  EXPECT_FALSE(store->HasKey("Volume"));
  EXPECT_FALSE(store->HasKey("Tutorial"));

  // The store is still usable after being emptied.
  store->SetInt("Coin", 5);
  Checkpoint();
  EXPECT_EQ(store->GetInt("Coin"), 5);
}

TEST_P(PreferenceStoreTest, NaNIsRefusedAndTheOldValueKept) {
  store->SetFloat("Volume", 0.75f);
  LogCapture log;
  store->SetFloat("Volume", std::numeric_limits<float>::quiet_NaN());
  // Volume has a value to keep and Fresh has none, so a refused write must neither overwrite a key
  // nor create one.
  store->SetFloat("Fresh", std::numeric_limits<float>::quiet_NaN());
  Checkpoint();
  EXPECT_EQ(store->GetFloat("Volume"), 0.75f);
  EXPECT_FALSE(store->HasKey("Fresh"));
  // Both refusals are logged, one for each key.
  EXPECT_EQ(log.Count("cannot hold NaN"), 2) << log.Text();
}

TEST_P(PreferenceStoreTest, KeysAreTakenLiterally) {
  // Keys that would break a statement built by pasting text, and keys that differ only slightly.
  const std::string keys[] = {"'; DROP TABLE prefs; --", "Robert'); DELETE FROM prefs;--", "a\"b", "%", "_",
                              "",  "DayGift8", "DayGift80", "coin", "Coin", "ключ", std::string("x\0y", 3)};
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    // Values start at 1 because GetInt gives 0 for an absent key, and a lost first key would
    // otherwise look correct.
    store->SetInt(keys[i], static_cast<int>(i) + 1);
  }
  Checkpoint();
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 1) << "key " << keys[i];
  }
  // The key "x\0y" must be kept at its full length of 3; cut at the NUL it would be stored as "x".
  EXPECT_FALSE(store->HasKey("x"));
  // % and _ are wildcards in SQL pattern matching. If the key were used as a pattern, this delete
  // would take other keys with it, so "_" must still be there afterwards.
  store->DeleteKey("%");
  Checkpoint();
  EXPECT_FALSE(store->HasKey("%"));
  EXPECT_TRUE(store->HasKey("_"));
}

// Runs each TEST_P once per kind, with names such as
// AllStores/PreferenceStoreTest.DeletedKeysStayDeleted/Sqlite.
INSTANTIATE_TEST_SUITE_P(AllStores, PreferenceStoreTest,
                         testing::Values(StoreKind::Memory, StoreKind::Sqlite, StoreKind::SqliteReopened), KindName);

TEST(MemoryPreferenceStore, ClampsIntegersBeyondTheIntRangeAndLogsOnce) {
  MemoryPreferenceStore store;
  // PutRaw takes a 64-bit value, which SetInt cannot be given. 5,000,000,000 is above the int
  // maximum of 2,147,483,647, so an unclamped conversion would yield an unrelated number.
  store.PutRaw("Coin", std::int64_t{5'000'000'000});
  store.PutRaw("Debt", std::int64_t{-5'000'000'000});
  LogCapture log;
  EXPECT_EQ(store.GetInt("Coin"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetInt("Coin"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetInt("Debt"), std::numeric_limits<int>::min());
  // A float can represent this size, so the clamp applies to integer reads only.
  EXPECT_EQ(store.GetFloat("Coin"), 5e9f);
  // Coin was read twice as an integer but is reported once, with its real value and not the
  // clamped one.
  EXPECT_EQ(log.Count("Preference Coin holds 5000000000, outside the integer range"), 1) << log.Text();
  EXPECT_EQ(log.Count("Preference Debt holds -5000000000"), 1) << log.Text();
}

}  // namespace
}  // namespace Tavoro
