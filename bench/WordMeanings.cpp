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
// Words from all over the file, as a long session meets them: most lookups read pages the
// dictionary's own small cache no longer holds.
void BM_LookupAcrossTheFile(benchmark::State& state) {
  std::vector<std::string> words;
  for (char a = 'a'; a <= 'z'; ++a)
    for (char b = 'a'; b <= 'z'; ++b) words.push_back({a, b, 'e', 's'});
  Lookup(state, std::move(words));
}

BENCHMARK(BM_LookupEntry);
BENCHMARK(BM_LookupInflected);
BENCHMARK(BM_LookupMissing);
BENCHMARK(BM_LookupAcrossTheFile);

}  // namespace
