// Decoding a full-screen background SVG: whole on one core, and as bands of 120 rows spread over worker threads
// (planning, the target surface and the threads' start included in the time).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/SvgStrips.h"

namespace {

using namespace Tavoro;

const std::string& Park() {
  static const std::string doc = [] {
    std::ifstream in(std::string(TAVORO_ASSETS_DIR) + "/Image/background/park.svg", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }();
  return doc;
}

void BM_SvgWhole(benchmark::State& state) {
  const std::string& doc = Park();
  for (auto _ : state) {
    SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 1080, 1920);
    SDL_RWclose(rw);
    if (!s) {
      state.SkipWithError("park.svg does not decode");
      return;
    }
    benchmark::DoNotOptimize(s->pixels);
    SDL_FreeSurface(s);
  }
}
BENCHMARK(BM_SvgWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SvgStrips(benchmark::State& state) {
  const std::string& doc = Park();
  const int threads = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
  for (auto _ : state) {
    const SvgStripPlan plan = PlanSvgStrips(doc, 1080, 1920, rows);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, plan.width, plan.height, 32, SDL_PIXELFORMAT_ARGB8888);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
      for (size_t k; (k = next++) < plan.strips.size();)
        if (!DecodeSvgStrip(plan.strips[k], target)) failed = true;
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    if (plan.strips.empty() || failed) {
      state.SkipWithError("park.svg does not decode in strips");
      SDL_FreeSurface(target);
      return;
    }
    benchmark::DoNotOptimize(target->pixels);
    SDL_FreeSurface(target);
  }
  state.counters["strips"] = 1920 / rows;
}
const int kAllThreads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
// 120-row bands on 1, 4 and all threads; then other band heights on all threads, to see where per-band parsing
// starts to outweigh the finer split.
BENCHMARK(BM_SvgStrips)
    ->Args({1, 120})
    ->Args({4, 120})
    ->Args({kAllThreads, 120})
    ->Args({kAllThreads, 64})
    ->Args({kAllThreads, 96})
    ->Args({kAllThreads, 128})
    ->Args({kAllThreads, 240})
    ->ArgNames({"threads", "rows"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
