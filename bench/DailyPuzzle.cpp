// The daily puzzle's costs on the shipped content: reading the word list into a bank (once per
// run, on the first Play) and making one day's board from it (every Play).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "wordgen/DailyBoard.h"
#include "wordgen/WordBank.h"

namespace {

std::string ReadAsset(const std::string& relative) {
  std::ifstream in(std::filesystem::path(TAVORO_ASSETS_DIR) / relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  std::istringstream in(ReadAsset("Daily/DailyKeys.txt"));
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') keys.push_back(line);
  return keys;
}

void BM_DailyWordBank(benchmark::State& state) {
  const std::string words = ReadAsset("Daily/DailyWords.txt");
  for (auto _ : state) {
    Tavoro::WordBank bank;
    std::istringstream in(words);
    bank.AddWords(in, false);
    benchmark::DoNotOptimize(bank.AcceptedOfLength(6).size());
  }
}
BENCHMARK(BM_DailyWordBank)->Unit(benchmark::kMillisecond);

void BM_DailyBoard(benchmark::State& state) {
  Tavoro::WordBank bank;
  std::istringstream in(ReadAsset("Daily/DailyWords.txt"));
  bank.AddWords(in, false);
  const Tavoro::DailyBoardMaker maker(bank, Keys());
  int day = 0;
  for (auto _ : state) {
    auto board = maker.Make(2027, day % 365 + 1);
    benchmark::DoNotOptimize(board);
    ++day;
  }
}
BENCHMARK(BM_DailyBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
