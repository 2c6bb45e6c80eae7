// tavoro-levelgen: writes the chapter table and the level word files, or checks them.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "tools/levelgen/ContentChecker.h"
#include "tools/levelgen/ContentFiles.h"
#include "tools/levelgen/DailyContent.h"
#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/Storyline.h"
#include "tools/levelgen/WordBank.h"
#include "tools/levelgen/WordNet.h"

#ifndef TAVORO_SCOWL_DIR
#define TAVORO_SCOWL_DIR ""
#endif
#ifndef TAVORO_WORDNET_DIR
#define TAVORO_WORDNET_DIR ""
#endif
#ifndef TAVORO_SOURCE_DIR
// With this fallback the default paths are relative to the folder the tool is started in.
#define TAVORO_SOURCE_DIR "."
#endif

namespace {

// Defined ahead of Inputs, whose default paths are built from it.
const std::string kToolDir = std::string(TAVORO_SOURCE_DIR) + "/tools/levelgen";

// The seed of the shipped content; change it only to reshuffle the whole game on purpose.
constexpr std::uint32_t kShippedSeed = 20240917;

// Tagged-sense count from which an "-ing" form ("morning") reads as a word of its own
// rather than as a verb form ("issuing").
constexpr int kFamiliarVerbForm = 3;

// Holds the paths LoadWords reads. The command line options are bound straight to these fields, so
// a default stays in force unless its option is given.
struct Inputs {
    std::string scowlDir = TAVORO_SCOWL_DIR;
    std::string wordnetDir = TAVORO_WORDNET_DIR;
    std::string blocklistPath = kToolDir + "/blocklist.txt";
    std::string exceptionsPath = kToolDir + "/exceptions.txt";
};

// Fills both word sources, then narrows the key words. WordNet has to be loaded before that last
// step because the filter asks it about every candidate. Each failure is logged here, so main only
// turns false into an exit code.
bool LoadWords(Tavoro::WordBank& bank, Tavoro::WordNet& wordnet, const Inputs& in) {
    if (in.scowlDir.empty()) {
        spdlog::error("levelgen: no SCOWL folder given (--scowl) and none was found at build time");
        return false;
    }
    if (in.wordnetDir.empty()) {
        spdlog::error("levelgen: no WordNet folder given (--wordnet) and none was found at build time");
        return false;
    }
    // The blocklist and the exceptions go first so that no list can bring their words back.
    std::ifstream blocklist(in.blocklistPath);
    if (!blocklist) {
        spdlog::error("levelgen: cannot read blocklist {}", in.blocklistPath);
        return false;
    }
    const auto blocked = bank.LoadBlocklist(blocklist);
    std::ifstream exceptions(in.exceptionsPath);
    std::string error;
    if (!exceptions) {
        spdlog::error("levelgen: cannot read exception list {}", in.exceptionsPath);
        return false;
    }
    if (!bank.LoadExceptions(exceptions, error)) {
        spdlog::error("levelgen: {}", error);
        return false;
    }
    if (!bank.LoadScowl(in.scowlDir, error)) {
        spdlog::error("levelgen: {}", error);
        return false;
    }
    if (!wordnet.Load(in.wordnetDir, error)) {
        spdlog::error("levelgen: {}", error);
        return false;
    }
    // A key word is a dictionary entry of a plain length that is not a plural, past tense or
    // comparative of another entry: such forms read oddly as the one answer of a level. A
    // past tense or participle in "-ed" never is one, even where WordNet lists it as an
    // adjective ("cashed") or a noun ("lied", a song); an "-ing" form stays only when it is a
    // familiar word of its own ("morning", "building").
    // A blocked word still has forms ("sucking"): they are judged like any other.
    const auto isWord = [&](const std::string& w) { return bank.IsAccepted(w) || bank.IsBlocked(w); };
    // The filter returns true for a word that may stay a key. The length and entry tests come
    // first, which spares most of the costlier base lookups for words that are out anyway.
    const auto dropped = bank.KeepKeysWhere([&](const std::string& w) {
        if (w.size() < Tavoro::kMinKeyLength || w.size() > Tavoro::kMaxKeyLength || !wordnet.IsEntry(w) ||
            wordnet.InflectionBase(w, isWord) || wordnet.PluralFormBase(w, isWord))
            return false;
        const bool edOrIng = w.ends_with("ed") || w.ends_with("ing");
        // Three-letter words such as "red" skip this test. For longer ones only the "ed" and "ing"
        // endings are acted on, so a verb form with another ending passes through to the final
        // return.
        if (w.size() > 3 && wordnet.VerbFormBase(w, isWord)) {
            if (w.ends_with("ed"))
                return false;
            // With the limit at 3, a form counted twice is dropped and one counted three times
            // stays.
            if (w.ends_with("ing") && wordnet.TaggedCount(w) < kFamiliarVerbForm)
                return false;
        }
        // Adjectives made from nouns the same way ("legged", "furred") are rare as answers
        // unless the texts WordNet counted use them.
        return !edOrIng || wordnet.TaggedCount(w) > 0 || (wordnet.PartsOf(w) & Tavoro::WordNet::Noun);
    });
    spdlog::info("levelgen: {} accepted words, {} key words ({} common words are no key word), {} blocklist entries, "
                 "{} exceptions",
                 bank.AcceptedCount(), bank.KeyWords().size(), dropped, blocked, bank.ExceptionCount());
    return true;
}

// Returns the parsed file, or nothing after logging why. Exceptions are switched off in the parse
// call, so bad syntax comes back as a discarded value that has to be tested before use.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        spdlog::error("levelgen: cannot read {}", path);
        return std::nullopt;
    }
    auto json = nlohmann::json::parse(file, nullptr, false);
    if (json.is_discarded()) {
        spdlog::error("levelgen: {} is not JSON", path);
        return std::nullopt;
    }
    return json;
}

