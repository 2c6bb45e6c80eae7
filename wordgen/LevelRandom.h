#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace Tavoro {

// The generator's only source of chance. The engine is fixed by the standard, and the
// helpers below avoid the library's distributions (whose results differ between standard
// libraries), so one seed gives the same content on every machine.
class LevelRandom {
public:
    explicit LevelRandom(std::uint32_t seed) : engine(seed) {}

    // A value in [0, bound); bound must be above 0.
    std::uint32_t Below(std::uint32_t bound) {
        // Rejection keeps the values uniform.
        const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
        std::uint32_t value;
        do {
            value = static_cast<std::uint32_t>(engine());
        } while (value >= limit);
        return value % bound;
    }

    template <typename T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[Below(static_cast<std::uint32_t>(i))]);
    }

private:
    std::mt19937 engine;
};

} // namespace Tavoro
