#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Tavoro {

// The words the level generator may use, in two roles: key words (common words a casual
// player knows) and extra words (a wider list that is still accepted when spelled).
// A blocked word is gone from both roles, whichever list brought it in.
class WordBank {
public:
    // True for a non-empty run of the letters a to z and nothing else: this drops capitals
    // (proper names), apostrophes (possessives, contractions), accents and digits.
    static bool IsPlainWord(std::string_view word);

    // Adds every plain word of the stream, one per line; other lines are skipped.
    // keyEligible marks them as possible key words (a word seen in both roles keeps it).
    // Returns how many plain words were read.
    std::size_t AddWords(std::istream& in, bool keyEligible);

    // Removes a word from both roles, now and for words added later.
    void Block(std::string_view word);

    // Reads a blocklist: words separated by blanks or line breaks, '#' starts a comment.
    // Returns how many words were blocked.
    std::size_t LoadBlocklist(std::istream& in);

    // Loads the SCOWL "english-words.NN" files of dir: sizes up to keyMaxSize give key
    // words, sizes above it up to extraMaxSize give extra words only. The abbreviation and
    // contraction lists up to extraMaxSize are blocked, in case a plain form slips into
    // the word lists. Returns false (and logs) when no word list could be read.
    bool LoadScowl(const std::filesystem::path& dir, int keyMaxSize = 35, int extraMaxSize = 50);

    // A word the game accepts in some role (extra word at least).
    bool IsAccepted(std::string_view word) const;
    // A word that may be a level's key word.
    bool IsKeyEligible(std::string_view word) const;
    bool IsBlocked(std::string_view word) const;

    // Every accepted word with exactly length letters, sorted.
    const std::vector<std::string>& AcceptedOfLength(std::size_t length) const;

    std::size_t AcceptedCount() const { return words.size(); }

private:
    std::unordered_map<std::string, bool> words; // word -> may be a key word
    std::unordered_set<std::string> blocked;
    mutable std::unordered_map<std::size_t, std::vector<std::string>> byLength;
    mutable bool byLengthValid = false;
};

} // namespace Tavoro
