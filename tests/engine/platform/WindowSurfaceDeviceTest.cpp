#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/platform/WindowSurfaceDevice.h"

namespace Tavoro {
namespace {

// A window on SDL's offscreen video driver, which gives windows a plain surface as a display would.
struct OffscreenWindow {
  SDL_Window* window = nullptr;
  OffscreenWindow(int w, int h) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_RESIZABLE);
  }
  ~OffscreenWindow() {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  uint32_t Shown(int x, int y) const {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    uint32_t px = 0;
    SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect r{x, y, 1, 1};
    SDL_BlitSurface(s, &r, one, nullptr);
    px = *static_cast<uint32_t*>(one->pixels) & 0xFFFFFF;
    SDL_FreeSurface(one);
    return px;
  }
};

// What the compositor paints reaches the window, and a resized window gets frames of its new size.
TEST(WindowSurfaceDevice, ShowsTheCompositorsFramesAndFollowsTheWindowsSize) {
  OffscreenWindow w(64, 48);
  ASSERT_NE(w.window, nullptr) << SDL_GetError();
  auto device = WindowSurfaceDevice::Create(w.window, 1);
  ASSERT_NE(device, nullptr) << SDL_GetError();
  device->Clear({0, 0, 0, 255});
  device->FillRect({0, 0, 64, 48}, {255, 0, 0, 255});
  device->FillRect({10, 10, 10, 10}, {0, 0, 255, 255});
  device->Finish();
  device->Present();
  EXPECT_EQ(w.Shown(2, 2), 0xFF0000u);
  EXPECT_EQ(w.Shown(15, 15), 0x0000FFu);

  SDL_SetWindowSize(w.window, 80, 60);
  device->Clear({0, 0, 0, 255});
  device->FillRect({0, 0, 80, 60}, {0, 255, 0, 255});
  device->Finish();  // laid out for the old size: not shown in the resized window
  device->Present();
  int ow = 0, oh = 0;
  device->OutputSize(ow, oh);
  EXPECT_EQ(ow, 80);
  EXPECT_EQ(oh, 60);
  device->Clear({0, 0, 0, 255});
  device->FillRect({0, 0, 80, 60}, {0, 255, 0, 255});
  device->Finish();
  device->Present();
  EXPECT_EQ(w.Shown(75, 55), 0x00FF00u) << "the whole resized window is painted";
}

}  // namespace
}  // namespace Tavoro
