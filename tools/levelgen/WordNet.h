#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Tavoro {

// The parts of the WordNet database the generator reads: which words are dictionary
// entries (and as which parts of speech), how often their senses were met in WordNet's
// tagged texts, and the base forms of inflected words. Read straight from the database's
// index.* and *.exc files.
class WordNet {
public:
    enum PartOfSpeech : std::uint8_t { Noun = 1, Verb = 2, Adjective = 4, Adverb = 8 };

    // Reads index.{noun,verb,adj,adv} and {noun,verb,adj,adv}.exc of dir. False (and the
    // missing or broken file in error) when any of them cannot be read.
    bool Load(const std::filesystem::path& dir, std::string& error);

    // Adds one index line ("lemma pos synset_cnt p_cnt ptrs... sense_cnt tagsense_cnt ...");
    // licence lines (starting with a blank) and compound lemmas are skipped. False for a
    // line that is not an index line.
    bool AddIndexLine(std::string_view line);
    // Adds one exception line ("inflected base...") for a part of speech.
    void AddExceptionLine(PartOfSpeech pos, std::string_view line);

    // True when the word is an entry of some part of speech.
    bool IsEntry(std::string_view word) const { return PartsOf(word) != 0; }
    std::uint8_t PartsOf(std::string_view word) const;
    // Sense occurrences in WordNet's tagged texts, summed over parts of speech: a rough
    // measure of how familiar the word is (0 for rare words).
    int TaggedCount(std::string_view word) const;

    // The base word when this word reads as an inflection of another entry (a plural, a
    // past tense or participle, a comparative) in a part of speech the word is itself an
    // entry of, or of which it is no entry at all: "years" (year), "felt" (feel), "bigger"
    // (big). A word that is an entry in its own right only in other parts of speech is no
    // inflection: "rose" (a flower, not only rise), "number" (not only numb). isWord limits
    // the bases found by suffix rules to real words (WordNet holds "ga" for gallium, which
    // would make "gas" its plural).
    template <typename IsWord>
    std::optional<std::string> InflectionBase(std::string_view word, IsWord&& isWord) const;

    // The same, with the part of speech the base was found in and whether it came from the
    // exception lists (an irregular form such as "feet" or "ran") rather than a suffix rule.
    // With ownPartsOnly false, every part of speech is tried, also for a word that is an entry.
    struct Inflection {
        std::string base;
        PartOfSpeech pos;
        bool irregular = false;
    };
    template <typename IsWord>
    std::optional<Inflection> InflectionOf(std::string_view word, IsWord&& isWord, bool ownPartsOnly = true) const;
    // The base of the word as an inflection in one part of speech.
    template <typename IsWord>
    std::optional<Inflection> InflectionIn(PartOfSpeech pos, std::string_view word, IsWord&& isWord) const;

    // The verb when the word has the form of one of its past tenses, participles or third
    // persons ("cashed", "coiling"), whatever parts of speech the word itself is an entry
    // of; isWord limits the rule-made bases as above.
    template <typename IsWord>
    std::optional<std::string> VerbFormBase(std::string_view word, IsWord&& isWord) const {
        std::vector<std::string> fromRules;
        for (auto& base : RuleBases(Verb, word))
            if (isWord(base))
                fromRules.push_back(std::move(base));
        return BaseIn(Verb, word, fromRules);
    }

    // The word when this one has the form of its plural or third person ("needs", "eats",
    // "feet"), whatever parts of speech this one is itself an entry of: such words read as a
    // form of the other, not as words of their own.
    template <typename IsWord>
    std::optional<std::string> PluralFormBase(std::string_view word, IsWord&& isWord) const {
        std::vector<std::string> nounBases;
        for (auto& base : RuleBases(Noun, word))
            if (isWord(base) && !word.ends_with("men"))
                nounBases.push_back(std::move(base));
        if (auto base = BaseIn(Noun, word, nounBases))
            return base;
        if (!word.ends_with("s"))
            return std::nullopt;
        for (auto& base : RuleBases(Verb, word))
            if (isWord(base) && base != word && (PartsOf(base) & Verb) && word.size() > base.size() &&
                !word.ends_with("ed") && !word.ends_with("ing"))
                return base;
        return std::nullopt;
    }

private:
    struct Entry {
        std::uint8_t parts = 0;
        int tagged = 0;
    };
    std::optional<std::string> BaseIn(PartOfSpeech pos, std::string_view word, const std::vector<std::string>& fromRules) const;
    static std::vector<std::string> RuleBases(PartOfSpeech pos, std::string_view word);
    bool IsException(PartOfSpeech pos, std::string_view word) const;

    std::unordered_map<std::string, Entry> entries;
    std::unordered_map<std::string, std::vector<std::string>> exceptions[4];
};

template <typename IsWord>
std::optional<std::string> WordNet::InflectionBase(std::string_view word, IsWord&& isWord) const {
    if (auto found = InflectionOf(word, isWord))
        return std::move(found->base);
    return std::nullopt;
}

template <typename IsWord>
std::optional<WordNet::Inflection> WordNet::InflectionOf(std::string_view word, IsWord&& isWord,
                                                          bool ownPartsOnly) const {
    const std::uint8_t own = ownPartsOnly ? PartsOf(word) : 0;
    for (PartOfSpeech pos : {Noun, Verb, Adjective, Adverb}) {
        if (own != 0 && !(own & pos))
            continue;
        if (auto found = InflectionIn(pos, word, isWord))
            return found;
    }
    return std::nullopt;
}

template <typename IsWord>
std::optional<WordNet::Inflection> WordNet::InflectionIn(PartOfSpeech pos, std::string_view word, IsWord&& isWord) const {
    std::vector<std::string> fromRules;
    for (auto& base : RuleBases(pos, word))
        if (isWord(base))
            fromRules.push_back(std::move(base));
    if (auto base = BaseIn(pos, word, fromRules))
        return Inflection{std::move(*base), pos, IsException(pos, word)};
    return std::nullopt;
}

} // namespace Tavoro
