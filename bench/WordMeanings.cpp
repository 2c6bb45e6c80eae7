// One lookup in the shipped dictionary, as the win popup and the extra-word popup make it: a word
// with its own meaning, an inflected word (two rows joined) and a word the dictionary lacks.

#include "data/WordMeanings.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

Tavoro::WordMeanings& Dictionary() {
  static Tavoro::WordMeanings dictionary(std::filesystem::path(TAVORO_ASSETS_DIR) / Tavoro::WordMeanings::kResourcePath);
  return dictionary;
}

void Lookup(benchmark::State& state, std::vector<std::string> words) {
  auto& dictionary = Dictionary();
  if (!dictionary.IsOpen()) {
    state.SkipWithError("no dictionary in the assets folder");
    return;
  }
  std::size_t i = 0;
  for (auto _ : state) {
    auto meaning = dictionary.Lookup(words[i++ % words.size()]);
    benchmark::DoNotOptimize(meaning);
  }
}

void BM_LookupEntry(benchmark::State& state) { Lookup(state, {"dance", "garden", "cat", "planet", "river"}); }
void BM_LookupInflected(benchmark::State& state) { Lookup(state, {"cats", "raced", "cared", "dances"}); }
void BM_LookupMissing(benchmark::State& state) { Lookup(state, {"zzzq", "qwertyu", "xkcdz"}); }

BENCHMARK(BM_LookupEntry);
BENCHMARK(BM_LookupInflected);
BENCHMARK(BM_LookupMissing);

}  // namespace
