/*
 * Keeps a set of lower-case words, each flagged as key-eligible or merely accepted, beside a set
 * of blocked words that overrides it. Word lists and blocklists pass through line readers into the
 * two sets, and the lookups read them back by exact spelling. Changes to the words mark the
 * per-length lists stale, and the next request for a length rebuilds them.
 */
#include "tools/levelgen/WordBank.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <spdlog/spdlog.h>

namespace Tavoro {

namespace {

// The sizes SCOWL ships, smallest (most common words) first.
constexpr int kScowlSizes[] = {10, 20, 35, 40, 50, 55, 60, 70, 80, 95};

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
    // A plain range test keeps out capitals, apostrophes, hyphens and the bytes of accented UTF-8
    // letters, whatever the locale.
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Returns the number of lines accepted, so a word that is already stored counts again.
std::size_t WordBank::AddWords(std::istream& in, bool keyEligible) {
    std::size_t added = 0;
    std::string line;
    while (std::getline(in, line)) {
        line = TrimLine(std::move(line));
        if (!IsPlainWord(line) || blocked.count(line))
            continue;
        auto [it, inserted] = words.emplace(line, keyEligible);
        // The flag only ever rises: a later list without key rights cannot demote a word.
        if (!inserted && keyEligible)
            it->second = true;
        ++added;
    }
    byLengthValid = false;
    return added;
}

// Works before or after the word is loaded: the erase drops a stored copy, and the blocked entry
// makes AddWords skip later ones.
void WordBank::Block(std::string_view word) {
    std::string w(word);
    words.erase(w);
    blocked.insert(std::move(w));
    byLengthValid = false;
}

// Words are separated by whitespace, and '#' starts a comment, so "foo bar # baz" blocks two
// words. They are stored as written, without case folding.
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
            Block(word);
            ++count;
        }
    }
    return count;
}

bool WordBank::LoadScowl(const std::filesystem::path& dir, int keyMaxSize, int extraMaxSize) {
    std::size_t files = 0;
    for (int size : kScowlSizes) {
        if (size > extraMaxSize)
            break;
        const std::string suffix = "." + std::to_string(size);
        // Abbreviations and contractions first, so the word lists cannot bring them back.
        for (const char* kind : {"english-abbreviations", "english-contractions"}) {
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
        std::ifstream list(dir / ("english-words." + std::to_string(size)));
        if (!list) {
            spdlog::warn("levelgen: word list english-words.{} not found in {}", size, dir.string());
            continue;
        }
        // With keyMaxSize 35 and extraMaxSize 50, sizes 10 to 35 give key words, while 40 and 50
        // add words that are only accepted.
        AddWords(list, size <= keyMaxSize);
        ++files;
    }
    if (files == 0) {
        spdlog::error("levelgen: no SCOWL word list found in {}", dir.string());
        return false;
    }
    return true;
}

bool WordBank::IsAccepted(std::string_view word) const {
    return words.count(std::string(word)) > 0;
}

bool WordBank::IsKeyEligible(std::string_view word) const {
    auto it = words.find(std::string(word));
    return it != words.end() && it->second;
}

bool WordBank::IsBlocked(std::string_view word) const {
    return blocked.count(std::string(word)) > 0;
}

// The returned reference holds until a rebuild, which the first call after a change to the words
// triggers.
const std::vector<std::string>& WordBank::AcceptedOfLength(std::size_t length) const {
    if (!byLengthValid) {
        byLength.clear();
        for (const auto& [word, key] : words)
            byLength[word.size()].push_back(word);
        for (auto& [len, list] : byLength)
            std::sort(list.begin(), list.end());
        byLengthValid = true;
    }
    static const std::vector<std::string> empty;
    auto it = byLength.find(length);
    return it == byLength.end() ? empty : it->second;
}

} // namespace Tavoro
