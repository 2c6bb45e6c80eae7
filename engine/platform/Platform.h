#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/ScreenFit.h"

struct SDL_Window;
struct _SDL_Haptic;

namespace Tavoro {

class World;
class Renderer;
class RenderDevice;
class SoftRenderDevice;
class SdlAudioDevice;
class PictureDiskCache;

struct PlatformConfig {
  // Draw into an offscreen surface with the software renderer: no window, no display needed.
  bool headless = false;
  // Window or offscreen size in pixels; 0: the remembered window size (or the default).
  int width = 0;
  int height = 0;
  // Where the window size is remembered ("window.json"); empty: not remembered.
  std::filesystem::path dataDir;
  // Open a real audio device (headless runs stay silent).
  bool audio = true;
  // Headless painting threads (0: one per core, at most 8).
  int drawThreads = 0;
  // The window's icon (a PNG or SVG file); empty or unreadable: the system's default icon.
  std::filesystem::path icon;
  // Where rasterised pictures are kept between runs (empty: nowhere, decoded every run).
  std::filesystem::path pictureCacheDir;
};

// The desktop platform on SDL2: a portrait, resizable, high-DPI window (or an offscreen target),
// input delivered to the UI, drawing, sound, vibration, web pages and the screen saver.
class Platform {
 public:
  Platform();
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // False (with a log line) when neither a window nor an offscreen target can be made.
  bool Init(const PlatformConfig& config);
  void Shutdown();

  // Handles pending events: mouse and touch presses, moves and releases, the wheel, keys and text
  // to UiInput, F11, window changes. False when the user closed the window.
  bool PumpEvents(World& world);
  // Draws the world and shows it (nothing is drawn while the window is minimised).
  void Frame(World& world);
  // Draws the world's current state and writes it as a PNG; false on failure (logged).
  bool Screenshot(World& world, const std::filesystem::path& file);
  // Reads one pixel of the last drawing (headless only; 0 otherwise) as 0xAARRGGBB.
  uint32_t PixelAt(int x, int y) const;

  void ToggleFullscreen();
  bool minimized() const { return minimized_; }
  bool headless() const { return config_.headless; }
  const Viewport& viewport() const { return viewport_; }
  // The output size in pixels (high-DPI windows have more pixels than points).
  void OutputSize(int& w, int& h) const;
  Renderer* renderer() { return renderer_.get(); }
  // The game's own compositor: headless, or in a window whose OpenGL draws in software (else none).
  SoftRenderDevice* compositor() { return soft_; }
  bool audioOpen() const;

  // The size the window had when last closed (from the data folder); false when unknown.
  static bool ReadRememberedSize(const std::filesystem::path& dataDir, int& w, int& h);
  static void RememberSize(const std::filesystem::path& dataDir, int w, int h);
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

 private:
  void Draw(World& world);
  void UpdateViewport();
  Vec2 WindowToCanvas(float x, float y) const;
  void InstallDevice();
  void Vibrate(int ms);
  void SetIcon();

  static constexpr int kIconSize = 128;

  PlatformConfig config_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<RenderDevice> device_;
  SoftRenderDevice* soft_ = nullptr;  // the compositor, when headless or drawing the window itself
  std::unique_ptr<Renderer> renderer_;
  std::shared_ptr<const PictureDiskCache> pictureCache_;
  World* rendererWorld_ = nullptr;
  std::unique_ptr<SdlAudioDevice> audio_;
  _SDL_Haptic* haptic_ = nullptr;
  bool hapticTried_ = false;
  Viewport viewport_;
  bool minimized_ = false;
  bool fullscreen_ = false;
  bool fingerDown_ = false;
  int64_t finger_ = 0;
  bool sdlStarted_ = false;
  bool iconPending_ = false;
};

}  // namespace Tavoro
