// What only the file-backed store does: the file's layout, values a person edited into it by hand,
// and keeping play going when the file is broken or cannot be written.

#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "tests/engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <limits>

namespace Tavoro {
namespace {

namespace fs = std::filesystem;
using Testing::FilesStartingWith;
using Testing::LogCapture;
using Testing::ReadFile;
using Testing::TempDir;
using Testing::WriteFile;

constexpr const char* kAsidePrefix = "prefs.sqlite3.corrupt-";

// Runs SQL on a file directly, the way a person with a database tool would.
void Exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(code, SQLITE_OK) << message;
}

// Rows of a query as "a|b|c" lines.
std::vector<std::string> Query(const fs::path& file, const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_exec(
      db, sql.c_str(),
      [](void* out, int count, char** values, char**) {
        std::string row;
        for (int i = 0; i < count; ++i) {
          row += (i > 0 ? "|" : "") + std::string(values[i] != nullptr ? values[i] : "NULL");
        }
        static_cast<std::vector<std::string>*>(out)->push_back(row);
        return 0;
      },
      &rows, nullptr);
  sqlite3_close(db);
  return rows;
}

bool IsSqlite(const std::unique_ptr<IPreferenceStore>& store) {
  return dynamic_cast<SqlitePreferenceStore*>(store.get()) != nullptr;
}

TEST(SqlitePreferenceStore, KeepsEachTypeAsItsOwnColumnTypeInAWalFile) {
  TempDir dir;
  {
    auto store = SqlitePreferenceStore::Open(dir.Path());
    ASSERT_TRUE(IsSqlite(store));
    store->SetInt("Coin", 100);
    store->SetFloat("Ratio", 0.5f);
    store->SetString("currentDay", "{\"lastDay\":1,\"lastYear\":2024,\"currentDay\":1}");
  }
  const fs::path file = dir.Path() / "prefs.sqlite3";
  EXPECT_EQ(Query(file, "SELECT key, typeof(value), value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"Coin|integer|100", "Ratio|real|0.5",
                                      "currentDay|text|{\"lastDay\":1,\"lastYear\":2024,\"currentDay\":1}"}));
  EXPECT_EQ(Query(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST(SqlitePreferenceStore, CreatesTheDataFolder) {
  TempDir dir;
  const fs::path nested = dir.Path() / "profile" / "slot1";
  {
    auto store = SqlitePreferenceStore::Open(nested);
    ASSERT_TRUE(IsSqlite(store));
    store->SetInt("Bomb", 6);
  }
  EXPECT_EQ(SqlitePreferenceStore::Open(nested)->GetInt("Bomb"), 6);
}

TEST(SqlitePreferenceStore, ReadsHandEditedValuesSafely) {
  TempDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite3";
  Exec(file,
       "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
       "INSERT INTO prefs VALUES('Coin', 5000000000), ('Debt', -5000000000), ('Huge', 1e300),"
       " ('Picture', x'00ff'), ('Nothing', NULL), (NULL, 3), ('Bomb', 6);");
  LogCapture log;
  auto store = SqlitePreferenceStore::Open(dir.Path());
  ASSERT_TRUE(IsSqlite(store));
  EXPECT_EQ(store->GetInt("Coin"), std::numeric_limits<int>::max());
  EXPECT_EQ(store->GetInt("Debt"), std::numeric_limits<int>::min());
  EXPECT_EQ(store->GetFloat("Coin"), 5e9f);
  EXPECT_EQ(store->GetFloat("Huge"), std::numeric_limits<float>::max());
  EXPECT_EQ(store->GetInt("Picture", 4), 4);
  EXPECT_EQ(store->GetString("Picture", "x"), "x");
  EXPECT_TRUE(store->HasKey("Picture"));
  EXPECT_EQ(store->GetInt("Nothing", 9), 9);
  EXPECT_EQ(store->GetInt("Bomb"), 6);
  EXPECT_EQ(log.Count("Preference Coin holds 5000000000, outside the integer range; read as 2147483647"), 1)
      << log.Text();
  EXPECT_EQ(log.Count("Preference Huge holds"), 1) << log.Text();
  EXPECT_EQ(log.Count("Preference Picture holds a value of no readable type"), 1) << log.Text();
  EXPECT_EQ(log.Count("row without a key"), 1) << log.Text();
  EXPECT_TRUE(FilesStartingWith(dir.Path(), kAsidePrefix).empty());

  // Writing over a hand-edited value repairs it.
  store->SetInt("Coin", 10);
  store.reset();
  EXPECT_EQ(Query(file, "SELECT typeof(value), value FROM prefs WHERE key = 'Coin'"),
            std::vector<std::string>{"integer|10"});
}

TEST(SqlitePreferenceStore, GarbageFileIsKeptAsideByteForByteAndAFreshStoreTakesOver) {
  TempDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite3";
  std::string garbage;
  for (int i = 0; i < 300; ++i) {
    garbage += "this is not a database, line " + std::to_string(i) + "\n";
  }
  WriteFile(file, garbage);
  WriteFile(dir.Path() / "prefs.sqlite3-wal", "stale journal");
  WriteFile(dir.Path() / "prefs.sqlite3-shm", "stale index");

  LogCapture log;
  {
    auto store = SqlitePreferenceStore::Open(dir.Path());
    ASSERT_TRUE(IsSqlite(store));
    EXPECT_EQ(store->GetInt("Coin", 100), 100);
    store->SetInt("Coin", 120);
  }
  const auto aside = FilesStartingWith(dir.Path(), kAsidePrefix);
  ASSERT_EQ(aside.size(), 3u) << log.Text();
  EXPECT_EQ(ReadFile(dir.Path() / aside[0]), garbage);
  EXPECT_EQ(aside[1], aside[0] + "-shm");
  EXPECT_EQ(aside[2], aside[0] + "-wal");
  EXPECT_EQ(ReadFile(dir.Path() / aside[1]), "stale index");
  EXPECT_EQ(ReadFile(dir.Path() / aside[2]), "stale journal");
  EXPECT_EQ(log.Count("error Preference store " + file.string() + " is unusable"), 1) << log.Text();
  EXPECT_EQ(log.Count("kept as " + aside[0]), 1) << log.Text();

  auto reopened = SqlitePreferenceStore::Open(dir.Path());
  EXPECT_EQ(reopened->GetInt("Coin"), 120);
  EXPECT_EQ(FilesStartingWith(dir.Path(), kAsidePrefix).size(), 3u);
}

TEST(SqlitePreferenceStore, RepeatedFaultsKeepEveryBadFile) {
  TempDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite3";
  for (const char* garbage : {"first bad file .................", "second bad file ................"}) {
    WriteFile(file, std::string(garbage) + std::string(2000, '#'));
    auto store = SqlitePreferenceStore::Open(dir.Path());
    ASSERT_TRUE(IsSqlite(store));
    store.reset();
    fs::remove(file);  // make room for the next bad file
  }
  const auto aside = FilesStartingWith(dir.Path(), kAsidePrefix);
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_NE(ReadFile(dir.Path() / aside[0]), ReadFile(dir.Path() / aside[1]));
}

// A good store with enough rows to span several pages, checkpointed into the main file. With
// withFreePages the first rows are deleted again, leaving whole pages on the free list.
void WriteSizableStore(const fs::path& dir, bool withFreePages = false) {
  auto store = SqlitePreferenceStore::Open(dir);
  for (int i = 0; i < 400; ++i) {
    store->SetString("Level" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
  }
  for (int i = 0; withFreePages && i < 200; ++i) {
    store->DeleteKey("Level" + std::to_string(i));
  }
}

void Truncate(const fs::path& file, double fraction) {
  fs::resize_file(file, static_cast<std::uintmax_t>(static_cast<double>(fs::file_size(file)) * fraction));
}

struct BrokenStore {
  const char* name;
  std::function<void(const fs::path& dir)> make;
  const char* reason;  // what the log gives as the fault; nullptr when the file is fine to use as it is
};

const BrokenStore kBrokenStores[] = {
    // SQLite reads an empty file as an empty database: nothing to keep, it simply becomes the store.
    {"EmptyFile", [](const fs::path& dir) { WriteFile(dir / "prefs.sqlite3", ""); }, nullptr},
    // ...but SQLite would delete a journal beside an empty file, so that pair is kept instead.
    {"EmptyFileWithAJournal",
     [](const fs::path& dir) {
       WriteFile(dir / "prefs.sqlite3", "");
       WriteFile(dir / "prefs.sqlite3-wal", std::string(4096, '\x01'));
     },
     "its -wal file is not"},
    {"Garbage", [](const fs::path& dir) { WriteFile(dir / "prefs.sqlite3", std::string(8192, '\x5a')); },
     "not a database file"},
    {"HeaderOnly", [](const fs::path& dir) { WriteFile(dir / "prefs.sqlite3", "SQLite format 3"); },
     "not a database file"},
    {"TruncatedToAFewBytes",
     [](const fs::path& dir) {
       WriteSizableStore(dir);
       fs::resize_file(dir / "prefs.sqlite3", 60);
     },
     "not a database file"},
    {"TruncatedToHalf",
     [](const fs::path& dir) {
       WriteSizableStore(dir);
       Truncate(dir / "prefs.sqlite3", 0.5);
     },
     "malformed"},
    {"DamagedPages",
     [](const fs::path& dir) {
       WriteSizableStore(dir);
       std::string bytes = ReadFile(dir / "prefs.sqlite3");
       for (std::size_t i = 4096; i < bytes.size(); i += 97) {
         bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
       }
       WriteFile(dir / "prefs.sqlite3", bytes);
     },
     "malformed"},
    // Every page reads fine, only the bookkeeping is off: the integrity check is what finds it.
    {"WrongFreeListCount",
     [](const fs::path& dir) {
       WriteSizableStore(dir, true);
       std::string bytes = ReadFile(dir / "prefs.sqlite3");
       ASSERT_NE(bytes[39], 0) << "the store was meant to have free pages";
       bytes[39] = static_cast<char>(bytes[39] + 1);  // low byte of the free-list page count
       WriteFile(dir / "prefs.sqlite3", bytes);
     },
     "integrity check failed"},
    {"PrefsTableWithOtherColumns",
     [](const fs::path& dir) {
       Exec(dir / "prefs.sqlite3",
            "CREATE TABLE prefs(id INTEGER PRIMARY KEY, key TEXT, value); INSERT INTO prefs VALUES(1, 'Coin', 5);");
     },
     "wrong columns"},
    {"PrefsTableWithoutPrimaryKey",
     [](const fs::path& dir) { Exec(dir / "prefs.sqlite3", "CREATE TABLE prefs(key TEXT, value);"); },
     "wrong columns"},
    {"IntegerKeys",
     [](const fs::path& dir) { Exec(dir / "prefs.sqlite3", "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value);"); },
     "wrong columns"},
    {"SomeoneElsesDatabase",
     [](const fs::path& dir) { Exec(dir / "prefs.sqlite3", "CREATE TABLE scores(name TEXT, points INTEGER);"); },
     "other tables and no prefs table"},
    {"FolderInTheWay", [](const fs::path& dir) { fs::create_directory(dir / "prefs.sqlite3"); }, "not a regular file"},
};

class BrokenStoreTest : public testing::TestWithParam<BrokenStore> {};

TEST_P(BrokenStoreTest, OpensAWorkingStoreAndKeepsTheOldFileWhenItHeldAnything) {
  TempDir dir;
  GetParam().make(dir.Path());
  LogCapture log;
  {
    auto store = SqlitePreferenceStore::Open(dir.Path());
    ASSERT_TRUE(IsSqlite(store)) << log.Text();
    store->SetInt("Coin", 77);
    store->SetString("Tutorial", "{}");
    EXPECT_EQ(store->GetInt("Coin"), 77);
  }
  // Kept files, not counting the -wal and -shm that go with them.
  std::vector<std::string> aside;
  for (const std::string& name : FilesStartingWith(dir.Path(), kAsidePrefix)) {
    if (!name.ends_with("-wal") && !name.ends_with("-shm")) {
      aside.push_back(name);
    }
  }
  if (GetParam().reason != nullptr) {
    EXPECT_EQ(aside.size(), 1u) << log.Text();
    EXPECT_EQ(log.Count("is unusable"), 1) << log.Text();
    EXPECT_EQ(log.Count(GetParam().reason), 1) << log.Text();
  } else {
    EXPECT_TRUE(aside.empty()) << log.Text();
    EXPECT_EQ(log.Count("error"), 0) << log.Text();
  }

  LogCapture reopenLog;
  auto reopened = SqlitePreferenceStore::Open(dir.Path());
  EXPECT_EQ(reopened->GetInt("Coin"), 77);
  EXPECT_EQ(reopened->GetString("Tutorial"), "{}");
  EXPECT_EQ(reopenLog.Count("error"), 0) << reopenLog.Text();
}

INSTANTIATE_TEST_SUITE_P(Stores, BrokenStoreTest, testing::ValuesIn(kBrokenStores),
                         [](const testing::TestParamInfo<BrokenStore>& info) { return std::string(info.param.name); });

TEST(SqlitePreferenceStore, FallsBackToMemoryWhenNoFileCanBeWritten) {
  TempDir dir;
  // A folder cannot be made below a plain file, whoever runs the test.
  WriteFile(dir.Path() / "blocker", "a file, not a folder");
  LogCapture log;
  auto store = SqlitePreferenceStore::Open(dir.Path() / "blocker" / "data");
  ASSERT_NE(dynamic_cast<MemoryPreferenceStore*>(store.get()), nullptr);
  EXPECT_EQ(log.Count("error"), 1) << log.Text();
  store->SetInt("Coin", 90);
  EXPECT_EQ(store->GetInt("Coin"), 90);
}

TEST(SqlitePreferenceStore, ReadsAWriteAheadLogLeftByAKilledRun) {
  TempDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite3";
  auto store = SqlitePreferenceStore::Open(dir.Path());
  store->SetInt("Coin", 300);
  // Copy the files while the store is open: the value is still only in the -wal file, as after a
  // kill. A copy of a live store is what a killed process leaves behind.
  const TempDir copy;
  ASSERT_TRUE(fs::exists(dir.Path() / "prefs.sqlite3-wal"));
  for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal"}) {
    fs::copy_file(dir.Path() / name, copy.Path() / name);
  }
  EXPECT_EQ(SqlitePreferenceStore::Open(copy.Path())->GetInt("Coin"), 300);
}

}  // namespace
}  // namespace Tavoro
