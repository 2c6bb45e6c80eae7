#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Tavoro {

// Random picks over a sequence. Every draw comes from the generator handed in (the world's seeded
// generator in the game), so a run started with the same seed picks the same tiles.
class EnumerableExtension {
 public:
  // The source ordered by a fresh random 128-bit key per element.
  template <class T>
  static std::vector<T> Shuffle(const std::vector<T>& source, std::mt19937& rng) {
    std::uniform_int_distribution<uint64_t> draw;
    std::vector<std::pair<std::pair<uint64_t, uint64_t>, size_t>> keyed;
    keyed.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
      const uint64_t hi = draw(rng);
      const uint64_t lo = draw(rng);
      keyed.push_back({{hi, lo}, i});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(source.size());
    for (const auto& k : keyed) out.push_back(source[k.second]);
    return out;
  }

  // The first `count` elements of a shuffle of the source (all of them when it holds fewer).
  template <class T>
  static std::vector<T> PickRandom(const std::vector<T>& source, size_t count, std::mt19937& rng) {
    auto all = Shuffle(source, rng);
    if (all.size() > count) all.resize(count);
    return all;
  }

  // One element at random; an empty source is a caller's mistake and throws std::out_of_range.
  template <class T>
  static T PickRandom(const std::vector<T>& source, std::mt19937& rng) {
    if (source.empty()) throw std::out_of_range("PickRandom: the sequence contains no elements");
    return PickRandom(source, 1, rng).front();
  }
};

}  // namespace Tavoro
