#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Tavoro {

// One accepted word with its letters counted, so pools can be matched without rescanning text.
struct BankWord {
    std::string word;
    std::array<std::uint8_t, 26> counts{};
    std::uint32_t mask = 0; // bit i set when the word holds letter 'a' + i
};

// The words the level generator may use, in two roles: key words (common dictionary words a
// casual player knows) and extra words (a wider list that is still accepted when spelled).
// A blocked word (offensive) or excepted word (reads as a typo) is gone from both roles,
// whichever list brought it in.
class WordBank {
public:
    // The SCOWL size of words added without one; such words sort after every real size.
    static constexpr int kUnsized = 1000;

    // True for a non-empty run of the letters a to z and nothing else: this drops capitals
    // (proper names), apostrophes (possessives, contractions), accents and digits.
    static bool IsPlainWord(std::string_view word);

    // Adds every plain word of the stream, one per line; other lines are skipped.
    // keyEligible marks them as possible key words (a word seen in both roles keeps it);
    // size is the SCOWL size they come from (a word keeps its smallest). Returns how many
    // plain words were read.
    std::size_t AddWords(std::istream& in, bool keyEligible, int size = kUnsized);

    // Removes a word from both roles, now and for words added later.
    void Block(std::string_view word);

    // Reads a blocklist: words separated by blanks or line breaks, '#' starts a comment.
    // Returns how many words were blocked.
    std::size_t LoadBlocklist(std::istream& in);

    // Reads the exception list: one word per line, then '#' and the reason it is not
    // accepted. A line with a word but no reason, or more than one word, is an error
    // (named with its line number in error, and nothing is excepted). Returns false then.
    bool LoadExceptions(std::istream& in, std::string& error);

    // Loads the SCOWL "english-words.NN" files of dir: sizes up to keyMaxSize give key
    // words, sizes above it up to extraMaxSize give extra words only. The abbreviation and
    // contraction lists up to extraMaxSize are blocked, in case a plain form slips into
    // the word lists. Returns false (with the reason in error) when a word list is missing.
    bool LoadScowl(const std::filesystem::path& dir, std::string& error, int keyMaxSize = 35, int extraMaxSize = 50);

    // Takes the key-word role from every key word the rule rejects; returns how many lost it.
    std::size_t KeepKeysWhere(const std::function<bool(const std::string&)>& rule);

    // A word the game accepts in some role (extra word at least).
    bool IsAccepted(std::string_view word) const;
    // A word that may be a level's key word.
    bool IsKeyEligible(std::string_view word) const;
    bool IsBlocked(std::string_view word) const;
    bool IsExcepted(std::string_view word) const;
    // The smallest SCOWL size the word was read from; kUnsized when unknown.
    int SizeOf(std::string_view word) const;

    // Every accepted word with exactly length letters, sorted.
    const std::vector<BankWord>& AcceptedOfLength(std::size_t length) const;
    // Every key word, in no particular order.
    std::vector<std::string> KeyWords() const;

    std::size_t AcceptedCount() const { return words.size(); }
    std::size_t ExceptionCount() const { return excepted.size(); }

private:
    struct Info {
        bool key = false;
        int size = kUnsized;
    };
    void Remove(const std::string& word);

    std::unordered_map<std::string, Info> words;
    std::unordered_set<std::string> blocked;
    std::unordered_set<std::string> excepted;
    mutable std::unordered_map<std::size_t, std::vector<BankWord>> byLength;
    mutable bool byLengthValid = false;
};

} // namespace Tavoro
