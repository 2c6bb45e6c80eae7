#include "engine/storage/SqlitePreferenceStore.h"

#include "engine/storage/MemoryPreferenceStore.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <chrono>
#include <ctime>
#include <system_error>

namespace Tavoro {

namespace fs = std::filesystem;

namespace {

// Whether an open failed because of the file itself (set it aside and start afresh) or because of
// its surroundings (read-only folder, full disk, a lock held by another process): a good file must
// never be moved away for the latter.
enum class Fault { None, BadFile, Unavailable };

Fault Classify(int resultCode) {
  switch (resultCode & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return Fault::BadFile;
    default:
      return Fault::Unavailable;
  }
}

bool EqualsIgnoringCase(const char* text, const char* expected) {
  if (text == nullptr) {
    return false;
  }
  for (; *text != '\0' && *expected != '\0'; ++text, ++expected) {
    if (std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*expected))) {
      return false;
    }
  }
  return *text == *expected;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
  return buffer;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) { return fs::path(file.string() + suffix); }

bool Exists(const fs::path& path) {
  std::error_code ignored;
  return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

// Renames the file and its journal companions out of the way. The companions keep SQLite's naming
// ("<name>-wal") under the new name, so whoever opens the kept file later sees it as it was.
// Returns the new name, or an empty path when the main file could not be moved.
fs::path SetAside(const fs::path& file) {
  const std::string stamp = UtcStamp();
  fs::path aside;
  for (int attempt = 1;; ++attempt) {
    aside = WithSuffix(file, ".corrupt-" + stamp + (attempt == 1 ? "" : "-" + std::to_string(attempt)));
    if (!Exists(aside) && !Exists(WithSuffix(aside, "-wal")) && !Exists(WithSuffix(aside, "-shm"))) {
      break;
    }
  }
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    spdlog::error("Could not move the unusable preference store {} aside ({})", file.string(), ec.message());
    return {};
  }
  for (const char* companion : {"-wal", "-shm"}) {
    if (Exists(WithSuffix(file, companion))) {
      fs::rename(WithSuffix(file, companion), WithSuffix(aside, companion), ec);
      if (ec) {
        spdlog::error("Could not move {} aside ({})", WithSuffix(file, companion).string(), ec.message());
      }
    }
  }
  return aside;
}

// Turns away what is plainly not a database before SQLite opens it. SQLite would treat a -wal file
// next to such a file as its own and might delete it, and the bad file is to be kept as found.
std::string ForeignFileReason(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) {
    return {};
  }
  if (size == 0) {
    const bool journalLeft = fs::file_size(WithSuffix(file, "-wal"), ec) > 0 && !ec;
    return journalLeft ? "it is empty but its -wal file is not" : std::string();
  }
  static constexpr char kMagic[] = "SQLite format 3";  // the terminating zero is part of the magic
  char header[sizeof kMagic] = {};
  std::ifstream in(file, std::ios::binary);
  in.read(header, sizeof header);
  if (size < 100 || !in || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    return "it is not a database file";
  }
  return {};
}

}  // namespace

struct SqlitePreferenceStore::Attempt {
  std::unique_ptr<SqlitePreferenceStore> store;
  Fault fault = Fault::None;
  std::string reason;
};

void SqlitePreferenceStore::DatabaseCloser::operator()(sqlite3* database) const { sqlite3_close_v2(database); }

void SqlitePreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

