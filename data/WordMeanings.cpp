#include "data/WordMeanings.h"

#include <cctype>
#include <memory>
#include <vector>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

namespace Tavoro {

namespace {

// A form row ("cats": pos "noun|plural", base "cat") borrows its base's senses unless it has its
// own, so most senses are stored once; both rows come back in one step.
constexpr const char* kLookup =
    "SELECT m.pos, m.definition, m.base, b.pos, b.definition FROM meanings AS m "
    "LEFT JOIN meanings AS b ON b.word = m.base WHERE m.word = ?1";

// Longer than any word a level can hold; such a key is no word.
constexpr std::size_t kMaxWord = 64;

std::string Column(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

}  // namespace

WordMeanings::WordMeanings(const std::filesystem::path& file) : file_(file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Fail("missing");
    return;
  }
  if (sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    Fail(db_ ? sqlite3_errmsg(db_) : "cannot open");
    return;
  }
  // The file never changes under the game: holding the shared lock from the first read on spares
  // every lookup the lock and the check that the file is unchanged.
  sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  // A lookup or two a level: left at SQLite's default, the page cache would take in the whole
  // file a page at a time over a long session (some 1.7 MB). The system's file cache keeps the
  // leaves just as well; the few inner pages every lookup passes fit in this.
  sqlite3_exec(db_, ("PRAGMA cache_size=-" + std::to_string(kCacheKiB)).c_str(), nullptr, nullptr, nullptr);
  // Preparing reads the schema: a file that is no database, or has no such table, stops here.
  if (sqlite3_prepare_v3(db_, kLookup, -1, SQLITE_PREPARE_PERSISTENT, &lookup_, nullptr) != SQLITE_OK) {
    Fail(sqlite3_errmsg(db_));
    return;
  }
}

WordMeanings::~WordMeanings() {
  if (lookup_) sqlite3_finalize(lookup_);
  if (db_) sqlite3_close(db_);
}

void WordMeanings::Fail(const std::string& why) {
  spdlog::warn("WordMeanings: no word meanings ({}: {})", file_.filename().string(), why);
  if (lookup_) sqlite3_finalize(lookup_);
  lookup_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

std::size_t WordMeanings::CacheBytes() const {
  int used = 0, highwater = 0;
  if (!db_ || sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_USED, &used, &highwater, 0) != SQLITE_OK) return 0;
  return static_cast<std::size_t>(used);
}

std::optional<WordMeaning> WordMeanings::Lookup(std::string_view word) {
  if (!lookup_ || word.empty() || word.size() > kMaxWord) return std::nullopt;
  char key[kMaxWord];
  for (std::size_t i = 0; i < word.size(); ++i)
    key[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
  sqlite3_reset(lookup_);
  sqlite3_bind_text(lookup_, 1, key, static_cast<int>(word.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(lookup_);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    // A damaged page shows only when a lookup reaches it; the rest of the file is not trusted.
    Fail(sqlite3_errmsg(db_));
    return std::nullopt;
  }
  WordMeaning m;
  m.word.assign(key, word.size());
  m.base = Column(lookup_, 2);
  if (m.base.empty()) {
    m.pos = Column(lookup_, 0);
    m.definition = Column(lookup_, 1);
  } else {
    // "verb|past": the part of speech the word is this form in.
    const std::string kind = Column(lookup_, 0);
    const auto bar = kind.find('|');
    m.pos = bar == std::string::npos ? Column(lookup_, 3) : kind.substr(0, bar);
    m.form = bar == std::string::npos ? kind : kind.substr(bar + 1);
    m.definition = Column(lookup_, 1);
    if (m.definition.empty()) m.definition = Column(lookup_, 4);
  }
  sqlite3_reset(lookup_);
  if (m.definition.empty()) return std::nullopt;  // a form whose base went missing
  return m;
}

std::string WordMeanings::RichText(const WordMeaning& m, int posSize, const std::string& posColor) {
  std::string kind = m.pos;
  if (!m.form.empty()) kind += ", " + m.form + " of " + m.base;
  std::vector<std::string> senses;
  for (std::size_t start = 0; start <= m.definition.size();) {
    std::size_t end = m.definition.find('\n', start);
    if (end == std::string::npos) end = m.definition.size();
    if (end > start) senses.push_back(m.definition.substr(start, end - start));
    start = end + 1;
  }
  std::string out = "<i><size=" + std::to_string(posSize) + "><color=" + posColor + ">" + kind + "</color></size></i>";
  for (std::size_t i = 0; i < senses.size(); ++i) {
    std::string sense = senses[i];
    sense[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sense[0])));
    out += "\n";
    if (senses.size() > 1) out += std::to_string(i + 1) + ". ";
    out += sense;
  }
  return out;
}

WordMeanings& WordMeanings::ForAssets(const std::filesystem::path& assets) {
  static std::unique_ptr<WordMeanings> shared;
  static std::filesystem::path openedFor;
  if (!shared || openedFor != assets) {
    shared.reset();
    shared = std::make_unique<WordMeanings>(assets / kResourcePath);
    openedFor = assets;
  }
  return *shared;
}

WordMeanings& WordMeanings::Shared() {
  return ForAssets(World::HasCurrent() ? World::Current().resources().root() : std::filesystem::path("assets"));
}

}  // namespace Tavoro
