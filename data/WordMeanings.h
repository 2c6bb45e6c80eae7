#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Tavoro {

// What the dictionary says about one word.
struct WordMeaning {
  std::string word;
  std::string pos;         // "noun", "verb", "adjective", "adverb"
  std::string definition;  // one or two senses, one a line, most common first
  // For an inflected word ("cats"): its dictionary form ("cat") and what form it is ("plural");
  // pos and definition are then the dictionary form's. Empty for a dictionary form.
  std::string base;
  std::string form;
};

// The game's dictionary: short meanings of the words of the shipped levels, in the SQLite file
// "Words/meanings.sqlite" of the assets folder (built by the content tool). Opened read-only; a
// missing or broken file is logged once and then every lookup finds nothing, so the game plays on
// without meanings. Main thread only: one prepared statement serves every lookup.
class WordMeanings {
 public:
  static constexpr const char* kResourcePath = "Words/meanings.sqlite";

  explicit WordMeanings(const std::filesystem::path& file);
  ~WordMeanings();
  WordMeanings(const WordMeanings&) = delete;
  WordMeanings& operator=(const WordMeanings&) = delete;

  bool IsOpen() const { return lookup_ != nullptr; }
  // The meaning of a word (letters in any case); none for a word the dictionary does not hold.
  std::optional<WordMeaning> Lookup(std::string_view word);

  // Memory the page cache holds now: at most about kCacheKiB, however many words were looked up.
  std::size_t CacheBytes() const;
  static constexpr int kCacheKiB = 64;

  // A meaning as label text: the part of speech (and form) small and slanted in `posColor`
  // ("#rrggbb") on the first line, then each sense on its own line, numbered when there are two.
  static std::string RichText(const WordMeaning& m, int posSize, const std::string& posColor);

  // The dictionary of the current world's assets folder, opened on first use and again when the
  // folder changes.
  static WordMeanings& Shared();
  // The same for a given assets folder.
  static WordMeanings& ForAssets(const std::filesystem::path& assets);

 private:
  void Fail(const std::string& why);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* lookup_ = nullptr;
};

}  // namespace Tavoro
