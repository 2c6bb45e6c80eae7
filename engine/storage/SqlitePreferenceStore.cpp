#include "engine/storage/SqlitePreferenceStore.h"

#include "engine/storage/MemoryPreferenceStore.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <cctype>
#include <cstdio>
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

// A path as the path part of a file: URI (the characters that URIs reserve percent-encoded).
std::string UriPath(const fs::path& file) {
  const std::string plain = fs::absolute(file).string();
  std::string out;
  for (unsigned char c : plain) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// Reads every row of the prefs table into cache, keeping each value's stored type.
int LoadRows(sqlite3* db, PreferenceCache& cache, const fs::path& file) {
  sqlite3_stmt* handle = nullptr;
  int code = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &handle, nullptr);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> rows(handle, sqlite3_finalize);
  if (code != SQLITE_OK) {
    return code;
  }
  while ((code = sqlite3_step(handle)) == SQLITE_ROW) {
    if (sqlite3_column_type(handle, 0) == SQLITE_NULL) {
      spdlog::warn("Preference store {} has a row without a key; it is ignored", file.string());
      continue;
    }
    const std::string key = ColumnText(handle, 0);
    switch (sqlite3_column_type(handle, 1)) {
      case SQLITE_INTEGER:
        cache.Put(key, static_cast<std::int64_t>(sqlite3_column_int64(handle, 1)));
        break;
      case SQLITE_FLOAT:
        cache.Put(key, sqlite3_column_double(handle, 1));
        break;
      case SQLITE_TEXT:
        cache.Put(key, ColumnText(handle, 1));
        break;
      default:
        cache.Put(key, std::monostate{});
        break;
    }
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Runs statements that return no rows; false with SQLite's reason in why.
bool Exec(sqlite3* db, const char* sql, std::string& why) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) {
    return true;
  }
  why = message != nullptr ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// Copies every page of `from` into `to` in one step, which SQLite writes as one transaction.
bool CopyDatabase(sqlite3* from, sqlite3* to, std::string& why) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (backup == nullptr) {
    why = sqlite3_errmsg(to);
    return false;
  }
  const int step = sqlite3_backup_step(backup, -1);
  const int finish = sqlite3_backup_finish(backup);
  if (step != SQLITE_DONE || finish != SQLITE_OK) {
    why = sqlite3_errstr(step != SQLITE_DONE ? step : finish);
    return false;
  }
  return true;
}