SqlitePreferenceStore::Attempt SqlitePreferenceStore::OpenFile(const fs::path& file) {
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore());
  store->filePath = file;
  std::error_code ec;
  if (Exists(file) && !fs::is_regular_file(file, ec)) {
    return {nullptr, Fault::BadFile, "it is not a regular file"};
  }
  if (std::string reason = ForeignFileReason(file); !reason.empty()) {
    return {nullptr, Fault::BadFile, std::move(reason)};
  }

  sqlite3* opened = nullptr;
  const int openCode = sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  store->db.reset(opened);
  sqlite3* db = store->db.get();
  auto failure = [db](int code) {
    return Attempt{nullptr, Classify(code), db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
  };
  if (openCode != SQLITE_OK) {
    return failure(openCode);
  }
  sqlite3_extended_result_codes(db, 1);
  // Until the file has proven good, closing it must not checkpoint into it or delete its -wal file:
  // a file that is set aside is kept exactly as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Rides out a checkpoint or a brief lock by another connection instead of dropping the write.
  sqlite3_busy_timeout(db, 1000);

  // Runs a statement to completion; the first column of the first row lands in firstValue.
  auto run = [db](const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* handle = nullptr;
    int result = sqlite3_prepare_v2(db, sql, -1, &handle, nullptr);
    Statement statement(handle);
    if (result != SQLITE_OK) {
      return result;
    }
    bool first = true;
    while ((result = sqlite3_step(handle)) == SQLITE_ROW) {
      if (first && firstValue != nullptr) {
        *firstValue = ColumnText(handle, 0);
      }
      first = false;
    }
    return result == SQLITE_DONE ? SQLITE_OK : result;
  };

  std::string verdict;
  if (const int code = run("PRAGMA quick_check", &verdict); code != SQLITE_OK) {
    return failure(code);
  }
  if (verdict != "ok") {
    return {nullptr, Fault::BadFile, "integrity check failed: " + verdict};
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    return {nullptr, Fault::Unavailable, "the file is read-only"};
  }

  {
    sqlite3_stmt* handle = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &handle, nullptr);
    Statement columns(handle);
    if (code != SQLITE_OK) {
      return failure(code);
    }
    int count = 0;
    bool keyColumn = false;
    bool valueColumn = false;
    while ((code = sqlite3_step(handle)) == SQLITE_ROW) {
      ++count;
      const std::string name = ColumnText(handle, 1);
      if (name == "key") {
        keyColumn = EqualsIgnoringCase(reinterpret_cast<const char*>(sqlite3_column_text(handle, 2)), "TEXT") &&
                    sqlite3_column_int(handle, 5) == 1;
      } else if (name == "value") {
        valueColumn = sqlite3_column_int(handle, 5) == 0;
      }
    }
    if (code != SQLITE_DONE) {
      return failure(code);
    }
    if (count == 0) {
      std::string tables;
      if (const int countCode = run("SELECT count(*) FROM sqlite_master", &tables); countCode != SQLITE_OK) {
        return failure(countCode);
      }
      if (tables != "0") {
        return {nullptr, Fault::BadFile, "it holds other tables and no prefs table"};
      }
      if (const int createCode = run("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)"); createCode != SQLITE_OK) {
        return failure(createCode);
      }
    } else if (count != 2 || !keyColumn || !valueColumn) {
      return {nullptr, Fault::BadFile, "its prefs table has the wrong columns"};
    }
  }

  // Only a file that passed every check is switched to WAL: a file set aside stays as it was.
  //
  // Durability: a set must survive the game being killed right after it returns. In WAL mode a
  // commit is complete once its frames are written to the -wal file; with synchronous=NORMAL that
  // write is not fsynced until the next checkpoint, but it already sits in the operating system's
  // cache, which outlives a killed process. Only a power cut or an OS crash could lose the last few
  // sets, and even then the file stays consistent. Paying an fsync per set (synchronous=FULL) would
  // stall the main thread on every coin change for a risk the game does not need to cover.
  std::string journalMode;
  if (const int code = run("PRAGMA journal_mode=WAL", &journalMode); code != SQLITE_OK) {
    return failure(code);
  }
  if (EqualsIgnoringCase(journalMode.c_str(), "wal")) {
    run("PRAGMA synchronous=NORMAL");
  } else {
    // Without WAL (a file system without shared memory) only a synced rollback journal is safe.
    spdlog::warn("Preference store {} runs in {} journal mode; every set is synced to disk", file.string(), journalMode);
    run("PRAGMA synchronous=FULL");
  }

  {
    sqlite3_stmt* handle = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &handle, nullptr);
    Statement rows(handle);
    if (code != SQLITE_OK) {
      return failure(code);
    }
    while ((code = sqlite3_step(handle)) == SQLITE_ROW) {
      if (sqlite3_column_type(handle, 0) == SQLITE_NULL) {
        spdlog::warn("Preference store {} has a row without a key; it is ignored", file.string());
        continue;
      }
      const std::string key = ColumnText(handle, 0);
      switch (sqlite3_column_type(handle, 1)) {
        case SQLITE_INTEGER:
          store->cache.Put(key, static_cast<std::int64_t>(sqlite3_column_int64(handle, 1)));
          break;
        case SQLITE_FLOAT:
          store->cache.Put(key, sqlite3_column_double(handle, 1));
          break;
        case SQLITE_TEXT:
          store->cache.Put(key, ColumnText(handle, 1));
          break;
        default:
          store->cache.Put(key, std::monostate{});
          break;
      }
    }
    if (code != SQLITE_DONE) {
      return failure(code);
    }
  }

  const std::pair<Statement*, const char*> statements[] = {
      {&store->upsertStatement,
       "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&store->deleteStatement, "DELETE FROM prefs WHERE key = ?1"},
      {&store->deleteAllStatement, "DELETE FROM prefs"},
  };
  for (const auto& [statement, sql] : statements) {
    sqlite3_stmt* handle = nullptr;
    const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &handle, nullptr);
    statement->reset(handle);
    if (code != SQLITE_OK) {
      return failure(code);
    }
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {std::move(store), Fault::None, {}};
}

