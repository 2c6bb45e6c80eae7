#include "tools/levelgen/LevelGenerator.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include <spdlog/spdlog.h>

#include "tools/levelgen/DecoyPicker.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/LevelRandom.h"

namespace Tavoro {

namespace {

// How many of the next shuffled candidates compete for a level: small enough that the
// game's words stay varied, large enough that a word with extra words usually wins.
constexpr std::size_t kCandidateWindow = 6;
constexpr int kPoolShuffleAttempts = 32;

bool HasRepeatedLetter(const std::string& word) {
    std::set<char> seen(word.begin(), word.end());
    return seen.size() != word.size();
}

std::string Joined(const std::vector<std::string>& tiles) {
    std::string text;
    for (const auto& t : tiles)
        text += t;
    return text;
}

} // namespace

std::vector<std::string> ReadKeywordList(std::istream& in) {
    std::vector<std::string> words;
    std::set<std::string> seen;
    std::string line;
    while (std::getline(in, line)) {
        auto hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream tokens(line);
        std::string word;
        while (tokens >> word)
            if (seen.insert(word).second)
                words.push_back(word);
    }
    return words;
}

LevelGenerator::LevelGenerator(const WordBank& bank, std::vector<std::string> preferredKeys)
    : bank(bank), preferredKeys(std::move(preferredKeys)) {}

std::vector<std::string> LevelGenerator::UsableKeys(std::size_t length) const {
    std::vector<std::string> keys;
    for (const auto& word : preferredKeys)
        if (word.size() == length && bank.IsKeyEligible(word))
            keys.push_back(word);
    return keys;
}

std::optional<std::vector<GeneratedLevel>> LevelGenerator::Generate(int levelCount, std::uint32_t seed,
                                                                    const std::set<int>& storyStarts) const {
    LevelRandom random(seed);

    for (const auto& word : preferredKeys)
        if (!bank.IsKeyEligible(word))
            spdlog::info("levelgen: preferred key word '{}' skipped: not a common word or blocked", word);

    std::map<std::size_t, std::vector<std::string>> queues;
    auto queueFor = [&](std::size_t length) -> std::vector<std::string>& {
        auto it = queues.find(length);
        if (it == queues.end()) {
            auto keys = UsableKeys(length);
            random.Shuffle(keys);
            it = queues.emplace(length, std::move(keys)).first;
        }
        return it->second;
    };

    std::vector<GeneratedLevel> levels;
    for (int level = 1; level <= levelCount; ++level) {
        const LevelShape shape = LevelShapeFor(level, storyStarts.count(level) > 0);
        auto& queue = queueFor(static_cast<std::size_t>(shape.keyLength));

        // The letter tutorial points at tiles by the key word's first occurrences, so
        // level 1's key word must not repeat a letter.
        std::optional<std::size_t> bestIndex;
        DecoyChoice bestChoice;
        std::size_t looked = 0;
        const DecoyPicker picker(bank, shape.extraWordTarget);
        auto reach = [&](const DecoyChoice& c) {
            return std::min<std::size_t>(c.extraWords.size(), static_cast<std::size_t>(shape.extraWordTarget));
        };
        for (std::size_t i = 0; i < queue.size() && looked < kCandidateWindow; ++i) {
            if (level == 1 && HasRepeatedLetter(queue[i]))
                continue;
            ++looked;
            auto choice = picker.Pick(queue[i], shape.decoys, random);
            if (!choice)
                continue;
            if (!bestIndex || reach(*choice) > reach(bestChoice)) {
                bestIndex = i;
                bestChoice = std::move(*choice);
            }
        }
        if (!bestIndex) {
            spdlog::error("levelgen: out of {}-letter key words at level {}; add words to keywords.txt",
                          shape.keyLength, level);
            return std::nullopt;
        }

        GeneratedLevel out;
        out.level = level;
        out.keyWord = queue[*bestIndex];
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(*bestIndex));
        out.extraWords = bestChoice.extraWords;
        out.deadDecoys = bestChoice.deadDecoys;

        std::vector<std::string> decoys;
        for (char c : bestChoice.decoys)
            decoys.emplace_back(1, c);
        random.Shuffle(decoys);
        if (level == 1) {
            // The lesson walks the key word tile by tile from tile 0.
            for (char c : out.keyWord)
                out.letters.emplace_back(1, c);
            out.letters.insert(out.letters.end(), decoys.begin(), decoys.end());
        } else {
            out.letters = decoys;
            for (char c : out.keyWord)
                out.letters.emplace_back(1, c);
            // A pool that reads the answer left to right gives the level away.
            for (int attempt = 0; attempt < kPoolShuffleAttempts; ++attempt) {
                random.Shuffle(out.letters);
                if (Joined(out.letters).find(out.keyWord) == std::string::npos)
                    break;
            }
        }
        levels.push_back(std::move(out));
    }
    return levels;
}

} // namespace Tavoro
