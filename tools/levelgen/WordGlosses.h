#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/levelgen/WordNet.h"

namespace Tavoro {

// Short meanings of words for the game's dictionary, read from the WordNet database's index.*,
// data.* and *.exc files. WordNet lists a word's senses most frequent first; a meaning is the
// first one or two senses of the word's most used part of speech, trimmed to a line or two,
// leaving out proper names, brand names and senses marked or worded as slurs, slang or adult.
class WordGlosses {
public:
    struct Meaning {
        std::string pos;                       // "noun", "verb", "adjective", "adverb"
        std::vector<std::string> definitions;  // one or two, most common sense first
    };
    // An inflected word points at its dictionary form ("cats": plural of "cat").
    struct Form {
        std::string base;
        std::string form;  // "plural", "past", "-ing form", "present form", "comparative", "superlative"
        std::string pos;   // the part of speech the word is this form in
    };

    // Reads the database in dir; false with the missing or broken file in error.
    bool Load(const std::filesystem::path& dir, std::string& error);

    // The meaning of a dictionary entry; none for a word that is no entry or has only senses
    // that are left out. Lenient lets slang, brand names and senses written with a capital
    // through, for words that have nothing else (and are no form of another word).
    std::optional<Meaning> MeaningOf(std::string_view word, bool lenient = false) const;
    // The meaning of a word in one part of speech ("noun", ...), leniently when it has no other.
    std::optional<Meaning> MeaningAs(std::string_view word, std::string_view pos) const;
    // The dictionary form of a word that reads as an inflection of an entry with a meaning
    // ("cats", "feet", "raced"); for words that are entries themselves, only in their own parts
    // of speech.
    std::optional<Form> FormOf(std::string_view word) const;

    // One WordNet gloss cut to its definition: example sentences, parenthetical remarks and
    // trailing examples after a colon go, and a long one is cut at a clause or word boundary.
    static std::string TrimGloss(std::string_view gloss);
    // True when a gloss reads as a slur, or is about sex, drugs or bodily waste.
    static bool IsUnsuitable(std::string_view gloss);

private:
    struct Sense {
        std::uint32_t offset;
        int part;  // index into the four parts of speech
    };
    struct IndexEntry {
        std::array<std::vector<std::uint32_t>, 4> offsets;
        std::array<int, 4> tagged{};
    };
    struct Synset {
        std::vector<std::string> words;  // as written (case kept, adjective markers dropped)
        // Usage labels with the word they are about (1-based), 0 for the whole synset.
        std::vector<std::pair<std::uint32_t, int>> usageDomains;
        bool instance = false;  // a named individual: a town, a god, a person
        std::string gloss;
    };
    std::optional<Synset> ReadSynset(int part, std::uint32_t offset) const;
    bool Suitable(std::string_view word, const Synset& s, bool lenient) const;
    std::optional<Meaning> MeaningIn(std::string_view word, bool lenient, int onlyPart) const;

    WordNet wordnet_;
    std::unordered_map<std::string, IndexEntry> index_;
    std::array<std::string, 4> data_;
    // Noun synsets of the usage labels whose senses are left out: slurs and obscenities always,
    // slang and brand names unless the word has no other sense.
    std::set<std::uint32_t> unsuitableDomains_;
    std::set<std::uint32_t> informalDomains_;
};

} // namespace Tavoro
