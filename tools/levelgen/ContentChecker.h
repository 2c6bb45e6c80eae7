#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/levelgen/WordBank.h"

namespace Tavoro {

// Verifies shipped content against the generator's rules. Every problem is one readable
// line; no problems means the content is sound.
class ContentChecker {
public:
    explicit ContentChecker(const WordBank& bank) : bank(bank) {}

    // One level word file's rules: one key word, plain lower-case words, at most 15
    // one-letter tiles holding the key word's letters plus decoys, the extra-word list
    // exactly what the pool spells at the key word's length, a decoy that no extra word
    // uses, and the tutorial shapes of levels 1 and 2.
    std::vector<std::string> CheckLevel(int level, const nlohmann::json& file) const;

    // One story animation name: "<object>-<state>" or "<object>-<state>-<skin>", the
    // object naming one of the story templates, no "." in the state.
    static std::vector<std::string> CheckAnimName(int level, const std::string& field, const std::string& name);

    // The whole content folder: the chapter table's shape and numbering, hints, story
    // names, one file per level (and none more), each level's rules, no key word twice.
    std::vector<std::string> CheckAssets(const std::filesystem::path& assetsDir) const;

private:
    const WordBank& bank;
};

} // namespace Tavoro
