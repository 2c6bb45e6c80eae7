#include "tools/levelgen/DecoyPicker.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>

#include "tools/levelgen/LetterPool.h"

namespace Tavoro {

namespace {

using Mask = std::uint32_t;

// Rough English letter frequencies (per mille): fillers drawn this way make a pool that
// looks like ordinary letters rather than a row of q, x and z.
constexpr int kLetterWeight[26] = {82, 15, 28, 43, 127, 22, 20, 61, 70, 2, 8, 40, 24,
                                   67, 75, 19, 1,  60, 63, 91, 28, 10, 24, 2, 20, 1};

constexpr std::size_t kBeamWidth = 48;
constexpr int kFillAttempts = 24;
constexpr std::size_t kLiveSetsTried = 8;

Mask MaskOf(char letter) { return Mask{1} << (letter - 'a'); }

struct Candidate {
    Mask need; // letters outside the key word that the word needs, one tile each
    std::string word;
};

} // namespace

std::optional<DecoyChoice> DecoyPicker::Pick(std::string_view keyWord, int decoyCount,
                                             LevelRandom& random) const {
    if (decoyCount <= 0)
        return std::nullopt;
    const LetterCounts keyCounts = LetterCounts::OfWord(keyWord);
    Mask keyMask = 0;
    for (char c : keyWord)
        keyMask |= MaskOf(c);
    const Mask freeLetters = ((Mask{1} << 26) - 1) & ~keyMask;
    if (std::popcount(freeLetters) < decoyCount)
        return std::nullopt;

    // Words the pool could ever spell: key letters within the key's counts, every other
    // letter at most once (decoys are distinct) and no more of them than there are decoys.
    std::vector<Candidate> candidates;
    for (const auto& word : bank.AcceptedOfLength(keyWord.size())) {
        if (word == keyWord)
            continue;
        const LetterCounts counts = LetterCounts::OfWord(word);
        Mask need = 0;
        bool possible = true;
        for (int i = 0; i < 26 && possible; ++i) {
            if (counts.count[i] == 0)
                continue;
            if (keyCounts.count[i] > 0)
                possible = counts.count[i] <= keyCounts.count[i];
            else if (counts.count[i] == 1)
                need |= Mask{1} << i;
            else
                possible = false;
        }
        if (possible && std::popcount(need) <= decoyCount)
            candidates.push_back({need, word});
    }

    // Per-letter random ranks break ties between equally good letter sets.
    std::uint32_t rank[26];
    for (auto& r : rank)
        r = random.Below(1u << 20);
    auto rankOf = [&](Mask m) {
        std::uint64_t sum = 0;
        for (int i = 0; i < 26; ++i)
            if (m & (Mask{1} << i))
                sum += rank[i];
        return sum;
    };
    auto wordsWithin = [&](Mask set) {
        int n = 0;
        for (const auto& c : candidates)
            if ((c.need & ~set) == 0)
                ++n;
        return n;
    };

    // Beam search over the live part of the decoy set, growing it one word's needs at a
    // time, at most decoyCount - 1 letters so that one slot is left for a dead decoy.
    std::vector<Mask> needs;
    for (const auto& c : candidates)
        if (c.need != 0 && std::popcount(c.need) <= decoyCount - 1)
            needs.push_back(c.need);
    std::sort(needs.begin(), needs.end());
    needs.erase(std::unique(needs.begin(), needs.end()), needs.end());

    std::map<Mask, int> seen{{0, wordsWithin(0)}};
    std::vector<Mask> beam{0};
    for (int round = 0; round < decoyCount - 1 && !beam.empty(); ++round) {
        std::vector<Mask> next;
        for (Mask state : beam)
            for (Mask need : needs) {
                const Mask grown = state | need;
                if (grown == state || std::popcount(grown) > decoyCount - 1 || seen.count(grown))
                    continue;
                seen.emplace(grown, wordsWithin(grown));
                next.push_back(grown);
            }
        std::sort(next.begin(), next.end(), [&](Mask a, Mask b) {
            if (seen[a] != seen[b])
                return seen[a] > seen[b];
            return rankOf(a) < rankOf(b);
        });
        if (next.size() > kBeamWidth)
            next.resize(kBeamWidth);
        beam = std::move(next);
    }

    // Enough extra words to find, without a pool where nearly any word goes: sets that
    // reach the target come first, the smallest of them before larger ones.
    const int target = targetExtraWords;
    auto better = [target](int a, int b) {
        const int ca = std::min(a, target), cb = std::min(b, target);
        if (ca != cb)
            return ca > cb;
        return a < b;
    };
    std::vector<Mask> liveSets;
    for (const auto& [mask, score] : seen)
        liveSets.push_back(mask);
    std::sort(liveSets.begin(), liveSets.end(), [&](Mask a, Mask b) {
        if (seen[a] != seen[b])
            return better(seen[a], seen[b]);
        return rankOf(a) < rankOf(b);
    });
    if (liveSets.size() > kLiveSetsTried)
        liveSets.resize(kLiveSetsTried);

    // Words grouped by what they need, so a letter set is scored in one pass over groups.
    std::map<Mask, int> needGroups;
    for (const auto& c : candidates)
        ++needGroups[c.need];
    struct Score {
        int words = -1;
        Mask dead = 0;
    };
    auto score = [&](Mask set) {
        Score s{0, 0};
        Mask used = 0;
        for (const auto& [need, n] : needGroups)
            if ((need & ~set) == 0) {
                s.words += n;
                used |= need;
            }
        s.dead = set & ~used;
        return s;
    };

    // Complete each promising live set: all but one filler drawn by letter frequency (they
    // may well add words), the last one tried with every free letter, keeping the best set
    // that still leaves a dead decoy.
    Mask bestSet = 0;
    Score bestScore;
    int bestWeight = -1;
    for (Mask live : liveSets) {
        const int fillers = decoyCount - std::popcount(live);
        const int attempts = fillers > 1 ? kFillAttempts : 1;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            Mask set = live;
            for (int f = 0; f + 1 < fillers; ++f) {
                int total = 0;
                for (int i = 0; i < 26; ++i)
                    if ((freeLetters & ~set) & (Mask{1} << i))
                        total += kLetterWeight[i];
                int pick = static_cast<int>(random.Below(static_cast<std::uint32_t>(total)));
                for (int i = 0; i < 26; ++i) {
                    if (!((freeLetters & ~set) & (Mask{1} << i)))
                        continue;
                    pick -= kLetterWeight[i];
                    if (pick < 0) {
                        set |= Mask{1} << i;
                        break;
                    }
                }
            }
            for (int i = 0; i < 26; ++i) {
                const Mask bit = Mask{1} << i;
                if (!((freeLetters & ~set) & bit))
                    continue;
                const Mask full = set | bit;
                const Score s = score(full);
                if (s.dead == 0)
                    continue;
                int weight = 0;
                for (int k = 0; k < 26; ++k)
                    if (full & (Mask{1} << k))
                        weight += kLetterWeight[k];
                if (bestScore.words < 0 || better(s.words, bestScore.words) ||
                    (s.words == bestScore.words && weight > bestWeight)) {
                    bestSet = full;
                    bestScore = s;
                    bestWeight = weight;
                }
            }
        }
    }
    if (bestScore.words < 0)
        return std::nullopt;

    std::optional<DecoyChoice> best = DecoyChoice{};
    for (const auto& c : candidates)
        if ((c.need & ~bestSet) == 0)
            best->extraWords.push_back(c.word);
    for (int i = 0; i < 26; ++i)
        if (bestSet & (Mask{1} << i)) {
            best->decoys.push_back(static_cast<char>('a' + i));
            if (bestScore.dead & (Mask{1} << i))
                best->deadDecoys.push_back(static_cast<char>('a' + i));
        }
    if (best)
        std::sort(best->extraWords.begin(), best->extraWords.end());
    return best;
}

} // namespace Tavoro
