#include "tools/levelgen/WordGlosses.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <numeric>
#include <sstream>

namespace Tavoro {

namespace {

constexpr const char* kPartNames[4] = {"noun", "verb", "adjective", "adverb"};
constexpr const char* kIndexFiles[4] = {"index.noun", "index.verb", "index.adj", "index.adv"};
constexpr const char* kDataFiles[4] = {"data.noun", "data.verb", "data.adj", "data.adv"};

// Two senses are shown when both fit in about two lines of the popups.
constexpr std::size_t kTwoSensesLength = 110;
constexpr std::size_t kMaxDefinition = 100;

// Usage labels of WordNet whose senses a family game does not show, and those it shows only when
// a word has nothing else.
constexpr const char* kUnsuitableLabels[] = {"disparagement", "ethnic_slur", "obscenity", "vulgarism"};
constexpr const char* kInformalLabels[] = {"slang", "trade_name", "trademark"};

// Word starts, whole words and phrases that mark a gloss as a slur or as about sex, drugs or
// bodily waste.
constexpr std::string_view kUnsuitableStems[] = {
    "obscen", "slur", "derogat", "disparag", "genital", "penis", "vagina", "vulva", "testicle",
    "scrotum", "intercourse", "copulat", "prostitut", "whore", "brothel", "feces", "faeces", "excrement",
    "defecat", "urinat", "masturbat", "orgasm", "erotic", "porn", "marijuana", "cannabis", "cocaine", "narcotic",
    "buttock", "rectum", "ejaculat", "lecher", "fornicat", "adulter"};
constexpr std::string_view kUnsuitableWords[] = {"sexy", "heroin", "anus", "semen", "lewd", "erection"};
constexpr std::string_view kUnsuitablePhrases[] = {"offensive term", "offensive name", "offensive word", "(offensive",
                                                   "vulgar term", "vulgar slang", "vulgar word", "(vulgar",
                                                   "sexual pleasure", "sexual arousal", "sexual desire",
                                                   "sexual activity", "sexual act", "sexual favor",
                                                   "sexual intercourse", "sex organ", "sex appeal"};
// Words that mention sex: fine where they explain a word that is about it ("chastity"), but a
// word with another sense shows that one.
constexpr std::string_view kSexWords[] = {"sex", "sexes", "sexual", "sexually", "sexuality"};

bool ReadWhole(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void CollapseSpaces(std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        if ((c == ',' || c == ';' || c == ':') && !out.empty() && out.back() == ' ')
            out.pop_back();
        out.push_back(c);
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == ';' || out.back() == ':' || out.back() == ','))
        out.pop_back();
    s = std::move(out);
}

} // namespace

bool WordGlosses::Load(const std::filesystem::path& dir, std::string& error) {
    if (!wordnet_.Load(dir, error))
        return false;
    for (int part = 0; part < 4; ++part) {
        std::ifstream in(dir / kIndexFiles[part]);
        if (!in) {
            error = "cannot read WordNet file " + (dir / kIndexFiles[part]).string();
            return false;
        }
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line.front() == ' ')
                continue;  // the licence
            std::istringstream fields(line);
            std::string lemma, pos, skip;
            int synsets = 0, pointers = 0, senses = 0, tagged = 0;
            if (!(fields >> lemma >> pos >> synsets >> pointers) || pointers < 0 || synsets < 0)
                continue;
            for (int i = 0; i < pointers; ++i)
                fields >> skip;
            if (!(fields >> senses >> tagged))
                continue;
            IndexEntry& e = index_[lemma];
            e.tagged[part] += tagged;
            std::uint32_t offset = 0;
            for (int i = 0; i < synsets && (fields >> offset); ++i)
                e.offsets[part].push_back(offset);
        }
        if (!ReadWhole(dir / kDataFiles[part], data_[part]) || data_[part].empty()) {
            error = "cannot read WordNet file " + (dir / kDataFiles[part]).string();
            return false;
        }
    }
    for (const char* label : kUnsuitableLabels)
        if (auto it = index_.find(label); it != index_.end())
            unsuitableDomains_.insert(it->second.offsets[0].begin(), it->second.offsets[0].end());
    for (const char* label : kInformalLabels)
        if (auto it = index_.find(label); it != index_.end())
            informalDomains_.insert(it->second.offsets[0].begin(), it->second.offsets[0].end());
    return true;
}

