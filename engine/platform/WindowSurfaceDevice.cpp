#include "engine/platform/WindowSurfaceDevice.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cstring>

namespace Tavoro {

std::unique_ptr<WindowSurfaceDevice> WindowSurfaceDevice::Create(SDL_Window* window, int threads) {
  // The surface goes to the display directly: SDL would otherwise show it through an OpenGL
  // texture, the very software rasteriser this device is here to avoid.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) return nullptr;
  auto soft = std::make_unique<SoftRenderDevice>(surface->w, surface->h, threads);
  return std::unique_ptr<WindowSurfaceDevice>(new WindowSurfaceDevice(window, std::move(soft)));
}

void WindowSurfaceDevice::FollowWindowSize() {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  int cw, ch;
  soft_->OutputSize(cw, ch);
  if (w > 0 && h > 0 && (w != cw || h != ch)) soft_->Resize(w, h);
}

void WindowSurfaceDevice::Finish() {
  soft_->Finish();
  changed_ = changed_ || soft_->paintedPixels() > 0;
  // The next frame is laid out for the window as it is now.
  FollowWindowSize();
}

void WindowSurfaceDevice::Present() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // made again by SDL after a resize
  if (!surface) {
    spdlog::warn("The window has no surface to show the frame: {}", SDL_GetError());
    return;
  }
  int w, h;
  soft_->OutputSize(w, h);
  // A frame that painted nothing leaves the window as it is; a resized window waits for the
  // frame laid out for its new size.
  if (!changed_ || surface->w != w || surface->h != h) return;
  // Every frame starts from an opaque fill, so the premultiplied pixels are the straight ones.
  // X11's usual 32-bit surface has the compositor's layout (its top byte unused): rows are copied
  // as they are, which costs a fraction of SDL's general conversion.
  bool copied = false;
  const Uint32 format = surface->format->format;
  if ((format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) && surface->pitch >= w * 4) {
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch, soft_->pixels() + static_cast<size_t>(y) * w,
                  size_t{4} * w);
    copied = true;
  }
  if ((!copied && SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, soft_->pixels(), w * 4, format, surface->pixels, surface->pitch) != 0) ||
      SDL_UpdateWindowSurface(window_) != 0) {
    spdlog::warn("The frame cannot be shown in the window: {}", SDL_GetError());
    return;
  }
  changed_ = false;
}

}  // namespace Tavoro
