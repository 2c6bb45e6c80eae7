#include "wordgen/DecoyPicker.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <unordered_map>

#include "wordgen/LetterPool.h"

namespace Tavoro {

namespace {

using Mask = std::uint32_t;

// Rough English letter frequencies (per mille): fillers drawn this way make a pool that
// looks like ordinary letters rather than a row of q, x and z.
constexpr int kLetterWeight[26] = {82, 15, 28, 43, 127, 22, 20, 61, 70, 2, 8, 40, 24,
                                   67, 75, 19, 1,  60, 63, 91, 28, 10, 24, 2, 20, 1};

// Letters drawn for each filler; the one that brings the count nearest the target stays.
constexpr int kFillerDraws = 5;
constexpr int kFillRestarts = 4;

Mask Bit(int letter) { return Mask{1} << letter; }

// The words a decoy set could make spellable, grouped by the decoys they need.
struct NeedGroup {
    Mask need;
    int words;
};

// What adding one letter to a decoy set would do, for every letter at once.
struct Step {
    int score = 0;                     // words spellable with the set itself
    Mask used = 0;                     // decoys those words use
    std::array<int, 26> gain{};        // more words with the letter added
    std::array<Mask, 26> usedWith{};   // decoys the newly spellable words use
};

Step Evaluate(const std::vector<NeedGroup>& groups, Mask set) {
    Step s;
    for (const auto& g : groups) {
        const Mask missing = g.need & ~set;
        if (missing == 0) {
            s.score += g.words;
            s.used |= g.need;
        } else if (std::has_single_bit(missing)) {
            const int x = std::countr_zero(missing);
            s.gain[x] += g.words;
            s.usedWith[x] |= g.need;
        }
    }
    return s;
}

} // namespace

std::optional<DecoyChoice> DecoyPicker::Pick(std::string_view keyWord, int decoyCount,
                                             LevelRandom& random) const {
    if (decoyCount <= 0)
        return std::nullopt;
    const LetterCounts keyCounts = LetterCounts::OfWord(keyWord);
    Mask keyMask = 0;
    for (char c : keyWord)
        keyMask |= Bit(c - 'a');
    const Mask freeLetters = ((Mask{1} << 26) - 1) & ~keyMask;
    if (std::popcount(freeLetters) < decoyCount)
        return std::nullopt;

    // Words the pool could ever spell: key letters within the key's counts, every other
    // letter at most once (decoys are distinct) and no more of them than there are decoys.
    std::unordered_map<Mask, int> byNeed;
    std::vector<std::pair<Mask, const std::string*>> candidates;
    for (const auto& entry : bank.AcceptedOfLength(keyWord.size())) {
        const Mask need = entry.mask & ~keyMask;
        if (std::popcount(need) > decoyCount || entry.word == keyWord)
            continue;
        bool possible = true;
        for (int i = 0; i < 26 && possible; ++i)
            possible = (need & Bit(i)) ? entry.counts[i] == 1 : entry.counts[i] <= keyCounts.count[i];
        if (!possible)
            continue;
        ++byNeed[need];
        candidates.emplace_back(need, &entry.word);
    }
    std::vector<NeedGroup> groups;
    groups.reserve(byNeed.size());
    for (const auto& [need, n] : byNeed)
        groups.push_back({need, n});
    // The map's order is not fixed across libraries; the search must be.
    std::sort(groups.begin(), groups.end(), [](const NeedGroup& a, const NeedGroup& b) { return a.need < b.need; });

    // Per-letter random ranks break ties between equally good letters.
    std::array<std::uint32_t, 26> rank{};
    for (auto& r : rank)
        r = random.Below(1u << 20);

    const int target = targetExtraWords;
    // Enough extra words to find, without a pool where nearly any word goes.
    auto better = [target](int a, int b) {
        const int ca = std::min(a, target), cb = std::min(b, target);
        if (ca != cb)
            return ca > cb;
        return a < b;
    };

    // Live letters first: grow the set one word's needs at a time, keeping one decoy slot
    // free for a letter no word uses (the bomb always has a tile to clear).
    Mask live = 0;
    std::vector<Mask> grown{0}; // the live set after each step, to back off from
    const int liveBudget = decoyCount - 1;
    for (;;) {
        const Step step = Evaluate(groups, live);
        if (step.score >= target || std::popcount(live) >= liveBudget)
            break;
        Mask bestAdd = 0;
        int bestScore = step.score;
        std::uint64_t bestRank = 0;
        auto consider = [&](Mask add, int score) {
            std::uint64_t r = 0;
            for (int i = 0; i < 26; ++i)
                if (add & Bit(i))
                    r += rank[static_cast<std::size_t>(i)];
            const bool improves = bestAdd == 0 ? better(score, step.score)
                                               : (better(score, bestScore) ||
                                                  (score == bestScore && (std::popcount(add) < std::popcount(bestAdd) ||
                                                                          (std::popcount(add) == std::popcount(bestAdd) && r < bestRank))));
            if (improves) {
                bestAdd = add;
                bestScore = score;
                bestRank = r;
            }
        };
        for (int x = 0; x < 26; ++x)
            if ((freeLetters & ~live & Bit(x)) && step.gain[static_cast<std::size_t>(x)] > 0)
                consider(Bit(x), step.score + step.gain[static_cast<std::size_t>(x)]);
        if (std::popcount(live) + 2 <= liveBudget) {
            // Words that need two more letters: add both at once.
            std::unordered_map<Mask, int> pairs;
            for (const auto& g : groups) {
                const Mask missing = g.need & ~live;
                if (std::popcount(missing) == 2)
                    pairs[missing] += g.words;
            }
            std::vector<std::pair<Mask, int>> ordered(pairs.begin(), pairs.end());
            std::sort(ordered.begin(), ordered.end());
            for (const auto& [pair, n] : ordered) {
                int score = step.score + n;
                for (int x = 0; x < 26; ++x)
                    if (pair & Bit(x))
                        score += step.gain[static_cast<std::size_t>(x)];
                consider(pair, score);
            }
        }
        if (bestAdd == 0)
            break;
        live |= bestAdd;
        grown.push_back(live);
    }

    // Then fillers, drawn by letter frequency (they may well add words), the last one
    // chosen among every free letter so that some decoy stays out of every word. When the
    // live letters leave no letter dead (common letters can make nearly any letter useful),
    // the search backs off one live step at a time.
    Mask bestSet = 0;
    int bestScore = -1;
    const int restarts = kFillRestarts + static_cast<int>(grown.size());
    for (int restart = 0; restart < restarts && bestScore < 0; ++restart) {
        const std::size_t back = std::min<std::size_t>(static_cast<std::size_t>(restart / 2), grown.size() - 1);
        Mask set = grown[grown.size() - 1 - back];
        while (std::popcount(set) + 1 < decoyCount) {
            const Step step = Evaluate(groups, set);
            int chosen = -1;
            for (int draw = 0; draw < kFillerDraws; ++draw) {
                int total = 0;
                for (int i = 0; i < 26; ++i)
                    if ((freeLetters & ~set) & Bit(i))
                        total += kLetterWeight[i];
                int pick = static_cast<int>(random.Below(static_cast<std::uint32_t>(total)));
                int x = 0;
                for (; x < 26; ++x) {
                    if (!((freeLetters & ~set) & Bit(x)))
                        continue;
                    pick -= kLetterWeight[x];
                    if (pick < 0)
                        break;
                }
                if (chosen < 0 || better(step.score + step.gain[static_cast<std::size_t>(x)],
                                         step.score + step.gain[static_cast<std::size_t>(chosen)]))
                    chosen = x;
            }
            set |= Bit(chosen);
        }
        const Step step = Evaluate(groups, set);
        int bestWeight = -1;
        for (int x = 0; x < 26; ++x) {
            if (!((freeLetters & ~set) & Bit(x)))
                continue;
            const Mask full = set | Bit(x);
            const Mask dead = full & ~(step.used | step.usedWith[static_cast<std::size_t>(x)]);
            if (dead == 0)
                continue;
            const int score = step.score + step.gain[static_cast<std::size_t>(x)];
            if (bestScore < 0 || better(score, bestScore) || (score == bestScore && kLetterWeight[x] > bestWeight)) {
                bestSet = full;
                bestScore = score;
                bestWeight = kLetterWeight[x];
            }
        }
    }
    if (bestScore < 0)
        return std::nullopt;

    DecoyChoice choice;
    Mask used = 0;
    for (const auto& [need, word] : candidates)
        if ((need & ~bestSet) == 0) {
            choice.extraWords.push_back(*word);
            used |= need;
        }
    for (int i = 0; i < 26; ++i)
        if (bestSet & Bit(i)) {
            choice.decoys.push_back(static_cast<char>('a' + i));
            if (!(used & Bit(i)))
                choice.deadDecoys.push_back(static_cast<char>('a' + i));
        }
    std::sort(choice.extraWords.begin(), choice.extraWords.end());
    return choice;
}

} // namespace Tavoro