// Reads the levels whose key word and letters are fixed, keyed by level number. One malformed item
// rejects the whole file, so a typing error cannot quietly leave a level to the generator; an
// empty list is accepted.
std::optional<std::map<int, Tavoro::LevelOverride>> ReadOverrides(const std::string& path) {
    auto json = ReadJsonFile(path);
    if (!json)
        return std::nullopt;
    std::map<int, Tavoro::LevelOverride> out;
    if (!json->contains("levels") || !(*json)["levels"].is_array()) {
        spdlog::error("levelgen: {} needs a \"levels\" list", path);
        return std::nullopt;
    }
    for (const auto& item : (*json)["levels"]) {
        if (!item.is_object() || !item.contains("level") || !item["level"].is_number_integer() || !item.contains("key") ||
            !item["key"].is_string() || !item.contains("letters") || !item["letters"].is_string()) {
            spdlog::error("levelgen: {}: every override needs level, key and letters", path);
            return std::nullopt;
        }
        Tavoro::LevelOverride o;
        o.keyWord = item["key"].get<std::string>();
        // Each character becomes a string of its own, so "tea" turns into three letters. The split
        // is by byte, which suits letters of one byte only.
        for (char c : item["letters"].get<std::string>())
            o.letters.emplace_back(1, c);
        // When a level is listed twice, the later item replaces the earlier one.
        out[item["level"].get<int>()] = std::move(o);
    }
    return out;
}

// Average key length and pool size per chapter, for the curve table and plot.
void WriteCurveReport(const std::string& path, const Tavoro::Storyline& story,
                      const std::vector<Tavoro::GeneratedLevel>& levels) {
    std::ofstream out(path);
    out << "chapter,first_level,last_level,avg_key_length,avg_pool_size,min_key,max_key,avg_extra_words\n";
    // Runs on across chapters and is not reset: levels are matched to beats purely by position.
    // With chapters of 3 and 4 beats, the first takes indexes 0 to 2 and the second 3 to 6.
    std::size_t next = 0;
    for (std::size_t c = 0; c < story.chapters.size(); ++c) {
        double keys = 0, pools = 0, extras = 0;
        // The minimum starts high and the maximum at zero, so the first level of the chapter sets
        // both.
        std::size_t count = 0, minKey = 99, maxKey = 0;
        // Taken before the inner loops advance next, since afterwards it points past this chapter.
        const int first = next < levels.size() ? levels[next].level : 0;
        for (const auto& m : story.chapters[c].miniStories)
            for (std::size_t b = 0; b < m.beats.size() && next < levels.size(); ++b, ++next) {
                const auto& l = levels[next];
                keys += static_cast<double>(l.keyWord.size());
                pools += static_cast<double>(l.letters.size());
                extras += static_cast<double>(l.extraWords.size());
                minKey = std::min(minKey, l.keyWord.size());
                maxKey = std::max(maxKey, l.keyWord.size());
                ++count;
            }
        // The levels have run out, or the chapter has no beats. Stopping here also keeps the
        // averages from dividing by zero and levels[next - 1] from being read when next is still
        // 0.
        if (count == 0)
            break;
        const double n = static_cast<double>(count);
        out << (c + 1) << "," << first << "," << levels[next - 1].level << "," << keys / n << "," << pools / n << ","
            << minKey << "," << maxKey << "," << extras / n << "\n";
    }
}

} // namespace

