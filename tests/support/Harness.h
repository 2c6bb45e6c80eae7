#pragma once

#include <functional>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/reactive/MessageBus.h"
#include "engine/scene/World.h"

namespace Tavoro {
class Platform;
}

namespace Tavoro::Test {

// A temporary folder removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The game's engine started headless on a fresh data directory: load scenes, step frames and
// seconds on the fixed 60 fps clock, tap nodes by path, read the log.
class Harness {
 public:
  explicit Harness(std::filesystem::path assets = DefaultAssets());
  ~Harness();

  static std::filesystem::path DefaultAssets();

  World& world() { return *world_; }
  const std::filesystem::path& dataDir() const { return data_.path(); }

  Scene* Load(const std::string& scene, bool additive = false);
  void Frames(int n);
  // Lets every worker task finish, then runs one frame so their results arrive.
  void SettleWorkers();
  // Settles frame after frame (each waiting for the background jobs started so far) until `done`
  // holds; false when it still does not after `frames` frames.
  bool SettleUntil(const std::function<bool()>& done, int frames = 600);
  // Steps whole frames until at least `s` seconds of game time have passed.
  void Seconds(double s);
  // Taps the centre of the node at "Root/Child/Name[k]"; false when it is missing or inactive.
  bool Tap(const std::string& path);
  GameObject* Find(const std::string& path) { return world_->FindByPath(path); }
  bool Logged(const std::string& text) const;
  int LogCount(const std::string& text) const;
  // The error lines logged since the harness started.
  std::vector<std::string> Errors() const;

  // Starts the real platform headless (software drawing into an offscreen target of this size,
  // silent sound): every frame is then drawn as in the game.
  void UsePlatform(int width = 1080, int height = 1920);
  Platform* platform() { return platform_.get(); }
  // Taps a point in canvas units (origin at the canvas centre, y up); the clicked button or none.
  bool TapXY(float x, float y);
  // Draws the current state and writes it as a PNG (needs UsePlatform).
  bool Screenshot(const std::filesystem::path& file);
  // One pixel of the last drawing as 0xAARRGGBB (needs UsePlatform).
  uint32_t Pixel(int x, int y) const;

  static constexpr double kStep = 1.0 / 60.0;

 private:
  TempDir data_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<World> world_;
};

}  // namespace Tavoro::Test
