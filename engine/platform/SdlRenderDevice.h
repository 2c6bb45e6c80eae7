/*
 * Declares the device that draws through an SDL_Renderer and owns both that renderer and the
 * textures made from it, so a texture pointer is valid only while its device lives.
 */
#pragma once

#include <unordered_set>

#include "engine/platform/RenderDevice.h"

namespace Tavoro {

// Draws through an SDL renderer (the window's GPU renderer, or SDL's software one as a fallback).
class SdlRenderDevice final : public RenderDevice {
 public:
  // Takes ownership of `renderer`.
  explicit SdlRenderDevice(SDL_Renderer* renderer);
  ~SdlRenderDevice() override;
  // A copy would hold the same renderer and texture pointers, and both destructors would free
  // them.
  SdlRenderDevice(const SdlRenderDevice&) = delete;
  SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

  DeviceTexture* CreateTexture(SDL_Surface* surface) override;
  void DestroyTexture(DeviceTexture* texture) override;
  void Clear(SDL_Color color) override;
  void SetClip(const SDL_Rect* clip) override;
  void FillRect(const SDL_FRect& rect, SDL_Color color) override;
  void Copy(DeviceTexture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_RendererFlip flip, SDL_Color mod,
            bool blend) override;
  void Geometry(DeviceTexture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) override;
  void Present() override;
  bool ReadPixels(uint32_t* pixels, int pitch) override;
  void OutputSize(int& width, int& height) const override;

  SDL_Renderer* sdl() const { return renderer_; }

 private:
  SDL_Renderer* renderer_;
  // Textures created and not yet destroyed; membership decides whether DestroyTexture deletes a
  // pointer.
  std::unordered_set<DeviceTexture*> live_;
};

}  // namespace Tavoro
