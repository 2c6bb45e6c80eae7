/*
 * Builds the game's word-meaning dictionary, an SQLite file, from the words of the level files and
 * a WordNet folder, and checks a finished dictionary. A build gathers the level words, settles one
 * row per word in a sorted in-memory map, and writes that map out in a single pass at the end.
 * Inflected words get rows that point at a base word's row, so a base must have its row before its
 * forms do. The check examines the file's structure through SQLite first and then looks words up
 * through the game's reader. Both work from the same reading of the levels and accept the same
 * list of words known to lack a meaning.
 */
#include "tools/content/Meanings.h"

#include <fstream>
#include <sstream>

#include <sqlite3.h>

#include "data/DataWord.h"
#include "data/WordMeanings.h"
#include "tools/levelgen/WordGlosses.h"

namespace Tavoro::Content {

namespace {

namespace fs = std::filesystem;

// A word's own row: its part of speech and senses. An inflected word's row: "pos|form" ("verb|past"),
// its base, and senses only where the base's row explains another part of speech ("caned" is the
// past of the verb cane, whose row is the noun).
struct Row {
  std::string pos;
  // Senses joined by newlines; empty on a form whose base row already explains it.
  std::string definition;
  // Empty marks a word's own entry; addEntry relies on this to tell entries from forms.
  std::string base;
};

// The separator depends on the output so far, not on the position, so empty leading parts leave no
// trace: {"", "a"} gives "a".
std::string Join(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += separator;
    out += p;
  }
  return out;
}

// One statement at a time, so no text ever has to be pasted into SQL.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
  // SQLite allocates the message, so it is copied into error before being freed; freeing null does
  // nothing.
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// Empty text is stored as NULL, which the definition and base columns allow but word and pos
// refuse. SQLITE_TRANSIENT makes SQLite take its own copy of the text.
bool BindText(sqlite3_stmt* s, int index, const std::string& text) {
  if (text.empty()) return sqlite3_bind_null(s, index) == SQLITE_OK;
  return sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// Writes the rows into a scratch database and compacts it into `target` with VACUUM INTO, which
// lays the pages out afresh: the same rows give the same file.
bool WriteDictionary(const fs::path& target, const std::map<std::string, Row>& rows, std::string& error) {
  // Leftovers of an interrupted run must go first: CREATE TABLE would fail on an old scratch
  // table, and VACUUM INTO refuses a target file that already has content.
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  const fs::path scratch = target.string() + ".build";
  const fs::path compact = target.string() + ".new";
  fs::remove(scratch, ec);
  fs::remove(compact, ec);
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(scratch.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  if (!ok) error = db ? sqlite3_errmsg(db) : "cannot create " + scratch.string();
  // The scratch file is thrown away after any failure, so it needs neither a rollback journal nor
  // syncing to disk.
  ok = ok && Exec(db, "PRAGMA journal_mode=OFF", error) && Exec(db, "PRAGMA synchronous=OFF", error) &&
       Exec(db,
            "CREATE TABLE meanings(word TEXT PRIMARY KEY NOT NULL, pos TEXT NOT NULL, definition TEXT, base TEXT) "
            "WITHOUT ROWID",
            error) &&
       Exec(db, "BEGIN", error);
  sqlite3_stmt* insert = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "INSERT INTO meanings(word, pos, definition, base) VALUES(?1, ?2, ?3, ?4)", -1,
                                &insert, nullptr) == SQLITE_OK;
  // The map yields words in ascending order, so the insert order is the same on each run. The
  // reset is needed before the next round can bind new values.
  for (auto it = rows.begin(); ok && it != rows.end(); ++it) {
    ok = BindText(insert, 1, it->first) && BindText(insert, 2, it->second.pos) &&
         BindText(insert, 3, it->second.definition) && BindText(insert, 4, it->second.base) &&
         sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  }
  // A failed prepare, bind or step sets no message itself; one already set by the open or by Exec
  // is kept.
  if (!ok && error.empty() && db) error = sqlite3_errmsg(db);
  sqlite3_finalize(insert);
  ok = ok && Exec(db, "COMMIT", error);
  sqlite3_stmt* vacuum = nullptr;
  if (ok) {
    // VACUUM cannot run inside a transaction, hence the COMMIT before it.
    ok = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &vacuum, nullptr) == SQLITE_OK &&
         BindText(vacuum, 1, compact.string()) && sqlite3_step(vacuum) == SQLITE_DONE;
    if (!ok) error = sqlite3_errmsg(db);
    sqlite3_finalize(vacuum);
  }
  sqlite3_close(db);
  fs::remove(scratch, ec);
  // The existing dictionary is replaced only once the compacted file is complete, so a failure
  // before this leaves it as it was.
  if (ok) {
    fs::rename(compact, target, ec);
    if (ec) {
      error = "cannot replace " + target.string() + ": " + ec.message();
      ok = false;
    }
  }
  fs::remove(compact, ec);
  return ok;
}

}  // namespace

