#include "tools/levelgen/DailyContent.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <spdlog/spdlog.h>

#include "wordgen/DailyBoard.h"
#include "wordgen/DecoyPicker.h"
#include "wordgen/LevelRandom.h"
#include "wordgen/PuzzleRules.h"

namespace Tavoro::DailyContent {

namespace {

// Fixed, so the pool only changes when the word lists do.
constexpr std::uint32_t kPoolSeed = 20261225;
// A year and a half of words, spread over the lengths: the short boards are the most played.
const std::map<std::size_t, std::size_t> kQuota = {{5, 200}, {6, 170}, {7, 130}};
// The SCOWL size of everyday words; rarer ones join only when these run out.
constexpr int kCommonSize = 20;
constexpr std::size_t kMinExtraWords = 3;

bool WriteLines(const std::filesystem::path& file, const std::string& header, const std::vector<std::string>& lines) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const auto temp = file.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << header;
        for (const auto& l : lines)
            out << l << '\n';
        if (!out) {
            spdlog::error("levelgen: cannot write {}", temp);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        spdlog::error("levelgen: cannot move {} into place: {}", temp, ec.message());
        return false;
    }
    return true;
}

std::optional<std::vector<std::string>> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    return ReadList(in);
}

} // namespace

std::vector<std::string> ReadList(std::istream& in) {
    std::vector<std::string> words;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        words.push_back(line);
    }
    return words;
}

std::vector<std::string> PickKeys(const WordBank& bank, const LevelGenerator& generator,
                                  const std::function<std::string(const std::string&)>& family) {
    std::vector<std::string> keys;
    std::set<std::string> families;
    LevelRandom random(kPoolSeed);
    for (const auto& [length, quota] : kQuota) {
        const auto queue = generator.KeyQueue(length, kPoolSeed);
        const DecoyPicker picker(bank, ExtraWordTargetFor(static_cast<int>(length)));
        std::size_t taken = 0;
        for (int pass = 0; pass < 2 && taken < quota; ++pass)
            for (const auto& word : queue) {
                if (taken >= quota)
                    break;
                const bool common = bank.SizeOf(word) <= kCommonSize;
                if ((pass == 0) != common || families.count(family(word)))
                    continue;
                const auto choice = picker.Pick(word, DailyBoardMaker::DecoysFor(length), random);
                if (!choice || choice->extraWords.size() < kMinExtraWords)
                    continue;
                families.insert(family(word));
                keys.push_back(word);
                ++taken;
            }
        if (taken < quota)
            spdlog::warn("levelgen: daily pool: only {} of {} {}-letter key words", taken, quota, length);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<std::string> AcceptedWords(const WordBank& bank) {
    std::vector<std::string> words;
    for (std::size_t n = DailyBoardMaker::kMinKeyLength; n <= DailyBoardMaker::kMaxKeyLength; ++n)
        for (const auto& entry : bank.AcceptedOfLength(n))
            words.push_back(entry.word);
    return words;
}

bool Write(const std::filesystem::path& assetsDir, const std::vector<std::string>& keys, const WordBank& bank) {
    const std::string note = "# Built by tavoro-levelgen --daily from the level generator's word lists; do not edit.\n";
    return WriteLines(assetsDir / kWordsFile, "# Accepted words of the daily puzzle's key lengths.\n" + note,
                      AcceptedWords(bank)) &&
           WriteLines(assetsDir / kKeysFile, "# Key words of the daily puzzle.\n" + note, keys);
}

std::vector<std::string> Check(const std::filesystem::path& assetsDir, const WordBank& bank) {
    std::vector<std::string> problems;
    const auto keys = ReadFile(assetsDir / kKeysFile);
    const auto words = ReadFile(assetsDir / kWordsFile);
    if (!keys)
        problems.push_back(std::string(kKeysFile) + ": missing");
    if (!words)
        problems.push_back(std::string(kWordsFile) + ": missing");
    if (!keys || !words)
        return problems;
    if (*words != AcceptedWords(bank))
        problems.push_back(std::string(kWordsFile) +
                           ": differs from the accepted words of the word lists (run tavoro-levelgen --daily)");
    for (const auto& k : *keys)
        if (!bank.IsKeyEligible(k))
            problems.push_back(std::string(kKeysFile) + ": '" + k + "' is no key word by the rules");
    // The boards are built from the shipped word file, exactly as the game builds them.
    WordBank shipped;
    std::ostringstream text;
    for (const auto& w : *words)
        text << w << '\n';
    std::istringstream in(text.str());
    shipped.AddWords(in, false);
    const DailyBoardMaker maker(shipped, *keys);
    std::string problem;
    if (!maker.Usable(problem)) {
        problems.push_back(std::string(kKeysFile) + ": " + problem);
        return problems;
    }
    for (int year = kCheckFirstYear; year <= kCheckLastYear; ++year)
        for (int day = 1; day <= 366; ++day)
            if (!maker.Make(year, day))
                problems.push_back("daily puzzle of day " + std::to_string(day) + " of " + std::to_string(year) +
                                   " ('" + maker.KeyFor(year, day) + "') has no board");
    return problems;
}

} // namespace Tavoro::DailyContent
