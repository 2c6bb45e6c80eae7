// Start-up time: from process start to the first drawn frame (goal < 150 ms), of the boot scene a
// player sees first and of the plain test scene.
// BM_ProcessToFirstFrame runs the real executable headless and reads the time it logs (from its
// static initialisation) and the time the line arrives (from before the process was launched);
// BM_InProcessFirstFrame measures the same steps inside this process (platform, world, scene,
// first frame) without the cost of loading the program.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"

namespace {

using namespace Tavoro;

std::filesystem::path Binary() {
  return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "tavoro";
}

// Scene by index: the boot scene (no --scene: the game's own first scene) or the test scene.
const char* SceneOf(int64_t index) { return index == 0 ? "Boot" : "PlatformTest"; }

void BM_ProcessToFirstFrame(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "tavoro-bench-startup";
  const std::string scene = state.range(0) == 0 ? "" : std::string(" --scene ") + SceneOf(state.range(0));
  state.SetLabel(SceneOf(state.range(0)));
  const std::string cmd = "SDL_AUDIODRIVER=dummy '" + Binary().string() + "' --headless --fixed-step --frames 1" + scene + " --assets '" +
                          std::string(TAVORO_ASSETS_DIR) + "' --data-dir '" + data.string() + "' 2>&1";
  double logged = 0, seen = 0;
  int runs = 0;
  for (auto _ : state) {
    // From before the process exists (through the shell and the dynamic loader) to the line.
    const auto launched = std::chrono::steady_clock::now();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
      state.SkipWithError("cannot start tavoro");
      return;
    }
    char line[1024];
    while (fgets(line, sizeof line, p))
      if (const char* at = std::strstr(line, "first frame at ")) {
        seen += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched).count();
        logged += std::atof(at + 15);
        ++runs;
      }
    pclose(p);
  }
  if (runs) {
    state.counters["first_frame_ms"] = logged / runs;
    state.counters["launch_to_first_frame_ms"] = seen / runs;
  }
}
BENCHMARK(BM_ProcessToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_InProcessFirstFrame(benchmark::State& state) {
  Log::Init({}, false);
  state.SetLabel(SceneOf(state.range(0)));
  for (auto _ : state) {
    Platform platform;
    PlatformConfig cfg;
    cfg.headless = true;
    platform.Init(cfg);
    World world(TAVORO_ASSETS_DIR);
    world.afterFrame = [&] { platform.Frame(world); };
    world.LoadSceneNow(SceneOf(state.range(0)), false);
    world.Step(1.0 / 60);
  }
}
BENCHMARK(BM_InProcessFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
