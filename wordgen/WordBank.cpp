/*
 * Keeps the accepted words in one map, each with a key-word flag and its smallest list size,
 * beside two sets of banned words. Adding or removing words marks the by-length index stale, and
 * AcceptedOfLength rebuilds it on its next call. Bans work in either order: Remove takes out a
 * word already loaded, and AddWords skips one banned earlier. KeepKeysWhere sees only the words
 * present when it runs, so it belongs after the lists are loaded.
 */
#include "wordgen/WordBank.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Tavoro {

namespace {

// The sizes SCOWL ships, smallest (most common words) first.
constexpr int kScowlSizes[] = {10, 20, 35, 40, 50, 55, 60, 70, 80, 95};

// Besides blanks at both ends this strips the '\r' that getline can leave from Windows line
// endings; with it the word would fail IsPlainWord.
std::string TrimLine(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    std::size_t start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    return line.substr(start);
}

} // namespace

bool WordBank::IsPlainWord(std::string_view word) {
    if (word.empty())
        return false;
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::size_t WordBank::AddWords(std::istream& in, bool keyEligible, int size) {
    std::size_t added = 0;
    std::string line;
    while (std::getline(in, line)) {
        line = TrimLine(std::move(line));
        // The only way into words leads through this check, and AcceptedOfLength depends on it: c
        // - 'a' must stay within 0 to 25 there.
        if (!IsPlainWord(line) || blocked.count(line) || excepted.count(line))
            continue;
        // An existing entry is left alone by emplace and merged below: a word read first at size
        // 50 without the key role, then at 35 with it, ends as a key word of size 35.
        auto [it, inserted] = words.emplace(line, Info{keyEligible, size});
        if (!inserted) {
            it->second.key = it->second.key || keyEligible;
            it->second.size = std::min(it->second.size, size);
        }
        // Repeated words count too, so the total can exceed the growth of the map.
        ++added;
    }
    byLengthValid = false;
    return added;
}

void WordBank::Remove(const std::string& word) {
    words.erase(word);
    byLengthValid = false;
}

void WordBank::Block(std::string_view word) {
    std::string w(word);
    Remove(w);
    blocked.insert(std::move(w));
}

std::size_t WordBank::LoadBlocklist(std::istream& in) {
    std::size_t count = 0;
    std::string line;
    while (std::getline(in, line)) {
        auto hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream tokens(line);
        std::string word;
        while (tokens >> word) {
            // Words are blocked exactly as written; upper case is not folded.
            Block(word);
            ++count;
        }
    }
    return count;
}

bool WordBank::LoadExceptions(std::istream& in, std::string& error) {
    std::vector<std::string> found;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const auto hash = line.find('#');
        std::istringstream tokens(line.substr(0, hash));
        std::vector<std::string> items;
        for (std::string w; tokens >> w;)
            items.push_back(w);
        if (items.empty())
            continue; // a blank or comment line
        // The npos test matters: npos + 1 wraps to 0, so a line without '#' would otherwise pass
        // its own word off as the reason.
        const std::string reason = hash == std::string::npos ? "" : TrimLine(line.substr(hash + 1));
        const std::string where = "exception list line " + std::to_string(number) + ": ";
        if (items.size() > 1) {
            error = where + "one word per line, found '" + items[1] + "' after '" + items[0] + "'";
            return false;
        }
        if (!IsPlainWord(items[0])) {
            error = where + "'" + items[0] + "' is not a plain lower-case word";
            return false;
        }
        if (reason.empty()) {
            error = where + "'" + items[0] + "' has no reason (write it after '#')";
            return false;
        }
        found.push_back(items[0]);
    }
    // Applied only once the whole stream has passed, so an error leaves the bank unchanged.
    for (auto& w : found) {
        Remove(w);
        excepted.insert(std::move(w));
    }
    return true;
}

bool WordBank::LoadScowl(const std::filesystem::path& dir, std::string& error, int keyMaxSize, int extraMaxSize) {
    for (int size : kScowlSizes) {
        // Leaving at the first larger size relies on kScowlSizes being in ascending order.
        if (size > extraMaxSize)
            break;
        const std::string suffix = "." + std::to_string(size);
        // Abbreviations and contractions first, so the word lists cannot bring them back.
        for (const char* kind : {"english-abbreviations", "english-contractions"}) {
            // These lists are optional: when one cannot be opened, getline fails at once and the
            // loop moves on.
            std::ifstream list(dir / (kind + suffix));
            std::string line;
            while (std::getline(list, line)) {
                line = TrimLine(std::move(line));
                if (IsPlainWord(line))
                    Block(line);
            }
        }
    }
    for (int size : kScowlSizes) {
        if (size > extraMaxSize)
            break;
        const auto path = dir / ("english-words." + std::to_string(size));
        std::ifstream list(path);
        if (!list) {
            // Blocks and word lists already read stay in the bank after this failure.
            error = "cannot read word list " + path.string();
            return false;
        }
        // With the default limits, sizes 10, 20 and 35 give key words, while 40 and 50 give extra
        // words only.
        AddWords(list, size <= keyMaxSize, size);
    }
    return true;
}

std::size_t WordBank::KeepKeysWhere(const std::function<bool(const std::string&)>& rule) {
    std::size_t dropped = 0;
    for (auto& [word, info] : words)
        if (info.key && !rule(word)) {
            // The index stays valid, since BankWord carries no role.
            info.key = false;
            ++dropped;
        }
    return dropped;
}

bool WordBank::IsAccepted(std::string_view word) const {
    return words.count(std::string(word)) > 0;
}

bool WordBank::IsKeyEligible(std::string_view word) const {
    auto it = words.find(std::string(word));
    return it != words.end() && it->second.key;
}

bool WordBank::IsBlocked(std::string_view word) const {
    return blocked.count(std::string(word)) > 0;
}

bool WordBank::IsExcepted(std::string_view word) const {
    return excepted.count(std::string(word)) > 0;
}

int WordBank::SizeOf(std::string_view word) const {
    auto it = words.find(std::string(word));
    // An accepted word added without a size gives the same answer as an unknown one; IsAccepted
    // tells them apart.
    return it == words.end() ? kUnsized : it->second.size;
}

// The returned reference lasts until the next rebuild, so don't hold it across AddWords, Block or
// LoadExceptions followed by another call. Though const, a call on a stale index writes to the
// shared members, so threads must not make it at the same time.
const std::vector<BankWord>& WordBank::AcceptedOfLength(std::size_t length) const {
    if (!byLengthValid) {
        byLength.clear();
        for (const auto& [word, info] : words) {
            BankWord w;
            w.word = word;
            for (char c : word) {
                ++w.counts[static_cast<std::size_t>(c - 'a')];
                w.mask |= std::uint32_t{1} << (c - 'a');
            }
            byLength[word.size()].push_back(std::move(w));
        }
        // The hash map's order can differ between libraries; sorting gives callers a fixed one,
        // which ExtraWordsFor passes on as its own.
        for (auto& [len, list] : byLength)
            std::sort(list.begin(), list.end(), [](const BankWord& a, const BankWord& b) { return a.word < b.word; });
        byLengthValid = true;
    }
    // Static, so that a length without words can also return a reference that outlives the call.
    static const std::vector<BankWord> empty;
    auto it = byLength.find(length);
    return it == byLength.end() ? empty : it->second;
}

// The order is the hash map's, so sort the result before a seeded choice that must repeat across
// machines.
std::vector<std::string> WordBank::KeyWords() const {
    std::vector<std::string> out;
    for (const auto& [word, info] : words)
        if (info.key)
            out.push_back(word);
    return out;
}

} // namespace Tavoro