std::optional<WordGlosses::Synset> WordGlosses::ReadSynset(int part, std::uint32_t offset) const {
    const std::string& data = data_[part];
    if (offset >= data.size())
        return std::nullopt;
    const std::size_t end = data.find('\n', offset);
    const std::string_view line(data.data() + offset, (end == std::string::npos ? data.size() : end) - offset);
    const std::size_t bar = line.find(" | ");
    std::istringstream fields{std::string(line.substr(0, bar))};
    std::uint32_t own = 0;
    std::string lexFile, type, countHex;
    if (!(fields >> own >> lexFile >> type >> countHex) || own != offset)
        return std::nullopt;  // the index points into the middle of a line: not this database's data file
    Synset s;
    const int words = std::stoi(countHex, nullptr, 16);
    for (int i = 0; i < words; ++i) {
        std::string word, lexId;
        if (!(fields >> word >> lexId))
            return std::nullopt;
        if (auto marker = word.find('('); marker != std::string::npos)
            word.erase(marker);  // adjective position markers: "big(a)"
        s.words.push_back(std::move(word));
    }
    int pointers = 0;
    if (!(fields >> pointers))
        return std::nullopt;
    for (int i = 0; i < pointers; ++i) {
        std::string symbol, pos, sourceTarget;
        std::uint32_t target = 0;
        if (!(fields >> symbol >> target >> pos >> sourceTarget))
            return std::nullopt;
        // The last field names the source word of a pointer about one word only ("0501"), or
        // is 0000 for one about the whole synset.
        if (symbol == ";u")
            s.usageDomains.emplace_back(target, sourceTarget.size() == 4 ? std::stoi(sourceTarget.substr(0, 2), nullptr, 16) : 0);
        if (symbol == "@i")
            s.instance = true;
    }
    if (bar != std::string_view::npos)
        s.gloss = std::string(line.substr(bar + 3));
    return s;
}

bool WordGlosses::Suitable(std::string_view word, const Synset& s, bool lenient) const {
    if (s.instance)
        return false;
    // The word's place in the synset; written only with capitals it is a proper name ("CAT").
    int own = 0;
    bool exact = false;
    for (std::size_t i = 0; i < s.words.size() && !exact; ++i) {
        if (s.words[i] == word)
            exact = true;
        if (Lower(s.words[i]) == word)
            own = static_cast<int>(i) + 1;
    }
    if (own == 0 || (!exact && !lenient))
        return false;
    for (const auto& [domain, source] : s.usageDomains) {
        if (source != 0 && source != own)
            continue;
        if (unsuitableDomains_.count(domain) || (!lenient && informalDomains_.count(domain)))
            return false;
    }
    if (IsUnsuitable(s.gloss))
        return false;
    if (!lenient) {
        const std::string text = Lower(std::string_view(s.gloss).substr(0, std::min(s.gloss.find('"'), s.gloss.size())));
        for (auto sexWord : kSexWords)
            for (std::size_t at = text.find(sexWord); at != std::string::npos; at = text.find(sexWord, at + 1)) {
                const std::size_t end = at + sexWord.size();
                const bool starts = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
                const bool ends = end == text.size() || !std::isalpha(static_cast<unsigned char>(text[end]));
                if (starts && ends)
                    return false;
            }
    }
    return true;
}

std::optional<WordGlosses::Meaning> WordGlosses::MeaningOf(std::string_view word, bool lenient) const {
    return MeaningIn(word, lenient, -1);
}

std::optional<WordGlosses::Meaning> WordGlosses::MeaningAs(std::string_view word, std::string_view pos) const {
    for (int part = 0; part < 4; ++part)
        if (pos == kPartNames[part]) {
            if (auto m = MeaningIn(word, false, part))
                return m;
            return MeaningIn(word, true, part);
        }
    return std::nullopt;
}

std::optional<WordGlosses::Meaning> WordGlosses::MeaningIn(std::string_view word, bool lenient, int onlyPart) const {
    auto it = index_.find(std::string(word));
    if (it == index_.end())
        return std::nullopt;
    const IndexEntry& e = it->second;
    // The part of speech met most often in WordNet's tagged texts first; nouns first on a tie.
    std::array<int, 4> order{0, 1, 2, 3};
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return e.tagged[a] > e.tagged[b]; });
    for (int part : order) {
        if (onlyPart >= 0 && part != onlyPart)
            continue;
        Meaning m;
        m.pos = kPartNames[part];
        for (auto offset : e.offsets[part]) {
            auto synset = ReadSynset(part, offset);
            if (!synset || !Suitable(word, *synset, lenient))
                continue;
            std::string definition = TrimGloss(synset->gloss);
            if (definition.empty())
                continue;
            if (m.definitions.empty()) {
                m.definitions.push_back(std::move(definition));
                continue;
            }
            if (definition != m.definitions.front() &&
                m.definitions.front().size() + definition.size() <= kTwoSensesLength)
                m.definitions.push_back(std::move(definition));
            break;
        }
        if (!m.definitions.empty())
            return m;
    }
    return std::nullopt;
}