// Binds one row of the upsert: the key, then the value in its own SQLite type (none as NULL).
// The texts are bound without a copy, so they must outlive the statement's step.
void BindKeyAndValue(sqlite3_stmt* statement, const std::string& key, const PreferenceValue& value) {
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const auto* integer = std::get_if<std::int64_t>(&value)) {
    sqlite3_bind_int64(statement, 2, *integer);
  } else if (const auto* real = std::get_if<double>(&value)) {
    sqlite3_bind_double(statement, 2, *real);
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    sqlite3_bind_text(statement, 2, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
  } else {
    sqlite3_bind_null(statement, 2);
  }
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

  if (const int code = LoadRows(db, store->cache, file); code != SQLITE_OK) {
    return failure(code);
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
  BindKeyAndValue(statement, key, value);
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


std::vector<PreferenceEntry> SqlitePreferenceStore::Entries() const { return cache.Entries(); }

bool SqlitePreferenceStore::ReplaceAll(const std::vector<PreferenceEntry>& values, std::string& why) {
  sqlite3* database = db.get();
  if (!Exec(database, "BEGIN IMMEDIATE", why)) {
    return false;
  }
  auto rollBack = [&](const std::string& reason) {
    why = reason;
    std::string ignored;
    Exec(database, "ROLLBACK", ignored);
    return false;
  };
  if (sqlite3_step(deleteAllStatement.get()) != SQLITE_DONE) {
    const std::string reason = sqlite3_errmsg(database);
    sqlite3_reset(deleteAllStatement.get());
    return rollBack(reason);
  }
  sqlite3_reset(deleteAllStatement.get());
  sqlite3_stmt* statement = upsertStatement.get();
  for (const auto& [key, value] : values) {
    BindKeyAndValue(statement, key, value);
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code != SQLITE_DONE) {
      return rollBack(sqlite3_errmsg(database));
    }
  }
  if (!Exec(database, "COMMIT", why)) {
    std::string ignored;
    Exec(database, "ROLLBACK", ignored);
    return false;
  }
  cache.Clear();
  for (const auto& [key, value] : values) {
    cache.Put(key, value);
  }
  return true;
}

bool SqlitePreferenceStore::BackUpTo(const fs::path& file, std::string& why) {
  const fs::path temp = WithSuffix(file, ".tmp");
  std::error_code ec;
  fs::remove(temp, ec);
  fs::remove(WithSuffix(temp, "-journal"), ec);
  bool copied = false;
  {
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(temp.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database copy(opened);
    if (code != SQLITE_OK) {
      why = opened != nullptr ? sqlite3_errmsg(opened) : sqlite3_errstr(code);
    } else {
      // The copy keeps the store's pages, and with them its mark of WAL mode; as a rollback-journal
      // file it stands alone, with no -wal file that could be lost beside it.
      copied = CopyDatabase(db.get(), copy.get(), why) && Exec(copy.get(), "PRAGMA journal_mode=DELETE", why);
    }
  }
  if (copied) {
    fs::rename(temp, file, ec);
    if (!ec) {
      return true;
    }
    why = ec.message();
  }
  fs::remove(temp, ec);
  return false;
}

bool SqlitePreferenceStore::ReadFile(const fs::path& file, std::vector<PreferenceEntry>& entries, std::string& why) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    why = "there is no such file";
    return false;
  }
  if (std::string reason = ForeignFileReason(file); !reason.empty()) {
    why = std::move(reason);
    return false;
  }
  // Without a -wal file no connection has the store open, and nothing can change it while it is
  // read: opened as immutable, SQLite leaves no -wal or -shm file of its own behind.
  const bool inUse = Exists(WithSuffix(file, "-wal"));
  const std::string uri = "file:" + UriPath(file) + (inUse ? "?mode=ro" : "?mode=ro&immutable=1");
  sqlite3* opened = nullptr;
  const int code = sqlite3_open_v2(uri.c_str(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  Database database(opened);
  if (code != SQLITE_OK) {
    why = opened != nullptr ? sqlite3_errmsg(opened) : sqlite3_errstr(code);
    return false;
  }
  sqlite3_busy_timeout(opened, 1000);
  sqlite3_stmt* handle = nullptr;
  if (sqlite3_prepare_v2(opened, "PRAGMA quick_check", -1, &handle, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(opened);
    return false;
  }
  Statement check(handle);
  const int step = sqlite3_step(handle);
  if (step != SQLITE_ROW) {
    why = sqlite3_errmsg(opened);
    return false;
  }
  if (const std::string verdict = ColumnText(handle, 0); verdict != "ok") {
    why = "integrity check failed: " + verdict;
    return false;
  }
  check.reset();
  PreferenceCache rows;
  if (const int read = LoadRows(opened, rows, file); read != SQLITE_OK) {
    why = sqlite3_errmsg(opened);
    return false;
  }
  entries = rows.Entries();
  return true;
}

bool SqlitePreferenceStore::RestoreFrom(const fs::path& file, std::string& why) {
  std::vector<PreferenceEntry> entries;
  if (!ReadFile(file, entries, why)) {
    return false;
  }
  sqlite3* opened = nullptr;
  const int code = sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
  Database source(opened);
  if (code != SQLITE_OK) {
    why = opened != nullptr ? sqlite3_errmsg(opened) : sqlite3_errstr(code);
    return false;
  }
  if (!CopyDatabase(source.get(), db.get(), why)) {
    return false;
  }
  cache.Clear();
  for (auto& [key, value] : entries) {
    cache.Put(key, std::move(value));
  }
  return true;
}

}  // namespace Tavoro
