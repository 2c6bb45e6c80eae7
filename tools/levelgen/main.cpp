// tavoro-levelgen: writes the chapter table and the level word files, or checks them.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "tools/levelgen/ContentChecker.h"
#include "tools/levelgen/ContentFiles.h"
#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/Storyline.h"
#include "tools/levelgen/WordBank.h"

#ifndef TAVORO_SCOWL_DIR
#define TAVORO_SCOWL_DIR ""
#endif
#ifndef TAVORO_SOURCE_DIR
#define TAVORO_SOURCE_DIR "."
#endif

namespace {

const std::string kToolDir = std::string(TAVORO_SOURCE_DIR) + "/tools/levelgen";

// The seed of the shipped content; change it only to reshuffle the whole game on purpose.
constexpr std::uint32_t kShippedSeed = 20240917;

bool LoadBank(Tavoro::WordBank& bank, const std::string& scowlDir, const std::string& blocklistPath) {
    if (scowlDir.empty()) {
        spdlog::error("levelgen: no SCOWL folder given (--scowl) and none was found at build time");
        return false;
    }
    // The blocklist goes first so that no list can bring a blocked word back.
    std::ifstream blocklist(blocklistPath);
    if (!blocklist) {
        spdlog::error("levelgen: cannot read blocklist {}", blocklistPath);
        return false;
    }
    const auto blocked = bank.LoadBlocklist(blocklist);
    if (!bank.LoadScowl(scowlDir))
        return false;
    spdlog::info("levelgen: {} accepted words, {} blocklist entries", bank.AcceptedCount(), blocked);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Builds or checks the game's chapter table and level word files"};
    std::string outDir = std::string(TAVORO_SOURCE_DIR) + "/assets";
    std::string checkDir;
    std::string scowlDir = TAVORO_SCOWL_DIR;
    std::string blocklistPath = kToolDir + "/blocklist.txt";
    std::string keywordsPath = kToolDir + "/keywords.txt";
    std::string storylinePath = kToolDir + "/storyline.json";
    std::string wordsReport;
    int levelCount = 0;
    std::uint32_t seed = kShippedSeed;
    app.add_option("-o,--out", outDir, "Assets folder to write ChapterDataJson.json and Lvls/ into");
    app.add_option("-n,--levels", levelCount, "Number of levels (default: every beat of the storyline)");
    app.add_option("-s,--seed", seed, "Seed of the word and letter choices");
    app.add_option("--scowl", scowlDir, "Folder of the SCOWL english-words.NN lists");
    app.add_option("--blocklist", blocklistPath, "Words never used, one per line");
    app.add_option("--keywords", keywordsPath, "Preferred key words");
    app.add_option("--storyline", storylinePath, "Chapters, mini stories and story beats");
    app.add_option("--words-report", wordsReport, "Also write every key and extra word used, one per line, to this file");
    app.add_option("--check", checkDir, "Check the content of this assets folder instead of writing");
    CLI11_PARSE(app, argc, argv);

    Tavoro::WordBank bank;
    if (!LoadBank(bank, scowlDir, blocklistPath))
        return 2;

    if (!checkDir.empty()) {
        Tavoro::ContentChecker checker(bank);
        const auto problems = checker.CheckAssets(checkDir);
        for (const auto& p : problems)
            std::cerr << p << "\n";
        if (!problems.empty()) {
            spdlog::error("levelgen: {} problem(s) in {}", problems.size(), checkDir);
            return 1;
        }
        spdlog::info("levelgen: content in {} is sound", checkDir);
        return 0;
    }

    std::ifstream storyFile(storylinePath);
    const auto storyJson = nlohmann::json::parse(storyFile, nullptr, false);
    std::vector<std::string> problems;
    auto storyline = storyJson.is_discarded() ? std::nullopt : Tavoro::Storyline::FromJson(storyJson, problems);
    if (!storyline) {
        for (const auto& p : problems)
            std::cerr << p << "\n";
        spdlog::error("levelgen: cannot use storyline {}", storylinePath);
        return 2;
    }
    if (levelCount == 0)
        levelCount = storyline->Capacity();
    if (levelCount < 1 || levelCount > storyline->Capacity()) {
        spdlog::error("levelgen: {} levels asked, the storyline has beats for 1 to {}", levelCount,
                      storyline->Capacity());
        return 2;
    }
    *storyline = storyline->Truncated(levelCount);

    std::ifstream keywordsFile(keywordsPath);
    if (!keywordsFile) {
        spdlog::error("levelgen: cannot read key word list {}", keywordsPath);
        return 2;
    }
    Tavoro::LevelGenerator generator(bank, Tavoro::ReadKeywordList(keywordsFile));
    auto levels = generator.Generate(levelCount, seed, storyline->MiniStoryStarts());
    if (!levels)
        return 1;
    if (!Tavoro::WriteContent(outDir, *storyline, *levels))
        return 1;

    std::size_t extras = 0;
    for (const auto& l : *levels)
        extras += l.extraWords.size();
    spdlog::info("levelgen: wrote {} levels ({} extra words) to {}", levels->size(), extras, outDir);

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

    Tavoro::ContentChecker checker(bank);
    const auto found = checker.CheckAssets(outDir);
    for (const auto& p : found)
        std::cerr << p << "\n";
    return found.empty() ? 0 : 1;
}
