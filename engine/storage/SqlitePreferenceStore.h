#pragma once

#include "engine/storage/IPreferenceStore.h"
#include "engine/storage/PreferenceCache.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Tavoro {

// The desktop preference store: one SQLite file, "prefs.sqlite3", in the player's data folder, with
// one row per key in table prefs(key TEXT PRIMARY KEY, value). Integers are kept as INTEGER, floats
// as REAL, texts as TEXT. Reads come from a copy loaded at open; every set or delete goes to the file
// at once, in its own transaction. One store per file per process; main thread only.
class SqlitePreferenceStore : public IPreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  // Opens (or creates) the store in dataDir and never fails: a file that is not a usable store is
  // renamed to "prefs.sqlite3.corrupt-<UTC time>" with its -wal and -shm, and a fresh store takes its
  // place; when no file can be written at all the result is an in-memory store. Both are logged.
  static std::unique_ptr<IPreferenceStore> Open(const std::filesystem::path& dataDir);

  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  int GetInt(const std::string& key, int defaultValue = 0) override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;

  const std::filesystem::path& FilePath() const { return filePath; }

  // Every stored value, ordered by key, typed as stored.
  std::vector<PreferenceEntry> Entries() const;
  // Replaces every value with `values` in one transaction: on failure (why says what SQLite said)
  // the store holds what it held before.
  bool ReplaceAll(const std::vector<PreferenceEntry>& values, std::string& why);
  // Copies the whole store to `file` with SQLite's online backup, by way of a temporary file beside
  // it: `file` is then the complete copy, or whatever it was before. False with why.
  bool BackUpTo(const std::filesystem::path& file, std::string& why);
  // Replaces the whole store with the copy in `file` (one made by BackUpTo), in one transaction.
  bool RestoreFrom(const std::filesystem::path& file, std::string& why);
  // Reads the values of the store file `file` without changing anything on disk (no store is
  // created, nothing is set aside); false with why when it is missing or not a sound store.
  static bool ReadFile(const std::filesystem::path& file, std::vector<PreferenceEntry>& entries, std::string& why);

 private:
  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
  struct Attempt;

  SqlitePreferenceStore() = default;
  static Attempt OpenFile(const std::filesystem::path& file);
  void Write(const std::string& key, const PreferenceValue& value);
  void Run(sqlite3_stmt* statement, const std::string& what);

  std::filesystem::path filePath;
  PreferenceCache cache;
  // Declared before the statements so that they are finalized before the database is closed.
  Database db;
  Statement upsertStatement;
  Statement deleteStatement;
  Statement deleteAllStatement;
};

}  // namespace Tavoro
