/*
 * Turns level slots into puzzles, each with a key word, a letter pool and the extra words that
 * pool spells. Generate first checks the overrides and reserves their key words, then walks the
 * slots in order, copying override levels and filling the others from a queue of key words per
 * length. The front words of a queue compete through DecoyPicker, and the winner is taken out. One
 * random stream runs through the whole walk, so a level's puzzle depends on the levels before it.
 */
#include "tools/levelgen/LevelGenerator.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <unordered_set>

#include <spdlog/spdlog.h>

#include "tools/levelgen/DecoyPicker.h"
#include "tools/levelgen/LetterPool.h"
#include "tools/levelgen/LevelRandom.h"
#include "wordgen/PuzzleRules.h"

namespace Tavoro {

namespace {

// How many of the next queued candidates compete for a level: small enough that the
// game's words stay in order of commonness, large enough that a word with extra words
// usually wins. The first that reaches the target is taken.
constexpr std::size_t kCandidateWindow = 6;

// The set merges equal letters, so "noon" gives 2 against a length of 4.
bool HasRepeatedLetter(const std::string& word) {
    std::set<char> seen(word.begin(), word.end());
    return seen.size() != word.size();
}

// Familiarity bands within one SCOWL size (WordNet tagged-sense counts).
int Band(int familiarity) {
    // Words in one band count as equals: 4 and 15 are ordered by the shuffle alone, while 16 goes
    // ahead of both.
    if (familiarity >= 16)
        return 0;
    if (familiarity >= 4)
        return 1;
    if (familiarity >= 1)
        return 2;
    return 3;
}

} // namespace

std::vector<std::string> ReadKeywordList(std::istream& in) {
    std::vector<std::string> words;
    std::set<std::string> seen;
    std::string line;
    while (std::getline(in, line)) {
        // Cut before splitting, so words ahead of '#' on the same line still count.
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

// The bank is held by reference and must outlive the generator.
LevelGenerator::LevelGenerator(const WordBank& bank, std::vector<std::string> preferredKeys, KeyKnowledge knowledge)
    : bank(bank), preferredKeys(std::move(preferredKeys)), knowledge(std::move(knowledge)) {}

// Repeats in the preferred list pass through, so it should hold each word once, as ReadKeywordList
// returns it; otherwise a word could be queued twice and serve two levels.
std::vector<std::string> LevelGenerator::UsableKeys(std::size_t length) const {
    std::vector<std::string> keys;
    for (const auto& word : preferredKeys)
        if (word.size() == length && bank.IsKeyEligible(word))
            keys.push_back(word);
    return keys;
}

std::vector<std::string> LevelGenerator::KeyQueue(std::size_t length, std::uint32_t seed) const {
    // A local generator, seeded by length too, keeps the queue independent of how far Generate's
    // own stream has advanced when the queue is first needed.
    LevelRandom random(seed ^ static_cast<std::uint32_t>(length * 0x9E3779B9u));
    auto queue = UsableKeys(length);
    random.Shuffle(queue);
    // For lookup only, as the iteration order of an unordered set may differ between libraries.
    const std::unordered_set<std::string> preferred(queue.begin(), queue.end());

    struct Ranked {
        int size;
        int band;
        std::string word;
    };
    std::vector<Ranked> rest;
    for (const auto& entry : bank.AcceptedOfLength(length))
        if (!preferred.count(entry.word) && bank.IsKeyEligible(entry.word))
            rest.push_back({bank.SizeOf(entry.word), Band(knowledge.familiarity(entry.word)), entry.word});
    // The bank's list is sorted, so the shuffle below starts from the same order everywhere.
    random.Shuffle(rest);
    // Stability keeps the shuffled order among words equal in size and band. Size decides first,
    // so size 10 in band 3 still precedes size 20 in band 0.
    std::stable_sort(rest.begin(), rest.end(), [](const Ranked& a, const Ranked& b) {
        return a.size != b.size ? a.size < b.size : a.band < b.band;
    });
    for (auto& r : rest)
        queue.push_back(std::move(r.word));
    return queue;
}

// Returns the first broken rule. The blocklist and exception list are asked before general
// eligibility, so the message names the more exact reason.
std::string LevelGenerator::CheckOverride(int level, const LevelOverride& o) const {
    const std::string where = "level " + std::to_string(level) + ": override ";
    if (bank.IsBlocked(o.keyWord))
        return where + "key word '" + o.keyWord + "' is on the blocklist";
    if (bank.IsExcepted(o.keyWord))
        return where + "key word '" + o.keyWord + "' is on the exception list";
    if (!bank.IsKeyEligible(o.keyWord))
        return where + "key word '" + o.keyWord + "' is not a key word (not common, not a dictionary entry, or an inflection)";
    std::string blockedTiles;
    for (const auto& t : o.letters)
        if (t.size() != 1 || t[0] < 'a' || t[0] > 'z')
            return where + "tile '" + t + "' is not one lower-case letter";
    if (static_cast<int>(o.letters.size()) > kMaxPoolTiles)
        return where + "has more than " + std::to_string(kMaxPoolTiles) + " tiles";
    // Every tile is one letter from a to z by now, so the counts cover the whole pool.
    const LetterCounts key = LetterCounts::OfWord(o.keyWord);
    const LetterCounts pool = LetterCounts::OfTiles(o.letters);
    for (int i = 0; i < 26; ++i) {
        // For "noon" the pool needs exactly two n and two o: fewer could not spell it, and more
        // would make a key letter double as a decoy.
        if (key.count[i] > 0 && pool.count[i] != key.count[i])
            return where + "pool must hold each key letter exactly as often as the key word";
        if (key.count[i] == 0 && pool.count[i] > 1)
            return where + "pool repeats a decoy letter";
    }
    const auto extras = ExtraWordsFor(bank, o.keyWord, o.letters);
    if (DeadDecoys(o.keyWord, o.letters, extras).empty())
        return where + "leaves no decoy out of every extra word (the bomb needs one)";
    return {};
}

std::optional<std::vector<GeneratedLevel>> LevelGenerator::Generate(const std::vector<LevelSlot>& slots, std::uint32_t seed,
                                                                    const std::map<int, LevelOverride>& overrides) const {
    LevelRandom random(seed);
    const std::vector<LevelShape> shapes = PlanCurve(slots);

    // Complete before a queue is built, so an early generated level cannot take the key word of a
    // later override.
    std::set<std::string> used;
    for (const auto& [level, o] : overrides) {
        if (const auto problem = CheckOverride(level, o); !problem.empty()) {
            spdlog::error("levelgen: {}", problem);
            return std::nullopt;
        }
        if (!used.insert(o.keyWord).second) {
            spdlog::error("levelgen: level {}: override key word '{}' is used by another override", level, o.keyWord);
            return std::nullopt;
        }
    }

    std::map<std::size_t, std::vector<std::string>> queues;
    // Builds a queue on first use. The returned reference survives adding other lengths, because
    // std::map does not move its elements.
    auto queueFor = [&](std::size_t length) -> std::vector<std::string>& {
        auto it = queues.find(length);
        if (it == queues.end()) {
            auto keys = KeyQueue(length, seed);
            keys.erase(std::remove_if(keys.begin(), keys.end(), [&](const std::string& w) { return used.count(w) > 0; }),
                       keys.end());
            it = queues.emplace(length, std::move(keys)).first;
        }
        return it->second;
    };

    std::vector<GeneratedLevel> levels;
    levels.reserve(slots.size());
    int currentStory = -1;
    std::set<std::string> storyFamilies;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const LevelSlot& slot = slots[s];
        const LevelShape& shape = shapes[s];
        const int level = slot.level;
        // Relies on the slots of one story following each other, as SlotsFor lists them.
        if (slot.story != currentStory) {
            currentStory = slot.story;
            storyFamilies.clear();
        }

        GeneratedLevel out;
        out.level = level;
        // Override levels draw nothing from the random stream and skip the family test, but their
        // family still counts against later levels of the story.
        if (auto o = overrides.find(level); o != overrides.end()) {
            out.keyWord = o->second.keyWord;
            out.letters = o->second.letters;
            out.extraWords = ExtraWordsFor(bank, out.keyWord, out.letters);
            out.deadDecoys = DeadDecoys(out.keyWord, out.letters, out.extraWords);
            storyFamilies.insert(knowledge.family(out.keyWord));
            levels.push_back(std::move(out));
            continue;
        }

        auto& queue = queueFor(static_cast<std::size_t>(shape.keyLength));
        std::optional<std::size_t> bestIndex;
        DecoyChoice bestChoice;
        std::size_t looked = 0;
        const DecoyPicker picker(bank, shape.extraWordTarget);
        // Words beyond the target earn nothing: with a target of 5, nine words reach 5 just as
        // five do.
        auto reach = [&](const DecoyChoice& c) {
            return std::min<std::size_t>(c.extraWords.size(), static_cast<std::size_t>(shape.extraWordTarget));
        };
        for (std::size_t i = 0; i < queue.size() && looked < kCandidateWindow; ++i) {
            // The letter tutorial points at tiles by the key word's first occurrences.
            if (level == 1 && HasRepeatedLetter(queue[i]))
                continue;
            if (storyFamilies.count(knowledge.family(queue[i])))
                continue;
            // Words skipped above do not use up the window, while one that Pick turns down does.
            ++looked;
            auto choice = picker.Pick(queue[i], shape.decoys, random);
            if (!choice)
                continue;
            // Only a strictly better reach replaces the best, so on a tie the word nearer the
            // front of the queue stays.
            if (!bestIndex || reach(*choice) > reach(bestChoice)) {
                bestIndex = i;
                bestChoice = std::move(*choice);
                if (reach(bestChoice) == static_cast<std::size_t>(shape.extraWordTarget))
                    break;
            }
        }
        if (!bestIndex) {
            spdlog::error("levelgen: level {}: out of {}-letter key words (every one is used or none takes {} decoys)",
                          level, shape.keyLength, shape.decoys);
            return std::nullopt;
        }

        // Copied before the erase shifts the queue. Beaten candidates keep their places and
        // compete again for the next level of this length.
        out.keyWord = queue[*bestIndex];
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(*bestIndex));
        storyFamilies.insert(knowledge.family(out.keyWord));
        out.extraWords = std::move(bestChoice.extraWords);
        out.deadDecoys = std::move(bestChoice.deadDecoys);

        // The letter tutorial walks the key word tile by tile from tile 0.
        out.letters = LayPool(out.keyWord, bestChoice.decoys, random, level == 1);
        levels.push_back(std::move(out));
    }
    return levels;
}

} // namespace Tavoro
