/*
 * Loads WordNet's index and exception files into lookup tables and answers questions about single
 * words from memory. Load hands each line to AddIndexLine or AddExceptionLine, and the const
 * queries read what those two stored. A base form is found in two steps: RuleBases cuts suffixes
 * without consulting the loaded data, and BaseIn picks the first candidate that is an entry of the
 * wanted part of speech, with the exception lists going first. Before loading, the queries simply
 * answer that nothing is known.
 */
#include "tools/levelgen/WordNet.h"

#include <fstream>
#include <sstream>

namespace Tavoro {

namespace {

struct FileOf {
    WordNet::PartOfSpeech pos;
    const char* index;
    const char* exceptions;
};
constexpr FileOf kFiles[] = {
    {WordNet::Noun, "index.noun", "noun.exc"},
    {WordNet::Verb, "index.verb", "verb.exc"},
    {WordNet::Adjective, "index.adj", "adj.exc"},
    {WordNet::Adverb, "index.adv", "adv.exc"},
};

// The enum values are bits (1, 2, 4, 8) so that Entry::parts can combine them, which makes them
// useless as array indexes. Pass one part at a time: a combination would fall into the default,
// the adverb slot.
int Slot(WordNet::PartOfSpeech pos) {
    switch (pos) {
    case WordNet::Noun: return 0;
    case WordNet::Verb: return 1;
    case WordNet::Adjective: return 2;
    default: return 3;
    }
}

bool IsPlainLemma(std::string_view word) {
    if (word.empty())
        return false;
    for (char c : word)
        if (c < 'a' || c > 'z')
            return false;
    return true;
}

} // namespace

bool WordNet::Load(const std::filesystem::path& dir, std::string& error) {
    for (const auto& f : kFiles) {
        std::ifstream index(dir / f.index);
        if (!index) {
            error = "cannot read WordNet file " + (dir / f.index).string();
            return false;
        }
        std::string line;
        std::size_t lines = 0;
        while (std::getline(index, line))
            lines += AddIndexLine(line) ? 1 : 0;
        // An index file without one usable line counts as broken, while an exception file may be
        // empty.
        if (lines == 0) {
            error = "WordNet file " + (dir / f.index).string() + " holds no index lines";
            return false;
        }
        std::ifstream exc(dir / f.exceptions);
        if (!exc) {
            error = "cannot read WordNet file " + (dir / f.exceptions).string();
            return false;
        }
        while (std::getline(exc, line))
            AddExceptionLine(f.pos, line);
    }
    return true;
}

bool WordNet::AddIndexLine(std::string_view line) {
    if (line.empty() || line.front() == ' ')
        return false;
    std::istringstream in{std::string(line)};
    std::string lemma, pos;
    int synsets = 0, pointerCount = 0;
    if (!(in >> lemma >> pos >> synsets >> pointerCount) || pos.size() != 1 || pointerCount < 0)
        return false;
    // The number of pointer symbols varies, so they are stepped over to reach the counts: in
    // "lemma n 2 3 @ ~ + 2 1" three symbols are skipped, then senses is 2 and tagged is 1.
    std::string skip;
    for (int i = 0; i < pointerCount; ++i)
        in >> skip;
    int senses = 0, tagged = 0;
    if (!(in >> senses >> tagged))
        return false;
    PartOfSpeech part;
    switch (pos[0]) {
    case 'n': part = Noun; break;
    case 'v': part = Verb; break;
    case 'a': case 's': part = Adjective; break;
    case 'r': part = Adverb; break;
    default: return false;
    }
    if (!IsPlainLemma(lemma))
        return true; // a compound ("ice_cream") or a hyphenated entry: a real line, not a word we use
    Entry& e = entries[lemma];
    // A lemma may come from several index files: a noun line with 5 tagged senses and a verb line
    // with 2 leave parts at 3 and tagged at 7.
    e.parts |= part;
    e.tagged += tagged;
    return true;
}

void WordNet::AddExceptionLine(PartOfSpeech pos, std::string_view line) {
    std::istringstream in{std::string(line)};
    std::string inflected, base;
    if (!(in >> inflected))
        return;
    // The key is created even when no base follows, and its presence alone keeps BaseIn from using
    // the suffix rules.
    auto& bases = exceptions[Slot(pos)][inflected];
    // A word listed as its own base ("seed seed") is listed on purpose: it tells the suffix
    // rules to leave it alone (or "seed" would be the past tense of "see").
    while (in >> base)
        bases.push_back(base);
}

std::uint8_t WordNet::PartsOf(std::string_view word) const {
    auto it = entries.find(std::string(word));
    return it == entries.end() ? 0 : it->second.parts;
}

int WordNet::TaggedCount(std::string_view word) const {
    auto it = entries.find(std::string(word));
    return it == entries.end() ? 0 : it->second.tagged;
}

std::vector<std::string> WordNet::RuleBases(PartOfSpeech pos, std::string_view word) {
    // WordNet's own detachment rules (its morphy), per part of speech.
    struct Rule {
        const char* suffix;
        const char* ending;
    };
    static const Rule noun[] = {{"s", ""}, {"ses", "s"}, {"xes", "x"}, {"zes", "z"}, {"ches", "ch"},
                                {"shes", "sh"}, {"men", "man"}, {"ies", "y"}};
    // Order matters because BaseIn takes the first base that fits: "es" is tried as "e" before it
    // is dropped.
    static const Rule verb[] = {{"s", ""}, {"ies", "y"}, {"es", "e"}, {"es", ""}, {"ed", "e"},
                                {"ed", ""}, {"ing", "e"}, {"ing", ""}};
    static const Rule adjective[] = {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}};
    std::vector<std::string> out;
    auto apply = [&](const Rule* begin, const Rule* end) {
        for (const Rule* r = begin; r != end; ++r) {
            const std::string_view suffix(r->suffix);
            // At least two letters must remain before the suffix, so "gas" yields "ga" but "is"
            // yields nothing.
            if (word.size() > suffix.size() + 1 && word.substr(word.size() - suffix.size()) == suffix)
                out.push_back(std::string(word.substr(0, word.size() - suffix.size())) + r->ending);
        }
    };
    switch (pos) {
    case Noun: apply(std::begin(noun), std::end(noun)); break;
    case Verb: apply(std::begin(verb), std::end(verb)); break;
    case Adjective: apply(std::begin(adjective), std::end(adjective)); break;
    default: break;
    }
    return out;
}

bool WordNet::IsException(PartOfSpeech pos, std::string_view word) const {
    return exceptions[Slot(pos)].count(std::string(word)) != 0;
}

std::optional<std::string> WordNet::BaseIn(PartOfSpeech pos, std::string_view word,
                                           const std::vector<std::string>& fromRules) const {
    const auto& exc = exceptions[Slot(pos)];
    // A listed word is settled here, even when none of its bases fits; the rules are not a second
    // chance.
    if (auto it = exc.find(std::string(word)); it != exc.end()) {
        for (const auto& base : it->second)
            if (base != word && (PartsOf(base) & pos))
                return base;
        return std::nullopt;
    }
    for (const auto& base : fromRules)
        if (base != word && (PartsOf(base) & pos))
            return base;
    return std::nullopt;
}

} // namespace Tavoro