// Levels are read from 1 up to the first file that cannot be read, so a gap at Level4 hides Level5
// and beyond; a file that reads but does not parse is only skipped. A key word used in several
// levels keeps the lowest level number, because emplace does not overwrite. A word can land in
// both sets.
LevelWords ReadLevelWords(const fs::path& assets) {
  LevelWords out;
  for (int level = 1;; ++level) {
    auto text = ReadText(assets / "Lvls" / ("Level" + std::to_string(level) + ".json"));
    if (!text) break;
    auto data = DataWord::Parse(*text, "Lvls/Level" + std::to_string(level));
    if (!data) continue;
    for (const auto& w : data->words) {
      if (w.MainKeyWord())
        out.keyWords.emplace(w.word, level);
      else
        out.extraWords.insert(w.word);
    }
  }
  return out;
}

// An unreadable list marks the report as failed but still returns a set, so the caller can carry
// on.
std::set<std::string> ReadKnownMissing(const fs::path& file, Report& r) {
  std::set<std::string> out;
  if (!ReadWordList(file, out)) {
    r.lines.push_back("cannot read the list of words without a meaning " + file.string());
    r.ok = false;
  }
  return out;
}

// Takes the first token of each line and ignores the rest, so "lent past of lend # note" adds
// "lent". Words are added to what the set already holds.
bool ReadWordList(const fs::path& file, std::set<std::string>& out) {
  std::ifstream in(file);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word;
    if (words >> word) out.insert(word);
  }
  return true;
}

// Unexplained key words outside knownMissing fail the report, yet the dictionary is still written
// with the rows found. Without write, everything but the file output happens, so the report shows
// what a build would give.
Report BuildMeanings(const fs::path& assets, const fs::path& wordnetDir, const std::set<std::string>& knownMissing,
                     bool write, const std::set<std::string>& moreWords) {
  Report r;
  WordGlosses glosses;
  std::string error;
  if (!glosses.Load(wordnetDir, error)) {
    r.lines.push_back(error);
    r.ok = false;
    return r;
  }
  const LevelWords words = ReadLevelWords(assets);
  // Stopping here keeps a wrong assets path from replacing a dictionary with an empty one.
  if (words.keyWords.empty()) {
    r.lines.push_back("no level files under " + (assets / "Lvls").string());
    r.ok = false;
    return r;
  }
  std::map<std::string, Row> rows;
  // True when w has an entry of its own afterwards. An existing form row answers false, so a form
  // never becomes the base of another form and a lookup follows at most one link.
  auto addEntry = [&](const std::string& w, bool lenient) {
    if (auto it = rows.find(w); it != rows.end()) return it->second.base.empty();
    auto m = glosses.MeaningOf(w, lenient);
    if (!m) return false;
    rows[w] = Row{m->pos, Join(m->definitions, "\n"), ""};
    return true;
  };
  std::size_t keyMeanings = 0, extraMeanings = 0, forms = 0;
  // Tries the strictest source first: an existing row, a common sense, a form of another word, and
  // last the lenient senses.
  auto add = [&](const std::string& w) {
    if (rows.count(w)) return true;
    if (addEntry(w, false)) return true;
    // A word with no common sense of its own may still be a form of one that has ("lent": not
    // the season but the past of lend); only then do its informal senses and names count.
    // A base explained only by its informal senses must not itself be a form of another word:
    // "feds" must not make "fed" the federal agent before "fed" is found as the past of feed.
    const auto addBase = [&](const std::string& base) {
      return addEntry(base, false) || (!glosses.FormOf(base) && addEntry(base, true));
    };
    // The base must differ from the word, or the row would point at itself.
    if (auto f = glosses.FormOf(w); f && f->base != w && addBase(f->base)) {
      Row row{f->pos + "|" + f->form, "", f->base};
      // The base row explains another part of speech. For "caned", cane's row is the noun, so the
      // verb senses go on the form's own row; if there are none, pos becomes "noun|past" to agree
      // with the senses the base row holds.
      if (rows[f->base].pos != f->pos) {
        if (auto own = glosses.MeaningAs(f->base, f->pos))
          row.definition = Join(own->definitions, "\n");
        else
          row.pos = rows[f->base].pos + "|" + f->form;
      }
      rows[w] = std::move(row);
      ++forms;
      return true;
    }
    return addEntry(w, true);
  };
  for (const auto& [word, level] : words.keyWords) {
    if (add(word)) {
      ++keyMeanings;
    } else if (!knownMissing.count(word)) {
      r.lines.push_back("Level " + std::to_string(level) + ": key word '" + word +
                        "' has no meaning (list it in meanings-missing.txt with a reason)");
      r.ok = false;
    }
  }
  // Words that are also key words are skipped so they count once. A missing meaning here is not
  // reported, only visible in the totals.
  for (const auto& word : words.extraWords)
    if (!words.keyWords.count(word) && add(word)) ++extraMeanings;
  std::size_t moreMeanings = 0;
  for (const auto& word : moreWords)
    if (add(word)) ++moreMeanings;

  const fs::path target = assets / WordMeanings::kResourcePath;
  if (write && !WriteDictionary(target, rows, error)) {
    r.lines.push_back("cannot write " + target.string() + ": " + error);
    r.ok = false;
    return r;
  }
  std::error_code ec;
  const auto bytes = write ? fs::file_size(target, ec) : 0;
  // Bases get rows even when no level uses them, so rows can outnumber words: "lent" alone as a
  // form of lend gives 1 key word, 1 form and 2 rows.
  r.lines.push_back(std::to_string(keyMeanings) + " of " + std::to_string(words.keyWords.size()) +
                    " key words and " + std::to_string(extraMeanings) + " of " +
                    std::to_string(words.extraWords.size()) + " extra words have a meaning (" +
                    std::to_string(forms) + " as forms of another word)" +
                    (moreWords.empty() ? std::string()
                                       : ", and " + std::to_string(moreMeanings) + " of " +
                                             std::to_string(moreWords.size()) + " listed words") +
                    "; " + std::to_string(rows.size()) + " rows" +
                    (write ? ", " + std::to_string(bytes) + " bytes in " + WordMeanings::kResourcePath : ""));
  return r;
}