std::unique_ptr<IPreferenceStore> SqlitePreferenceStore::Open(const fs::path& dataDir) {
  const fs::path file = dataDir / kFileName;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    spdlog::error("Cannot create the data folder {} ({}); preferences last only until the game quits", dataDir.string(),
                  ec.message());
    return std::make_unique<MemoryPreferenceStore>();
  }

  Attempt attempt = OpenFile(file);
  if (attempt.fault == Fault::BadFile) {
    const fs::path aside = SetAside(file);
    if (aside.empty()) {
      spdlog::error("Preference store {} is unusable ({}); preferences last only until the game quits", file.string(),
                    attempt.reason);
      return std::make_unique<MemoryPreferenceStore>();
    }
    spdlog::error("Preference store {} is unusable ({}); kept as {} and started afresh", file.string(), attempt.reason,
                  aside.filename().string());
    attempt = OpenFile(file);
  }
  if (!attempt.store) {
    spdlog::error("Cannot open the preference store {} ({}); preferences last only until the game quits", file.string(),
                  attempt.reason);
    return std::make_unique<MemoryPreferenceStore>();
  }
  spdlog::info("Preferences opened from {} with {} keys", file.string(), attempt.store->cache.Size());
  return std::move(attempt.store);
}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) { return cache.GetInt(key, defaultValue); }

float SqlitePreferenceStore::GetFloat(const std::string& key, float defaultValue) {
  return cache.GetFloat(key, defaultValue);
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
  return cache.GetString(key, defaultValue);
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) { Write(key, static_cast<std::int64_t>(value)); }

void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
  if (PreferenceCache::IsStorableFloat(key, value)) {
    Write(key, static_cast<double>(value));
  }
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }

bool SqlitePreferenceStore::HasKey(const std::string& key) { return cache.Has(key); }

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
  cache.Erase(key);
  sqlite3_stmt* statement = deleteStatement.get();
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  Run(statement, key);
}

void SqlitePreferenceStore::DeleteAll() {
  cache.Clear();
  Run(deleteAllStatement.get(), "(all keys)");
}

void SqlitePreferenceStore::Write(const std::string& key, const PreferenceValue& value) {
  sqlite3_stmt* statement = upsertStatement.get();
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const auto* integer = std::get_if<std::int64_t>(&value)) {
    sqlite3_bind_int64(statement, 2, *integer);
  } else if (const auto* real = std::get_if<double>(&value)) {
    sqlite3_bind_double(statement, 2, *real);
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    sqlite3_bind_text(statement, 2, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
  }
  Run(statement, key);
  // The copy in memory follows the set even when the file refused it, so this run stays coherent.
  cache.Put(key, value);
}

void SqlitePreferenceStore::Run(sqlite3_stmt* statement, const std::string& what) {
  const int code = sqlite3_step(statement);
  if (code != SQLITE_DONE) {
    spdlog::error("Preference {} was not saved to {} ({})", what, filePath.string(), sqlite3_errmsg(db.get()));
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

}  // namespace Tavoro