std::optional<WordGlosses::Form> WordGlosses::FormOf(std::string_view word) const {
    // Rule-made bases must be words of three letters or more: WordNet holds "ga" (gallium), which
    // would make "gas" its plural.
    const auto isWord = [&](const std::string& base) { return base.size() >= 3 && index_.count(base) != 0; };
    const auto explained = [&](const std::string& base) { return MeaningOf(base) || MeaningOf(base, true); };
    // "flirts" reads as the verb and as the noun; the reading whose base WordNet's texts use
    // more in that part of speech wins. An entry with nothing to show in its own parts of speech
    // ("drew", a name) may still be a form in another ("drew", past of draw).
    const std::uint8_t own = wordnet_.PartsOf(word);
    std::optional<WordNet::Inflection> found;
    int bestCount = -1;
    for (bool anyPart : {false, true}) {
        for (int part = 0; part < 4; ++part) {
            const auto pos = static_cast<WordNet::PartOfSpeech>(1 << part);
            if (!anyPart && own != 0 && !(own & pos))
                continue;
            auto candidate = wordnet_.InflectionIn(pos, word, isWord);
            if (!candidate || !explained(candidate->base))
                continue;
            const int count = index_.at(candidate->base).tagged[part];
            if (count > bestCount) {
                bestCount = count;
                found = std::move(candidate);
            }
        }
        if (found)
            break;
    }
    if (!found)
        return std::nullopt;
    Form f;
    f.base = found->base;
    switch (found->pos) {
    case WordNet::Noun: f.form = "plural"; f.pos = "noun"; break;
    case WordNet::Verb:
        f.pos = "verb";
        if (word.ends_with("ing"))
            f.form = "-ing form";
        else if (word.ends_with("s") && !found->irregular)
            f.form = "present form";
        else
            f.form = "past";
        break;
    default:
        f.pos = found->pos == WordNet::Adverb ? "adverb" : "adjective";
        f.form = word.ends_with("est") ? "superlative" : "comparative";
        break;
    }
    return f;
}

std::string WordGlosses::TrimGloss(std::string_view gloss) {
    std::string s(gloss);
    // Examples are quoted and follow the definition.
    if (auto quote = s.find('"'); quote != std::string::npos)
        s.erase(quote);
    // Remarks in parentheses ("(usually plural)", "(biology)") read as noise in a popup.
    std::string plain;
    int depth = 0;
    for (char c : s) {
        if (c == '(')
            ++depth;
        else if (c == ')')
            depth = std::max(0, depth - 1);
        else if (depth == 0 && c != '<' && c != '>' && c != '`')
            plain.push_back(c);
    }
    s = std::move(plain);
    CollapseSpaces(s);
    // "feline mammal ...: domestic cats; wildcats" -- what follows a colon lists examples.
    if (auto colon = s.find(": "); colon != std::string::npos && colon >= 15)
        s.erase(colon);
    if (s.size() > 80)
        if (auto semi = s.find("; "); semi != std::string::npos && semi >= 20)
            s.erase(semi);
    if (s.size() > kMaxDefinition) {
        auto comma = s.rfind(", ", kMaxDefinition);
        if (comma != std::string::npos && comma >= 40) {
            s.erase(comma);
        } else {
            auto space = s.rfind(' ', kMaxDefinition - 3);
            s.erase(space == std::string::npos ? kMaxDefinition - 3 : space);
            s += "...";
        }
    }
    CollapseSpaces(s);
    return s;
}

bool WordGlosses::IsUnsuitable(std::string_view gloss) {
    // Examples are not shown, and quote the word in ways its definition does not mean.
    std::string text = Lower(gloss.substr(0, std::min(gloss.find('"'), gloss.size())));
    for (auto phrase : kUnsuitablePhrases)
        if (text.find(phrase) != std::string::npos)
            return true;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && !std::isalpha(static_cast<unsigned char>(text[i])))
            ++i;
        std::size_t j = i;
        while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j])))
            ++j;
        const std::string_view token(text.data() + i, j - i);
        for (auto stem : kUnsuitableStems)
            if (token.starts_with(stem))
                return true;
        for (auto word : kUnsuitableWords)
            if (token == word)
                return true;
        i = j;
    }
    return false;
}

} // namespace Tavoro