// An empty result means no problem was found. Structural problems end the check at once, since
// later steps depend on them; missing key words are all listed.
std::vector<std::string> CheckMeanings(const fs::path& assets, const std::set<std::string>& knownMissing) {
  std::vector<std::string> out;
  const std::string name = WordMeanings::kResourcePath;
  const fs::path file = assets / name;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    out.push_back(name + " is missing (tavoro-content build-meanings makes it)");
    return out;
  }
  sqlite3* db = nullptr;
  // A failed open can still hand back a handle that holds the message and has to be closed.
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    out.push_back(name + " cannot be opened: " + (db ? sqlite3_errmsg(db) : "out of memory"));
    sqlite3_close(db);
    return out;
  }
  // quick_check reads every page: damage anywhere in the file shows here, not in the game.
  sqlite3_stmt* s = nullptr;
  std::string verdict;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  else
    verdict = sqlite3_errmsg(db);
  sqlite3_finalize(s);
  if (verdict != "ok") {
    out.push_back(name + " is damaged: " + verdict);
    sqlite3_close(db);
    return out;
  }
  // The table's words must be its key, so a lookup is one index probe.
  int keyColumns = 0;
  // pk is 0 for a column outside the primary key and otherwise its place in it, from 1. A key of
  // (word, pos) would give word 1 and pos 2, so keyColumns becomes 2 and the table is rejected
  // below. A missing table gives no rows and fails the column test.
  bool wordIsKey = false, hasColumns[3] = {false, false, false};
  if (sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('meanings')", -1, &s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW) {
      const std::string column = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      const int pk = sqlite3_column_int(s, 1);
      keyColumns += pk > 0 ? 1 : 0;
      if (column == "word" && pk == 1) wordIsKey = true;
      if (column == "pos") hasColumns[0] = true;
      if (column == "definition") hasColumns[1] = true;
      if (column == "base") hasColumns[2] = true;
    }
  }
  sqlite3_finalize(s);
  bool indexed = false;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_index_list('meanings') WHERE origin = 'pk' AND \"unique\" = 1", -1,
                         &s, nullptr) == SQLITE_OK)
    indexed = sqlite3_step(s) == SQLITE_ROW;
  sqlite3_finalize(s);
  sqlite3_close(db);
  if (!hasColumns[0] || !hasColumns[1] || !hasColumns[2]) {
    out.push_back(name + " has no table meanings(word, pos, definition, base)");
    return out;
  }
  if (!wordIsKey || keyColumns != 1 || !indexed) {
    out.push_back(name + ": the table meanings is not indexed by word");
    return out;
  }
  // The game's own reader answers for every key word.
  WordMeanings dictionary(file);
  // The loop binds to a member of the returned temporary, which keeps the whole LevelWords alive
  // until the loop ends.
  for (const auto& [word, level] : ReadLevelWords(assets).keyWords)
    if (!dictionary.Lookup(word) && !knownMissing.count(word))
      out.push_back("Level " + std::to_string(level) + ": key word '" + word + "' has no meaning in " + name);
  return out;
}

}  // namespace Tavoro::Content
