/*
 * Builds a fresh world for each test and moves it in fixed steps of 1/60 second, with input, log
 * and drawing helpers around it. The log, the message bus and the accessibility settings are
 * shared by the process, so the constructor resets them before it makes the world. UsePlatform
 * adds drawing by hooking the platform into the world's afterFrame.
 */
#include "tests/support/Harness.h"

#include <cstdlib>
#include <random>

#include "engine/audio/AudioClip.h"
#include "engine/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiInput.h"

namespace Tavoro::Test {

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() / ("tavoro-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure instead of throwing, which would end the program
  // from a destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path Harness::DefaultAssets() {
  if (const char* env = std::getenv("TAVORO_ASSETS")) return env;
  return std::filesystem::path(TAVORO_SOURCE_DIR) / "assets";
}

Harness::Harness(std::filesystem::path assets) {
  // The log is set up once per process; later harnesses only clear the captured lines.
  static bool logReady = false;
  if (!logReady) {
    Log::Init({}, std::getenv("TAVORO_TEST_LOG") != nullptr);
    logReady = true;
  }
  Log::ClearCaptured();
  MessageBus::Default().Clear();
  // Every case starts with the plain settings (larger text, reduced motion are process-wide).
  Accessibility::Reset();
  world_ = std::make_unique<World>(std::move(assets));
}

Harness::~Harness() {
  // The world goes before the platform, because its afterFrame hook draws with it. The bus is
  // cleared last, after both are gone.
  world_.reset();
  platform_.reset();
  MessageBus::Default().Clear();
}

Scene* Harness::Load(const std::string& scene, bool additive) { return world_->LoadSceneNow(scene, additive); }

void Harness::Frames(int n) {
  for (int i = 0; i < n; ++i) world_->Step(kStep);
}

void Harness::SettleWorkers() {
  world_->scheduler().WaitForWorkers();
  world_->Step(kStep);
}

// The condition is tested before each frame, so one that already holds costs no frame, and once
// more after the last.
bool Harness::SettleUntil(const std::function<bool()>& done, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    SettleWorkers();
  }
  return done();
}

void Harness::Seconds(double s) {
  // The small allowance absorbs rounding: 60 steps may add up to slightly less than one second,
  // and without it Seconds(1) could run a 61st frame.
  const double end = world_->time().unscaledTime + s - 1e-9;
  while (world_->time().unscaledTime < end) world_->Step(kStep);
}

bool Harness::Tap(const std::string& path) {
  GameObject* node = Find(path);
  if (!node || !node->activeInHierarchy()) return false;
  return UiInput::Tap(*world_, UiInput::CanvasCenterOf(node)) != nullptr;
}

bool Harness::Logged(const std::string& text) const { return Log::Contains(text); }
int Harness::LogCount(const std::string& text) const { return Log::Count(text); }
std::vector<std::string> Harness::Errors() const { return Log::CapturedErrors(); }

}  // namespace Tavoro::Test

namespace Tavoro::Test {

void Harness::UsePlatform(int width, int height) {
  platform_ = std::make_unique<Platform>();
  PlatformConfig cfg;
  cfg.headless = true;
  cfg.width = width;
  cfg.height = height;
  cfg.dataDir = data_.path();
  cfg.audio = false;
  // After a failed start platform_ is null again, so Screenshot returns false and Pixel returns 0.
  if (!platform_->Init(cfg)) {
    platform_.reset();
    return;
  }
  // Each world step now ends with a drawn frame, including those made by Seconds and
  // SettleWorkers.
  world_->afterFrame = [this] { platform_->Frame(*world_); };
}

bool Harness::TapXY(float x, float y) { return UiInput::Tap(*world_, {x, y}) != nullptr; }

bool Harness::Screenshot(const std::filesystem::path& file) { return platform_ && platform_->Screenshot(*world_, file); }

uint32_t Harness::Pixel(int x, int y) const { return platform_ ? platform_->PixelAt(x, y) : 0; }

}  // namespace Tavoro::Test
