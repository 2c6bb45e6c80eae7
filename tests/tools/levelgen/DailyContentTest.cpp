// The daily puzzle's content files against tiny inline word lists. The generator's own sources
// are compiled into this suite by LevelgenTest.cpp; the shared rules come from wordgen.
#include "tools/levelgen/DailyContent.cpp"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {

using Tavoro::WordBank;
namespace Daily = Tavoro::DailyContent;

// The first list gives key words, the second gives words that are accepted but may not be keys.
// "treat" belongs to the second list, which the hand-edited file below relies on.
WordBank TinyBank() {
    WordBank bank;
    std::istringstream keys("stare\ntears\nplanet\ngardens\ncat\n");
    bank.AddWords(keys, true);
    std::istringstream extras("aster\nrates\ntreat\nplates\n");
    bank.AddWords(extras, false);
    return bank;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes both files once, then makes them stale in three ways: the bank grows, the key file is
// edited, the word file is deleted.
TEST(LevelgenDailyContent, WritesTheWordsOfTheDailyLengthsAndTheCheckCatchesStaleFiles) {
    // The random number keeps runs that overlap out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("tavoro-daily-" + std::to_string(std::random_device{}()));
    const WordBank bank = TinyBank();
    EXPECT_EQ(Daily::AcceptedWords(bank),
              (std::vector<std::string>{"aster", "rates", "stare", "tears", "treat", "planet", "plates", "gardens"}))
        << "five to seven letters, by length then alphabetically; 'cat' is too short";
    ASSERT_TRUE(Daily::Write(dir, {"planet", "stare"}, bank));
    std::istringstream keys(ReadAll(dir / Daily::kKeysFile));
    EXPECT_EQ(Daily::ReadList(keys), (std::vector<std::string>{"planet", "stare"}));

    auto has = [](const std::vector<std::string>& problems, const std::string& text) {
        for (const auto& p : problems)
            if (p.find(text) != std::string::npos)
                return true;
        return false;
    };
    // With only two key words the shortage is reported for the files as written, so the checks
    // look for single phrases and never expect an empty list.
    auto problems = Daily::Check(dir, bank);
    EXPECT_TRUE(has(problems, "fewer than the 366")) << "two key words are no year's worth";
    EXPECT_FALSE(has(problems, "differs"));

    // A word list changed since the files were written.
    WordBank grown = TinyBank();
    // "petal" has five letters and so belongs among the daily words, but the file on disk was
    // written from the smaller bank. Only the bank changes here, not the folder.
    std::istringstream more("petal\n");
    grown.AddWords(more, false);
    EXPECT_TRUE(has(Daily::Check(dir, grown), "differs from the accepted words"));

    // Opening the stream empties the old file first. "treat" is an accepted word of the right
    // length, so what rules it out is that it came from the extra list.
    std::ofstream(dir / Daily::kKeysFile) << "# hand-edited\ntreat\n";
    EXPECT_TRUE(has(Daily::Check(dir, bank), "'treat' is no key word by the rules"));

    std::filesystem::remove(dir / Daily::kWordsFile);
    EXPECT_TRUE(has(Daily::Check(dir, bank), "DailyWords.txt: missing"));
    std::filesystem::remove_all(dir);
}

} // namespace