// Runs one of three jobs on the same word data: checking an assets folder, writing the daily
// puzzle, or writing all levels. After the options are parsed, exit code 2 means the inputs or the
// level count cannot be used, and 1 means that content could not be made, written or passed by the
// checks.
int main(int argc, char** argv) {
    CLI::App app{"Builds or checks the game's chapter table and level word files"};
    Inputs inputs;
    std::string outDir = std::string(TAVORO_SOURCE_DIR) + "/assets";
    std::string checkDir;
    std::string keywordsPath = kToolDir + "/keywords.txt";
    std::string storylinePath = kToolDir + "/storyline.json";
    std::string chaptersPath = kToolDir + "/chapters.json";
    std::string overridesPath = kToolDir + "/overrides.json";
    std::string wordsReport, curveReport;
    // Zero stands for every beat of the chapters and is replaced once the storyline has been read.
    int levelCount = 0;
    std::uint32_t seed = kShippedSeed;
    app.add_option("-o,--out", outDir, "Assets folder to write ChapterDataJson.json and Lvls/ into");
    app.add_option("-n,--levels", levelCount, "Number of levels (default: every beat of the chapters)");
    app.add_option("-s,--seed", seed, "Seed of the word and letter choices");
    app.add_option("--scowl", inputs.scowlDir, "Folder of the SCOWL english-words.NN lists");
    app.add_option("--wordnet", inputs.wordnetDir, "Folder of the WordNet database (index.noun, ...)");
    app.add_option("--blocklist", inputs.blocklistPath, "Words never used, one per line");
    app.add_option("--exceptions", inputs.exceptionsPath, "Words not accepted although listed, with a reason each");
    app.add_option("--keywords", keywordsPath, "Preferred key words");
    app.add_option("--storyline", storylinePath, "Story objects, states, skins, places and chapter pictures");
    app.add_option("--chapters", chaptersPath, "Chapters, mini stories and their scenes");
    app.add_option("--overrides", overridesPath, "Levels whose key word and pool are fixed");
    app.add_option("--words-report", wordsReport, "Also write every key and extra word used, one per line, to this file");
    app.add_option("--curve-report", curveReport, "Also write each chapter's average key length and pool size (CSV)");
    app.add_option("--check", checkDir, "Check the content of this assets folder instead of writing");
    bool dailyOnly = false;
    app.add_flag("--daily", dailyOnly, "Write only the daily puzzle's key pool and word list (Daily/) into the assets folder");
    CLI11_PARSE(app, argc, argv);

    Tavoro::WordBank bank;
    Tavoro::WordNet wordnet;
    if (!LoadWords(bank, wordnet, inputs))
        return 2;

    // Checking needs only the word data, so it finishes before the storyline, key word and
    // override files are opened. The problems of both checks are gathered first, so one run
    // reports them all.
    if (!checkDir.empty()) {
        Tavoro::ContentChecker checker(bank);
        auto problems = checker.CheckAssets(checkDir);
        for (auto& p : Tavoro::DailyContent::Check(checkDir, bank))
            problems.push_back(std::move(p));
        for (const auto& p : problems)
            std::cerr << p << "\n";
        if (!problems.empty()) {
            spdlog::error("levelgen: {} problem(s) in {}", problems.size(), checkDir);
            return 1;
        }
        spdlog::info("levelgen: content in {} is sound", checkDir);
        return 0;
    }

    auto storyJson = ReadJsonFile(storylinePath);
    auto chaptersJson = ReadJsonFile(chaptersPath);
    // Both roots must be objects because the merge below uses string keys on them, which the JSON
    // library refuses for an array.
    if (!storyJson || !chaptersJson || !storyJson->is_object() || !chaptersJson->is_object()) {
        spdlog::error("levelgen: cannot use storyline {} with chapters {}", storylinePath, chaptersPath);
        return 2;
    }
    // The chapters file brings the chapters and scenes; the vocabulary stays in the storyline.
    for (const char* key : {"chapters", "scenes"})
        if (chaptersJson->contains(key))
            (*storyJson)[key] = (*chaptersJson)[key];
    std::vector<std::string> problems;
    auto storyline = Tavoro::Storyline::FromJson(*storyJson, problems);
    if (!storyline) {
        for (const auto& p : problems)
            std::cerr << p << "\n";
        spdlog::error("levelgen: cannot use storyline {} with chapters {}", storylinePath, chaptersPath);
        return 2;
    }
    // This must come before the range test, which would turn the default zero away.
    if (levelCount == 0)
        levelCount = storyline->Capacity();
    // The count is checked before Truncated is called, so the storyline is only ever cut to
    // between one level and its full capacity.
    if (levelCount < 1 || levelCount > storyline->Capacity()) {
        spdlog::error("levelgen: {} levels asked, the chapters have beats for 1 to {}", levelCount,
                      storyline->Capacity());
        return 2;
    }
    *storyline = storyline->Truncated(levelCount);

    std::ifstream keywordsFile(keywordsPath);
    if (!keywordsFile) {
        spdlog::error("levelgen: cannot read key word list {}", keywordsPath);
        return 2;
    }
    auto overrides = ReadOverrides(overridesPath);
    if (!overrides)
        return 2;
    // Overrides past the last level are dropped, so a run with 10 levels ignores one for level 12.
    // The loop header does not advance the iterator because erase already returns the next one.
    for (auto it = overrides->begin(); it != overrides->end();)
        it = it->first > levelCount ? overrides->erase(it) : std::next(it);

    const auto preferred = Tavoro::ReadKeywordList(keywordsFile);
    // Unusable preferred words are only reported, not removed: the generator gets the whole list.
    // The reasons are tested in order, so a word that is blocked is reported as such whatever else
    // applies.
    for (const auto& word : preferred)
        if (!bank.IsKeyEligible(word))
            spdlog::info("levelgen: preferred key word '{}' skipped: {}", word,
                         bank.IsBlocked(word) ? "blocked" : !bank.IsAccepted(word) ? "not in the word lists"
                                                                                    : "not a key word by the rules");
    // The two functions hold references to wordnet and bank, so both must live as long as the
    // generator that is given them.
    Tavoro::KeyKnowledge knowledge;
    knowledge.familiarity = [&](const std::string& w) { return wordnet.TaggedCount(w); };
    // Maps a word to its base, so that "years" and "year" share the family "year"; a word without
    // a base is its own family. Unlike the filter in LoadWords, a blocked word does not count here
    // as a base made by a suffix rule.
    knowledge.family = [&](const std::string& w) {
        auto base = wordnet.InflectionBase(w, [&](const std::string& b) { return bank.IsAccepted(b); });
        return base ? *base : w;
    };
    Tavoro::LevelGenerator generator(bank, preferred, knowledge);
    // The daily job uses the generator and the family function but no levels, so it returns before
    // Generate. The check that follows the writing is given the folder rather than the keys in
    // memory.
    if (dailyOnly) {
        const auto keys = Tavoro::DailyContent::PickKeys(bank, generator, knowledge.family);
        if (!Tavoro::DailyContent::Write(outDir, keys, bank))
            return 1;
        const auto problems = Tavoro::DailyContent::Check(outDir, bank);
        for (const auto& p : problems)
            std::cerr << p << "\n";
        if (!problems.empty())
            return 1;
        spdlog::info("levelgen: wrote {} daily key words and {} words to {}/Daily", keys.size(),
                     Tavoro::DailyContent::AcceptedWords(bank).size(), outDir);
        return 0;
    }
    // The slots come from the truncated storyline, so their number follows the chosen level count.
    auto levels = generator.Generate(storyline->Slots(), seed, *overrides);
    if (!levels)
        return 1;

    // Everything goes to a stage folder first and moves in place only once it checks out.
    const auto stage = Tavoro::StageDirFor(outDir);
    // Until CommitContent is reached, a failed step removes the stage folder again and leaves
    // nothing half made behind.
    if (!Tavoro::StageContent(stage, outDir, *storyline, *levels)) {
        std::filesystem::remove_all(stage);
        return 1;
    }
    Tavoro::ContentChecker checker(bank);
    // The checker is pointed at the stage folder, so new content passes the same CheckAssets test
    // that --check applies to an assets folder.
    const auto found = checker.CheckAssets(stage);
    for (const auto& p : found)
        std::cerr << p << "\n";
    if (!found.empty()) {
        spdlog::error("levelgen: {} problem(s) in the new content; nothing was written to {}", found.size(), outDir);
        std::filesystem::remove_all(stage);
        return 1;
    }
    if (!Tavoro::CommitContent(stage, outDir))
        return 1;

    std::size_t extras = 0;
    for (const auto& l : *levels)
        extras += l.extraWords.size();
    spdlog::info("levelgen: wrote {} levels ({} extra words) to {}", levels->size(), extras, outDir);

    // Reports come after the commit, so a run that fails earlier leaves none. The set lists a word
    // used in several levels once and puts the list in sorted order.
    if (!wordsReport.empty()) {
        std::set<std::string> words;
        for (const auto& l : *levels) {
            words.insert(l.keyWord);
            words.insert(l.extraWords.begin(), l.extraWords.end());
        }
        std::ofstream report(wordsReport);
        for (const auto& w : words)
            report << w << "\n";
    }
    if (!curveReport.empty())
        WriteCurveReport(curveReport, *storyline, *levels);
    return 0;
}
